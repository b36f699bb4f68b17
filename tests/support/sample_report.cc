/*
 * Makes the texts that tests expect on the screen and in the result file, and altered copies of
 * the sample table. The mass listing is fixed text, while formulas are summed from atom counts
 * parsed out of the sample table. The report functions add their sections to the same listing
 * through `crLfLines`; the table functions split the sample file into lines, change some and join
 * them again. Accented letters are single code page 852 bytes, written as escapes.
 */
#include "support/sample_report.h"

#include <array>
#include <map>
#include <stdexcept>

#include "support/sample_files.h"

namespace {

/// Atom counts of one amino acid: carbon, hydrogen, oxygen, nitrogen, sulfur.
using AtomCounts = std::array<int, 5>;

std::string joinTableLines(const std::vector<std::string>& lines) {
  std::string table;
  for (const std::string& line : lines) {
    table += line + "\r\n";
  }
  return table;
}

/// The counts of each one-letter code, from the sample table's seven lines per entry.
const std::map<char, AtomCounts>& sampleCounts() {
  // The lambda runs on the first call only, so the file is read once. If it throws, the map stays
  // unset and the next call tries again.
  static const std::map<char, AtomCounts> counts = [] {
    const std::vector<std::string> lines = sampleTableLines();
    std::map<char, AtomCounts> table;
    // An incomplete entry at the end is passed over, which keeps every index up to `entry + 6` in
    // range.
    for (std::size_t entry = 0; entry + 7 <= lines.size(); entry += 7) {
      AtomCounts atoms;
      for (std::size_t element = 0; element < atoms.size(); ++element) {
        atoms[element] = std::stoi(lines[entry + 2 + element]);
      }
      table[lines[entry + 1].at(0)] = atoms;
    }
    // A repeated letter overwrites its earlier entry, so duplicates also show up as a size below
    // 20.
    if (table.size() != 20) {
      throw std::runtime_error("the sample table does not hold 20 amino acids");
    }
    return table;
  }();
  return counts;
}

}  // namespace

std::string crLfLines(std::initializer_list<std::string_view> lines) {
  std::string joined;
  for (std::string_view line : lines) {
    joined += line;
    joined += "\r\n";
  }
  return joined;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    // A last line without CR LF is still kept, but a text that ends with CR LF gives no empty line
    // after it.
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string sampleMassListing() {
  // Masses ascend, and the equal ones, 131 and 146, stand in a fixed order that comparisons depend
  // on. The empty string at the end makes the blank line before the next section.
  return crLfLines({"3. feladat",       "Glicin 75",
                    "Alanin 89",        "Szerin 105",
                    "Prolin 115",       "Valin 117",
                    "Treonin 119",      "Cisztein 121",
                    "Izoleucin 131",    "Leucin 131",
                    "Aszparagin 132",   "Aszparaginsav 133",
                    "Lizin 146",        "Glutamin 146",
                    "Glutaminsav 147",  "Metionin 149",
                    "Hisztidin 155",    "Fenilalanin 165",
                    "Arginin 174",      "Tirozin 181",
                    "Triptof\xA0n 204", ""});
}

std::string formulaLine(std::string_view letters) {
  AtomCounts sums = {0, 0, 0, 0, 0};
  for (char letter : letters) {
    // `at` throws for a letter that the sample table lacks.
    const AtomCounts& atoms = sampleCounts().at(letter);
    for (std::size_t element = 0; element < sums.size(); ++element) {
      sums[element] += atoms[element];
    }
  }
  const int bonds = static_cast<int>(letters.size()) - 1;
  // Each peptide bond gives off one water molecule: three letters have two bonds and lose 4 H and
  // 2 O.
  sums[1] -= 2 * bonds;
  sums[2] -= bonds;
  return "C " + std::to_string(sums[0]) + " H " + std::to_string(sums[1]) + " O " +
         std::to_string(sums[2]) + " N " + std::to_string(sums[3]) + " S " +
         std::to_string(sums[4]);
}

std::string fragmentLine(int length, int start, int end) {
  return "hossza: " + std::to_string(length) + "; kezdet helye: " + std::to_string(start) +
         "; v\x82g helye: " + std::to_string(end);
}

std::string cysteineLine(int count) {
  return "Az elso has\xA1t\xA0sig " + std::to_string(count) + " darab Cisztein van.";
}

std::string reportScreen(std::string_view formula, std::string_view fragment,
                         std::string_view cysteines) {
  return sampleMassListing() + crLfLines({"4. feladat", formula, "", "5. feladat", fragment, "",
                                          "6. feladat", cysteines});
}

std::string sampleReport() {
  // The fragment's ends are both included: 332 - 287 + 1 = 46.
  return reportScreen(kSampleFormula, fragmentLine(46, 287, 332), cysteineLine(12));
}

std::string resultFile(std::string_view formula) {
  return sampleMassListing() + crLfLines({"4. feladat", formula});
}

std::string screenUpToFormula() {
  return sampleMassListing() + crLfLines({"4. feladat"});
}

std::string fullBlocks(std::string_view written) {
  // Integer division drops the unfinished block: of 300 bytes, 256 are kept.
  return std::string(written.substr(0, written.size() / 128 * 128));
}

std::string linesThroughByte(std::string_view text, std::size_t limit) {
  // `limit` counts bytes from 1, hence the - 1. In "ab\r\ncd\r\n" a limit of 2 starts at the "b"
  // and gives "ab\r\n". A CR LF must follow that point.
  const std::size_t lineEnd = text.find("\r\n", limit - 1);
  return std::string(text.substr(0, lineEnd + 2));
}

std::vector<std::string> sampleTableLines() {
  return splitLines(readSampleFile("aminosav.txt"));
}

std::string sampleTableWithLine(std::size_t lineIndex, std::string_view text) {
  std::vector<std::string> lines = sampleTableLines();
  // `text` comes without a line end, since joining adds one; an index past the table throws.
  lines.at(lineIndex) = text;
  return joinTableLines(lines);
}

std::string sampleTableWithNames(const std::vector<Rename>& renames) {
  std::vector<std::string> lines = sampleTableLines();
  for (const Rename& rename : renames) {
    bool replaced = false;
    // Looks only at the name line of each entry, and goes on after a match so that every entry of
    // that name changes.
    for (std::size_t entry = 0; entry < lines.size(); entry += 7) {
      if (lines[entry] == rename.name) {
        lines[entry] = rename.replacement;
        replaced = true;
      }
    }
    // Without this, a mistyped name would leave the table as it was and the test would check
    // nothing new.
    if (!replaced) {
      throw std::runtime_error("no amino acid named " + std::string(rename.name));
    }
  }
  return joinTableLines(lines);
}

std::string withNames(std::string report, const std::vector<Rename>& renames) {
  for (const Rename& rename : renames) {
    // Each listing line is the name, a blank and the mass, and follows a line end.
    const std::string line = "\r\n" + std::string(rename.name) + " ";
    // The blank after the name keeps "Glutamin" from matching the line "Glutaminsav 147".
    const std::size_t at = report.find(line);
    if (at == std::string::npos) {
      throw std::runtime_error("no listing line of " + std::string(rename.name));
    }
    report.replace(at, line.size(), "\r\n" + std::string(rename.replacement) + " ");
  }
  return report;
}
