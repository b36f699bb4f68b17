#pragma once

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// Parameterised tests whose cases are structs with a `name`: the name in failure messages and
// in the test's name.

/// A case of a parameterised test that carries its name, such as `{"NoTableFile", ...}`.
template <typename Case>
concept NamedCase = requires(const Case& testCase) {
  { testCase.name } -> std::convertible_to<std::string_view>;
};

/// The name of a case as the name of its test: `INSTANTIATE_TEST_SUITE_P(..., CaseName())`.
struct CaseName {
  template <NamedCase Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(std::string_view(info.param.name));
  }
};

// In the unnamed namespace of each test file that includes this header, which is where its cases
// are: GoogleTest finds a printer by argument-dependent lookup alone, and for a type of an
// unnamed namespace that looks in no other namespace. Its constraint makes it win over
// GoogleTest's own printer, which takes a type of any kind.
namespace {

/// Prints a case by its name, in place of its bytes.
template <NamedCase Case>
void PrintTo(const Case& testCase, std::ostream* out) {
  *out << std::string_view(testCase.name);
}

}  // namespace
