// The DOS program under DOSBox on a table of cases, all run in one DOSBox session, each
// compared with the POSIX build run on the same files and keys on an 80x25 pseudo-terminal:
// the screen's characters, the cursor, the exit code, the result file's bytes and the error
// report. The DOS screen's bytes are its own code page 852 glyphs, compared with the
// terminal's characters for them. The POSIX build has no colours, so every DOS cell must hold
// the colours that the program found under the cursor, and the video mode and the int 1Bh
// vector must be as the program found them. Where DOS goes its own way, as it may, the case
// says how; a case that DOSBox cannot give is skipped with its reason.

#include <sys/resource.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dosbox_session.h"
#include "posix_comparison.h"
#include "support/case_name.h"
#include "support/sample_files.h"
#include "support/sample_report.h"

namespace {

/// DOSBox's text colours at its start: light grey on black.
constexpr std::uint8_t kStartColours = 0x07;

/// Keys that give no character: F1, the keypad's Up and the grey Up key of the enhanced
/// keyboard.
const TypedKey kF1 = {0x3B00, "\x1BOP"};
const TypedKey kUp = {0x4800, "\x1B[A"};
const TypedKey kGreyUp = {0x48E0, "\x1B[A"};
const TypedKey kBackspace = {0x0E08, "\x7F"};
/// Ctrl-Break on DOS; Ctrl-C, the break key of the terminal.
const TypedKey kBreak = {kBreakKey, "\x03"};
/// Ctrl-C and Ctrl-Z: keys of no character to the DOS program, which reads the BIOS's keyboard
/// (its break is Ctrl-Break); not typed on the terminal, where Ctrl-C is the break.
const TypedKey kControlC = {0x2E03, ""};
const TypedKey kControlZ = {0x2C1A, ""};

/// A letter key, as both keyboards type it.
TypedKey letter(char c) {
  return {static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(c)), std::string(1, c)};
}

struct DosCase {
  std::string name = {};  ///< the test's name
  DosRun run = {};        ///< the files, keys and fault of the DOS run, and the POSIX build's
  /// What only the POSIX run gets in place of the DOS run's fault: files ("/" a directory),
  /// or none for a file of the samples.
  std::vector<std::pair<std::string, std::optional<std::string>>> posixFiles = {};
  /// And its resource limits, such as the file size that stands for a full disk.
  std::vector<std::pair<int, rlim_t>> posixLimits = {};
  /// How the DOS program's result differs from the POSIX build's, where it may; none for none.
  std::function<void(PosixResult&)> deviation = {};
  /// Why DOSBox cannot give the case; empty when it can.
  std::string skipped = {};
  /// The colours of every cell after the run: those found under the cursor, without blinking.
  std::uint8_t colours = kStartColours;
  /// For a run that the POSIX build has nothing like: what it must have left, in place of the
  /// comparison.
  std::function<void(const DosResult&)> alone = {};
};

/// One residue letter per line, each line ended by `lineEnd`.
std::string oneLetterPerLine(std::string_view letters, std::string_view lineEnd = "\r\n") {
  std::string text;
  for (char c : letters) {
    text += c;
    text += lineEnd;
  }
  return text;
}

/// The sample table with its lines ended by `lineEnd`.
std::string tableWithLineEnds(std::string_view lineEnd) {
  std::string text;
  for (const std::string& line : sampleTableLines()) {
    text += line;
    text += lineEnd;
  }
  return text;
}

/// The bytes from `first` to `last` in order.
std::string byteRange(int first, int last) {
  std::string bytes;
  for (int byte = first; byte <= last; ++byte) {
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

/// The error report's number in the screen's rows replaced: the same check, another number.
std::function<void(PosixResult&)> reportNumber(std::string_view from, std::string_view to,
                                               int exitCode) {
  return [from = std::string(from), to = std::string(to), exitCode](PosixResult& result) {
    for (std::string& row : result.rows) {
      const std::string report = "Runtime error " + from + " at ";
      if (row.starts_with(report)) {
        row.replace(14, 3, to);
      }
    }
    result.exitCode = exitCode;
  };
}

/// The result file cut to its first `bytes`, what the DOS run's disk took of its blocks.
std::function<void(PosixResult&)> resultFileCut(std::size_t bytes) {
  return [bytes](PosixResult& result) {
    if (result.resultFile) {
      result.resultFile = result.resultFile->substr(0, bytes);
    }
  };
}

/// The error report gone from the screen, the cursor home and the exit code `exitCode`: a run
/// broken off at once after clearing the screen.
std::function<void(PosixResult&)> withoutReport(int exitCode) {
  return [exitCode](PosixResult& result) {
    for (std::string& row : result.rows) {
      if (row.starts_with("Runtime error ")) {
        row.clear();
      }
    }
    result.column = 0;
    result.row = 0;
    result.exitCode = exitCode;
  };
}

/// The error report gone from the screen, the cursor where it would have begun, and the exit
/// code `exitCode`: a run ended by DOS at the step that fails.
std::function<void(PosixResult&)> endedAtTheReport(int exitCode) {
  return [exitCode](PosixResult& result) {
    for (std::size_t row = 0; row < result.rows.size(); ++row) {
      if (result.rows[row].starts_with("Runtime error ")) {
        result.rows[row].clear();
        result.row = static_cast<int>(row);
        result.column = 0;
      }
    }
    result.exitCode = exitCode;
  };
}

std::function<void(PosixResult&)> both(const std::function<void(PosixResult&)>& first,
                                       const std::function<void(PosixResult&)>& second) {
  return [first, second](PosixResult& result) {
    first(result);
    second(result);
  };
}

const std::string kNul(1, '\0');

std::vector<DosCase> dosCases() {
  std::vector<TypedKey> longLine(130, letter('a'));
  longLine.push_back(kEnter);
  const std::string controlTreonin = "Tre\x7Fo" + kNul + "nin\x09";
  return {
      {"SampleFiles", {}},
      {"NoTableFile", {{{"aminosav.txt", std::nullopt}}}},
      {"NoProteinFile", {{{"bsa.txt", std::nullopt}}}},
      // An existing result file is emptied, also by a run that stops at its first input file;
      // on DOSBox's folders it keeps its lower-case name.
      {"ExistingResultFileEmptied",
       {{{"eredmeny.txt", std::string(1000, 'x')}, {"aminosav.txt", std::nullopt}}}},
      {"EmptySequence", {{{"bsa.txt", ""}}}},
      // Line 2 from 0 is the carbon count of the first amino acid.
      {"CountLine12x", {{{"aminosav.txt", sampleTableWithLine(2, "12x")}}}},
      {"LetterThatNoAminoAcidHas", {{{"bsa.txt", "G\r\nx\r\nA\r\n"}}}},
      {"AThousandLetters", {{{"bsa.txt", oneLetterPerLine(std::string(998, 'G') + "RA")}}}},
      {"AThousandAndOneLetters", {{{"bsa.txt", oneLetterPerLine(std::string(998, 'G') + "RAG")}}}},
      // ESC, SOH, DEL, NUL and TAB show as the PC's glyphs; BEL beeps; BS and LF move the
      // cursor.
      {"ControlBytesInNames",
       {{{"aminosav.txt", sampleTableWithNames({{"Glicin",
                                                 "Gli\x1B"
                                                 "cin\x01"},
                                                {"Alanin", "Ala\x07nin"},
                                                {"Szerin", "Sze\x08rin"},
                                                {"Valin", "Va\nlin"},
                                                {"Treonin", controlTreonin}})}}}},
      // "N...N 75" fills the row to its end: an empty row follows.
      {"LineExactly80Wide",
       {{{"aminosav.txt", sampleTableWithNames({{"Glicin", std::string(77, 'N')}})}}}},
      {"LineLongerThan80",
       {{{"aminosav.txt", sampleTableWithNames({{"Glicin", std::string(100, 'N')}})}}}},
      {"EveryByteFrom80hInNames",
       {{{"aminosav.txt", sampleTableWithNames({{"Glicin", byteRange(0x80, 0xBF)},
                                                {"Alanin", byteRange(0xC0, 0xFF)}})}}}},
      {"TableWithCrLineEnds", {{{"aminosav.txt", tableWithLineEnds("\r")}}}},
      {"TableWithLfLineEnds", {{{"aminosav.txt", tableWithLineEnds("\n")}}}},
      {"SequenceWithCrLfLineEnds", {{{"bsa.txt", oneLetterPerLine("GCFRA")}}}},
      {"SequenceWithCrLineEnds", {{{"bsa.txt", oneLetterPerLine("GCFRA", "\r")}}}},
      {"SequenceWithLfLineEnds", {{{"bsa.txt", oneLetterPerLine("GCFRA", "\n")}}}},
      // The final wait: typed text, Backspace, keys that give no character, Enter.
      {"TypedTextBackspaceAndKeysWithoutACharacter",
       {{},
        {letter('a'), letter('b'), kBackspace, kF1, kUp, kGreyUp, letter('c'), kBackspace,
         kBackspace, kBackspace, letter('d'), kEnter}}},
      {"KeepsAtMost126TypedCharacters", {{}, longLine}},
      {"IgnoresControlCAndControlZ",
       {{}, {letter('a'), kControlC, kControlZ, letter('b'), kEnter}}},
      // The break at the final wait: "^C" after the echo, 255, the result file complete.
      {"BreakAtTheFinalWait", {{}, {letter('x'), letter('y'), kBreak}}},
      // The error report to standard output, which `PROTEIN > OUT.TXT` catches.
      {"ErrorReportRedirected", {{{"aminosav.txt", std::nullopt}}, {kEnter}, "", true}},
      // Faults that DOSBox's folders cannot give, made by FAULT.COM and compared with a fault
      // of the POSIX build at the same step. A read-only result file: the create fails with
      // DOS's 5, as a directory of that name does on Linux.
      {"ReadOnlyResultFile", {{}, {kEnter}, "3C 1 1 5"}, {{"eredmeny.txt", "/"}}},
      // A device failure opening bsa.txt (the second open): 150 plus its number, at the check
      // where the POSIX build reports that the file is missing.
      {"DeviceFailureOpeningTheSequence",
       {{}, {kEnter}, "3D 2 2 2"},
       {{"bsa.txt", std::nullopt}},
       {},
       reportNumber("002", "152", 152)},
      // A full disk: the first block of the result file half stored (DOS), or 100 of its
      // bytes (the POSIX build under a file size limit); 101 at the same line either way.
      {"FullDiskAtTheFirstBlock",
       {{}, {kEnter}, "40 1 3 0"},
       {},
       {{RLIMIT_FSIZE, 100}},
       resultFileCut(64)},
      // At the close: the third write stores 38 of its 77 bytes, or the limit 300 takes 44.
      {"FullDiskAtTheClose",
       {{}, {kEnter}, "40 3 3 0"},
       {},
       {{RLIMIT_FSIZE, 300}},
       resultFileCut(256 + 38)},
      // A write-protected disk at the first block: 150, nothing stored.
      {"WriteProtectedAtTheFirstBlock",
       {{}, {kEnter}, "40 1 2 0"},
       {},
       {{RLIMIT_FSIZE, 100}},
       both(reportNumber("101", "150", 150), resultFileCut(0))},
      // A device failure opening bsa.txt where DOS allows only "abort": DOS ends the run
      // itself (the tool, with exit code 0), and the program has put back int 1Bh, which DOS
      // does not, before it answered; nothing more is shown.
      {"DeviceFailureThatOnlyAborts",
       {{}, {kEnter}, "3D 2 5 2"},
       {{"bsa.txt", std::nullopt}},
       {},
       endedAtTheReport(0)},
      // DOS's break during the first read of aminosav.txt: 255 at once, no report of the
      // program's own, the screen cleared and the result file empty, as when the POSIX build
      // finds no aminosav.txt, less its report.
      {"BreakDuringAFileRequest",
       {{}, {kEnter}, "3F 1 4 0"},
       {{"aminosav.txt", std::nullopt}},
       {},
       withoutReport(255)},
      // The display as the program finds it: its colours taken from the cell under the
      // cursor, blinking yellow on blue, without the blinking; a graphics mode (13h) switched
      // to 80x25 colour text, DOSBox's grey on black.
      {.name = "ColoursUnderTheCursorWithoutBlinking", .run = {.display = "3 9E"}, .colours = 0x1E},
      {.name = "GraphicsModeSwitchedToText", .run = {.display = "13 0"}},
      // Less than the program's 64 KB segment free: it stops before it does anything, with
      // DOS's number for too little memory. The last run, as the memory stays held.
      {.name = "TooLittleMemory",
       .run = {.freeMemory = "A00"},
       .alone =
           [](const DosResult& dos) {
             EXPECT_EQ(dos.exitCode, 8);
             EXPECT_EQ(dos.resultFile, std::nullopt);
             ASSERT_GT(dos.row, 0);
             EXPECT_EQ(dos.rows()[static_cast<std::size_t>(dos.row - 1)],
                       "Kev\xC3\xA9s a mem\xC3\xB3ria.");
           }},
      {.name = "ResultFileThatIsADirectory",
       .skipped =
           "DOSBox 0.74 gives error 2, not 5, for a create over a directory; ReadOnlyResultFile "
           "stands in"},
  };
}

const std::vector<DosCase>& cases() {
  static const std::vector<DosCase> all = dosCases();
  return all;
}

/// Every DOS run of the table, in one DOSBox session, run once for all tests.
const DosSession& dosSession() {
  static const DosSession session = [] {
    std::vector<DosRun> runs;
    for (const DosCase& c : cases()) {
      runs.push_back(c.run);
    }
    return runInDosbox(runs);
  }();
  return session;
}

class DosCasesTest : public ::testing::TestWithParam<DosCase> {};

TEST_P(DosCasesTest, ShowsLeavesAndEndsAsThePosixBuild) {
  const DosCase& c = GetParam();
  if (!c.skipped.empty()) {
    GTEST_SKIP() << c.skipped;
  }
  std::size_t index = 0;
  while (cases()[index].name != c.name) {
    ++index;
  }
  const DosResult& dos = dosSession().results[index];
  if (c.alone) {
    c.alone(dos);
    return;
  }

  TerminalOptions options;
  options.limits = c.posixLimits;
  PosixResult expected = runPosix(c.run, c.posixFiles, options);
  ASSERT_EQ(expected.unknown, "");
  if (c.deviation) {
    c.deviation(expected);
  }

  EXPECT_EQ(dos.rows(), expected.rows);
  EXPECT_EQ(dos.column, expected.column);
  EXPECT_EQ(dos.row, expected.row);
  EXPECT_EQ(dos.exitCode, expected.exitCode);
  EXPECT_EQ(dos.endKind, 0) << "not ended by function 4Ch";
  EXPECT_EQ(dos.resultFile, expected.resultFile);
  EXPECT_EQ(dos.output, expected.output);
  EXPECT_EQ(dos.cellsNotIn(c.colours), "");
  EXPECT_EQ(dos.videoMode, 3) << "not in 80x25 colour text";
  EXPECT_EQ(dos.breakVector, dosSession().breakVectorBefore) << "int 1Bh not given back";
}

INSTANTIATE_TEST_SUITE_P(Table, DosCasesTest, ::testing::ValuesIn(cases()), CaseName());

}  // namespace
