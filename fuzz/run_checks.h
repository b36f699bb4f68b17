#pragma once

#include <string_view>

/// One whole run of the program in this process on the contents of its two
/// input files, with the screen and the result file captured in memory, and
/// the rules that every run keeps, whatever the files hold.
///
/// An input is the contents of "aminosav.txt", then the separator line
/// "=== bsa.txt ===\n", then the contents of "bsa.txt"; without the separator
/// it is all "aminosav.txt" and there is no "bsa.txt".
///
/// Gives the first rule that the run on `input` breaks, or nullptr when it
/// keeps them all.
const char* brokenRunRule(std::string_view input);
