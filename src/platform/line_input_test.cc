/*
 * Types keys into a `LineInput` and checks what it keeps: how many characters, which marks join
 * them, and what Backspace leaves. Each test starts from `LineInput line{}`, since the class has
 * no constructor and counts on being zero-filled.
 */
#include "platform/line_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// `bytes` may be at most 4 long, the room in a key. The width is not worked out from them, so a
// combining mark needs `columns` 0.
Key characterKey(const std::string& bytes, int columns = 1) {
  Key key = keyOf(KeyKind::character);
  key.length = static_cast<std::uint8_t>(bytes.size());
  std::memcpy(key.bytes, bytes.data(), bytes.size());
  key.columns = static_cast<std::uint8_t>(columns);
  return key;
}

std::string bytesOf(const TypedCharacter& typed) {
  return {reinterpret_cast<const char*>(typed.bytes), typed.length};
}

// U+0301, the combining acute accent, as two UTF-8 bytes.
const std::string kAcute = "\xcc\x81";

TEST(LineInput, KeepsTheLongestLineAndNoMore) {
  LineInput line{};
  for (int i = 0; i < LineInput::kLongestLine; ++i) {
    EXPECT_TRUE(line.type(characterKey("a")));
  }
  EXPECT_FALSE(line.type(characterKey("b"))) << "past the longest line";
  EXPECT_FALSE(line.type(characterKey(kAcute, 0))) << "it would join the one not kept";
  EXPECT_EQ(line.count(), LineInput::kLongestLine);
  EXPECT_EQ(bytesOf(line.at(LineInput::kLongestLine)), "a");
  // Frees the last entry, so the wide character typed next takes position 126 itself.
  line.erase();
  EXPECT_TRUE(line.type(characterKey("\xe6\x97\xa5", 2)));
  EXPECT_TRUE(line.at(LineInput::kLongestLine).wide);
}

TEST(LineInput, ACharacterOfNoColumnsJoinsTheOneKeptBefore) {
  LineInput line{};
  EXPECT_FALSE(line.type(characterKey(kAcute, 0))) << "nothing to join";
  EXPECT_TRUE(line.type(characterKey("e")));
  EXPECT_TRUE(line.type(characterKey(kAcute, 0)));
  EXPECT_EQ(line.count(), 1);
  EXPECT_EQ(bytesOf(line.at(1)), "e" + kAcute);
  EXPECT_EQ(line.lengthBeforeJoin(), 1);
  // More than the character has room for: still joined, no longer known.
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(line.type(characterKey(kAcute, 0)));
  }
  // From 3 bytes, six marks reach 15 of the 16; the seventh would need 17, so the length drops to
  // 0.
  EXPECT_EQ(line.at(1).length, 0);
  EXPECT_EQ(line.count(), 1);
}

TEST(LineInput, ACharacterAfterAZeroWidthJoinerIsAPartOfASequence) {
  LineInput line{};
  line.type(characterKey("a"));
  line.type(characterKey("\xe2\x80\x8d", 0));
  line.type(characterKey("b"));
  line.type(characterKey("c"));
  EXPECT_FALSE(line.at(1).followsJoiner);
  // The joiner marks just the next character kept: typing `b` uses the mark up before `c` comes.
  EXPECT_TRUE(line.at(2).followsJoiner);
  EXPECT_FALSE(line.at(3).followsJoiner);
}

TEST(LineInput, BackspaceTakesTheLastCharacterWithAllThatJoinedIt) {
  LineInput line{};
  line.type(characterKey("a"));
  line.type(characterKey("b"));
  line.type(characterKey(kAcute, 0));
  line.erase();
  EXPECT_EQ(line.count(), 1);
  // After an erase the character now last can be joined again, as long as one is left.
  EXPECT_TRUE(line.type(characterKey(kAcute, 0))) << "joins the one left";
  EXPECT_EQ(bytesOf(line.at(1)), "a" + kAcute);
  line.erase();
  line.erase();  // nothing left to take
  EXPECT_EQ(line.count(), 0);
  EXPECT_FALSE(line.type(characterKey(kAcute, 0)));
  line.type(characterKey("x"));
  line.clear();
  EXPECT_EQ(line.count(), 0);
  EXPECT_FALSE(line.type(characterKey(kAcute, 0))) << "nothing to join after Enter";
}

}  // namespace
