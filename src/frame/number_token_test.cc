/*
 * Runs one table of tokens through `parseNumberToken`. For each token it checks both the answer
 * and the output variable, which must hold the number or, after a rejection, what it held before
 * the call.
 */
#include "frame/number_token.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct TokenCase {
  std::string token;                  ///< the token as `readInteger` took it
  std::optional<std::int32_t> value;  ///< none for a token that is no number
};

TEST(NumberTokenTest, TakesEveryFormOfNumberAndRejectsTheRest) {
  // -2^31 is spelled `-2147483647 - 1` because 2147483648 does not fit an `int`. "-$80000000"
  // expects the same value as "$80000000": negated in 32 bits, 2^31 wraps round to itself.
  const TokenCase cases[] = {
      {"12", 12},
      {"+12", 12},
      {"00012", 12},
      {"-00012", -12},
      {"-0", 0},
      {std::string(32, '0'), 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$C", 12},
      {"$0c", 12},
      {"-$10", -16},
      {"+$7fffffff", 2147483647},
      {"$00000000FF", 255},
      {"$0000000000000001", 1},
      {"$80000000", -2147483647 - 1},
      {"-$80000000", -2147483647 - 1},
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"", std::nullopt},
      {"12x", std::nullopt},
      {"1.5", std::nullopt},
      {"x", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-12", std::nullopt},
      {"--12", std::nullopt},
      {"12-", std::nullopt},
      {"$", std::nullopt},
      {"-$", std::nullopt},
      {"$G", std::nullopt},
      {"$-1", std::nullopt},
      {"1$", std::nullopt},
      {"$$1", std::nullopt},
      {"\x82", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999", std::nullopt},
      {"$100000000", std::nullopt},
      {"-$100000000", std::nullopt},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE("token \"" + c.token + "\"");
    // A marker that no case expects as its value. A new case must not expect 12345, or a missing
    // write would go unnoticed.
    std::int32_t value = 12345;
    const bool isNumber = parseNumberToken(c.token, value);
    EXPECT_EQ(isNumber, c.value.has_value());
    EXPECT_EQ(value, c.value.value_or(12345));
  }
}

}  // namespace
