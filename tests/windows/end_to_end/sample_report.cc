/*
 * Expected values for the end-to-end tests, and helpers that put them in comparable form. The
 * report's lines are held as code page 852 bytes, and the helpers join them with CR LF, cut them
 * to whole blocks or turn them into UTF-8. The error report is matched by pattern, because its
 * address may vary.
 */
#include "sample_report.h"

#include <regex>

#include "platform/pc_console/code_page_852.h"
#include "support/utf8.h"

std::vector<std::string> sampleReportLines() {
  return {
      "3. feladat",
      "Glicin 75",
      "Alanin 89",
      "Szerin 105",
      "Prolin 115",
      "Valin 117",
      "Treonin 119",
      "Cisztein 121",
      "Izoleucin 131",
      "Leucin 131",
      "Aszparagin 132",
      "Aszparaginsav 133",
      "Lizin 146",
      "Glutamin 146",
      "Glutaminsav 147",
      "Metionin 149",
      "Hisztidin 155",
      "Fenilalanin 165",
      "Arginin 174",
      "Tirozin 181",
      "Triptof\xa0n 204",
      "",
      "4. feladat",
      "C 3071 H 4826 O 927 N 816 S 40",
      "",
      "5. feladat",
      "hossza: 46; kezdet helye: 287; v\x82g helye: 332",
      "",
      "6. feladat",
      "Az elso has\xa1t\xa0sig 12 darab Cisztein van.",
  };
}

std::string crLfLines(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
    text += lines[i] + "\r\n";
  }
  return text;
}

// The integer division drops a partial block: 300 bytes give 2 * 128 = 256, and fewer than 128
// give an empty text.
std::string fullBlocks(std::string_view written) {
  return std::string(written.substr(0, written.size() / 128 * 128));
}

std::string shownAs(std::string_view codePage852) {
  std::string text;
  for (char c : codePage852) {
    text += utf8(codePage852Character(static_cast<unsigned char>(c)));
  }
  return text;
}

// The number is padded to three digits, so 2 is looked for as "002"; regex_match takes the whole
// text, so extra output before or after the report fails.
bool isErrorReport(std::string_view text, int errorNumber) {
  char number[4];
  std::snprintf(number, sizeof number, "%03d", errorNumber);
  std::regex pattern(std::string("Runtime error ") + number + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
  return std::regex_match(text.begin(), text.end(), pattern);
}
