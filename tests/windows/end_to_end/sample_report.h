#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The screen's lines of a run on both sample files up to its final wait, in the program's
/// code page 852 bytes, without line ends: the four sections for bovine serum albumin.
std::vector<std::string> sampleReportLines();

/// How many of those lines also make up "eredmeny.txt": the sections "3. feladat" and
/// "4. feladat" without the empty line after the formula.
inline constexpr std::size_t kResultFileLines = 24;

/// How many of them stand on the screen when a run stops after the title "4. feladat".
inline constexpr std::size_t kLinesUpToFormula = 23;

/// The first `count` lines, each ended by CR LF.
std::string crLfLines(const std::vector<std::string>& lines, std::size_t count);

/// What the result file keeps of the bytes written before a stop: its full 128-byte blocks.
std::string fullBlocks(std::string_view written);

/// What the console shows for code page 852 bytes, in UTF-8.
std::string shownAs(std::string_view codePage852);

/// Whether text is exactly the error report of that number: "Runtime error NNN at
/// XXXX:XXXX." and CR LF.
bool isErrorReport(std::string_view text, int errorNumber);
