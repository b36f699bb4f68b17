// The terminal's character set, taken from the locale: a code page 852 terminal gets the bytes
// themselves, any other set that the C library's iconv knows gets each character that it has and
// "?" for the rest, a locale name without a codeset gets the set of its locale, and a set that
// nobody knows gets ASCII. The expected bytes of each set come from iconv itself.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "platform/pc_console/code_page_852.h"
#include "support/case_name.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

/// How the terminal is to show the program's code page 852 bytes.
enum class Expected {
  codePage852,  ///< the bytes themselves; the glyphs of control bytes and of 0x7F as in `byIconv`
  byIconv,      ///< each character in `codeset` by iconv, "?" where it has none
};

struct SetCase {
  std::string name;     ///< the test's name
  std::string lang;     ///< LANG of the run
  Expected expected;    ///< how the expected bytes are found
  std::string codeset;  ///< the set for iconv
  /// The locale is one of the test's own, made by localedef, with no codeset in its name.
  bool ownLocale = false;
};

/// What iconv_open gives when it cannot convert.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

/// The bytes that act on the cursor instead of showing a character.
bool actsOnTheCursor(unsigned char byte) {
  return byte == 0x07 || byte == 0x08 || byte == 0x0A || byte == 0x0D;
}

/// One character, given in UTF-8, in `codeset`; none when the set lacks it, or has it only as a
/// control byte, which would act on the terminal instead of showing.
std::optional<std::string> inCodeset(const std::string& codeset, const std::string& character) {
  iconv_t converter = iconv_open(codeset.c_str(), "UTF-8");
  if (converter == kNoConverter) {
    throw std::runtime_error("iconv does not know " + codeset);
  }
  std::string input = character;
  char converted[16];
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = converted;
  std::size_t outLeft = sizeof converted;
  const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
    return std::nullopt;
  }
  const std::string bytes(converted, sizeof converted - outLeft);
  if (bytes.size() == 1 && (static_cast<unsigned char>(bytes[0]) < 0x20 || bytes[0] == 0x7F)) {
    return std::nullopt;
  }
  return bytes;
}

/// What the terminal is to receive for code page 852 bytes of the program's texts.
std::string onTerminal(const SetCase& setCase, std::string_view codePage852Bytes) {
  std::string shown;
  for (char c : codePage852Bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const bool itself = actsOnTheCursor(byte) ||
                        (setCase.expected == Expected::codePage852 && byte >= 0x20 && byte != 0x7F);
    if (itself) {
      shown += c;
    } else {
      shown += inCodeset(setCase.codeset, utf8(codePage852Character(byte))).value_or("?");
    }
  }
  return shown;
}

/// Names that hold every byte from 0x80 to 0xFF, 64 to a line, and the control bytes that show
/// as glyphs with the house (0x7F): box drawing, ESC and the Hungarian letters among them.
std::vector<Rename> everyCharacter() {
  static const std::string upperFirst = [] {
    std::string bytes;
    for (int byte = 0x80; byte < 0xC0; ++byte) {
      bytes += static_cast<char>(byte);
    }
    return bytes;
  }();
  static const std::string upperSecond = [] {
    std::string bytes;
    for (int byte = 0xC0; byte <= 0xFF; ++byte) {
      bytes += static_cast<char>(byte);
    }
    return bytes;
  }();
  // Not 0x00, and not those that act or end a line or the text of the table (CR, Ctrl-Z).
  static const std::string controls = [] {
    std::string bytes = "Ctl";
    for (int byte = 0x01; byte < 0x20; ++byte) {
      if (!actsOnTheCursor(static_cast<unsigned char>(byte)) && byte != 0x1A) {
        bytes += static_cast<char>(byte);
      }
    }
    return bytes + "\x7F";
  }();
  return {{"Glicin", upperFirst}, {"Alanin", upperSecond}, {"Szerin", controls}};
}

/// A locale of the test's own, "hu_HU" in ISO-8859-2, made once with localedef.
class OwnLocale {
 public:
  /// The directory for LOCPATH; empty when localedef is not there.
  static const std::string& directory() {
    static const OwnLocale locale;
    return locale.path_;
  }

 private:
  OwnLocale() {
    if (std::system("command -v localedef >/dev/null 2>&1") != 0) {
      return;
    }
    const std::string command =
        "localedef -i hu_HU -f ISO-8859-2 '" + directory_.pathOf("hu_HU") + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw std::runtime_error("localedef could not make hu_HU in ISO-8859-2");
    }
    path_ = directory_.path();
  }

  TestDirectory directory_;
  std::string path_;
};

class TerminalCharacterSetTest : public ::testing::TestWithParam<std::tuple<SetCase, bool>> {};

TEST_P(TerminalCharacterSetTest, ShowsEachCharacterInTheTerminalsSet) {
  const auto& [setCase, renamed] = GetParam();
  RunOptions options;
  options.environment.lang = setCase.lang;
  if (setCase.ownLocale) {
    if (OwnLocale::directory().empty()) {
      GTEST_SKIP() << "no localedef here (Debian's package locales)";
    }
    options.environment.extra = {"LOCPATH=" + OwnLocale::directory()};
  }
  TestDirectory directory;
  const std::vector<Rename> names = renamed ? everyCharacter() : std::vector<Rename>{};
  std::string report = sampleReport();
  if (renamed) {
    directory.writeFile("aminosav.txt", sampleTableWithNames(names));
    report = withNames(report, names);
  } else {
    directory.copySample("aminosav.txt");
  }
  directory.copySample("bsa.txt");

  TerminalOptions terminalOptions;
  static_cast<RunOptions&>(terminalOptions) = options;
  TerminalSession session(directory.path(), terminalOptions);
  // The last line's end is in ASCII in every set.
  ASSERT_TRUE(session.waitForScreen(" darab Cisztein van.\r\n")) << visibleBytes(session.screen());
  session.type("\r");
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  const std::string expected = std::string(kClearScreen) + onTerminal(setCase, report) + "\r\n";
  EXPECT_EQ(session.screen(), expected) << firstDifference(session.screen(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, TerminalCharacterSetTest,
    ::testing::Combine(
        ::testing::Values(
            SetCase{"CodePage852", "hu_HU.CP852", Expected::codePage852, "IBM852"},
            SetCase{"Ibm852", "hu_HU.IBM852", Expected::codePage852, "IBM852"},
            SetCase{"WindowsCentralEuropean", "hu_HU.CP1250", Expected::byIconv, "CP1250"},
            SetCase{"Latin9", "xx.ISO-8859-15", Expected::byIconv, "ISO-8859-15"},
            SetCase{"Latin10", "xx.ISO-8859-16", Expected::byIconv, "ISO-8859-16"},
            SetCase{"Koi8R", "ru_RU.KOI8-R", Expected::byIconv, "KOI8-R"},
            SetCase{"CodePage437", "xx.CP437", Expected::byIconv, "CP437"},
            SetCase{"LocaleWithoutCodeset", "hu_HU", Expected::byIconv, "ISO-8859-2", true},
            SetCase{"UnknownSet", "xx.NOSUCH-SET", Expected::byIconv, "ASCII"}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<TerminalCharacterSetTest::ParamType>& info) {
      return std::get<0>(info.param).name +
             (std::get<1>(info.param) ? "_EveryCharacter" : "_SampleReport");
    });

// Without a terminal the screen is standard output, where no byte acts on a terminal: in a code
// page 852 locale every byte of the names is written as itself, the control bytes (a tab among
// them) too, as the Windows build writes them when its output is redirected.
TEST(StandardOutputCharacterSetTest, CodePage852WritesEveryByteAsItself) {
  TestDirectory directory;
  const std::vector<Rename> names = everyCharacter();
  directory.writeFile("aminosav.txt", sampleTableWithNames(names));
  directory.copySample("bsa.txt");
  PipeOptions options;
  options.environment.lang = "hu_HU.IBM852";

  const PipeRun run = runWithoutTerminal(directory.path(), "\n", options);

  EXPECT_TRUE(run.end.exited && run.end.exitCode == 0) << run.end.describe();
  const std::string expected = withNames(sampleReport(), names);
  EXPECT_EQ(run.output, expected) << firstDifference(run.output, expected);
}

class CodePage852KeysTest : public ::testing::TestWithParam<std::string> {};

// Code page 852 letters from 0x80 up, é (0x82), á (0xA0) and ő (0x8B), are letters to keep,
// though they are control bytes in the ISO sets.
TEST_P(CodePage852KeysTest, TypedLettersAreKeptAndEchoedAsTheirBytes) {
  TerminalOptions options;
  options.environment.lang = GetParam();
  WaitingProgram program(options);
  TerminalSession& session = program.session();
  ASSERT_TRUE(session.waitForScreen(" darab Cisztein van.\r\n")) << visibleBytes(session.screen());
  ASSERT_TRUE(session.waitForKeyWait());
  const std::size_t before = session.screen().size();

  for (const char* key : {"\x82", "\xA0", "\x8B", "\x7F", "\x8B"}) {
    ASSERT_TRUE(session.typeKey(key));
  }
  session.type("\r");
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  EXPECT_EQ(visibleBytes(session.screen().substr(before)),
            visibleBytes("\x82\xA0\x8B\b \b\x8B\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Sets, CodePage852KeysTest,
                         ::testing::Values("hu_HU.CP852", "hu_HU.IBM852"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param == "hu_HU.CP852" ? "CodePage852" : "Ibm852";
                         });

}  // namespace
