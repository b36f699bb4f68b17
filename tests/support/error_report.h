#pragma once

#include <string_view>

#include <gtest/gtest.h>

/// How the error report begins, whatever its number and place.
inline constexpr std::string_view kErrorReportStart = "Runtime error ";

/// Whether text is exactly the error report of errorNumber: "Runtime error NNN at XXXX:XXXX.",
/// the number in three digits and the place in two groups of four hex digits, and CR LF.
::testing::AssertionResult isErrorReport(std::string_view text, int errorNumber);
