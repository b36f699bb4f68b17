#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The report that a run on the shipped sample files gives, written out once for the unit tests,
// the end-to-end tests of both platforms and the check of the README's copy, in the program's
// code page 852 bytes; and the pieces from which a test puts together the report of files of
// its own.

/// Lines joined, each ended by CR LF.
std::string crLfLines(std::initializer_list<std::string_view> lines);

/// The lines of text, without their line ends: each ends with CR LF, the last one may lack it.
std::vector<std::string> splitLines(std::string_view text);

/// The section "3. feladat" for the sample table: its title, the 20 amino acids by increasing
/// mass and the empty line, each line ended by CR LF.
std::string sampleMassListing();

/// The sum formula line, without its line end, of a chain of these residue letters, from the
/// atom counts in the sample table: all atoms, less one water for each bond.
std::string formulaLine(std::string_view letters);

/// The result line of "5. feladat", without its line end.
std::string fragmentLine(int length, int start, int end);

/// The result line of "6. feladat", without its line end.
std::string cysteineLine(int count);

/// The whole screen of a run on the sample table up to its final wait.
std::string reportScreen(std::string_view formula, std::string_view fragment,
                         std::string_view cysteines);

/// The whole screen of a run on both sample files, up to its final wait. The sample protein,
/// bovine serum albumin, has 607 residues; its longest fragment runs from 287 to 332, and 12
/// cysteines stand before its first R A or R V.
std::string sampleReport();

/// The result file "eredmeny.txt" of a complete run on the sample table: the sections
/// "3. feladat" and "4. feladat", without the empty line after the formula.
std::string resultFile(std::string_view formula);

/// What the screen holds when the program stops after the title "4. feladat".
std::string screenUpToFormula();

/// What the result file keeps of the lines written before a stop: its full 128-byte blocks.
std::string fullBlocks(std::string_view written);

/// The lines of text up to and including the line in which its byte number `limit` lies.
std::string linesThroughByte(std::string_view text, std::size_t limit);

/// The sample table's lines, without their line ends: seven for each amino acid, its name first.
std::vector<std::string> sampleTableLines();

/// The sample table with line number lineIndex (from 0) replaced by text.
std::string sampleTableWithLine(std::size_t lineIndex, std::string_view text);

/// A name of the sample table and the name it gets instead.
struct Rename {
  std::string_view name;         ///< as in the sample table
  std::string_view replacement;  ///< code page 852 bytes
};

/// The sample table with amino acids renamed.
std::string sampleTableWithNames(const std::vector<Rename>& renames);

/// A report or result file of the sample table with the same amino acids renamed in its
/// listing "3. feladat".
std::string withNames(std::string report, const std::vector<Rename>& renames);

/// The sample report's formula for the sample protein (bsa.txt, bovine serum albumin).
inline constexpr std::string_view kSampleFormula = "C 3071 H 4826 O 927 N 816 S 40";
