/*
 * Reads the amino acids from their text file and works out their masses. The load goes through the
 * file once, line by line, and stores each field before checking the status, so a failure stops
 * the program with the earlier fields already filled. The masses need the atom counts, so they are
 * computed after the load.
 */
#include "data/amino_acid_table.h"

#include "frame/frame.h"
#include "frame/input_file.h"
#include "frame/io_status.h"

namespace {

/// A count line: the number's low 16 bits, then the rest of the line passed over.
std::int16_t readCountLine(Frame& frame) {
  // 65548 = 65536 + 12 is stored as 12, and 65535 as -1.
  auto count = static_cast<std::int16_t>(static_cast<std::uint16_t>(readInteger(frame)));
  skipLine(frame);
  return count;
}

}  // namespace

void loadAminoAcidTable(Frame& frame, AminoAcidTable& table) {
  openInputFile(frame, kAminoAcidFileName);
  checkIoStatus(frame);
  for (int position = 1; position <= AminoAcidTable::kSize; ++position) {
    AminoAcid& entry = table[position];
    entry.name = readText(frame, kLongestText);
    skipLine(frame);
    checkIoStatus(frame);
    // On an empty line this takes the CR itself, and the skip then passes over the next line.
    entry.code = readChar(frame);
    skipLine(frame);
    checkIoStatus(frame);
    entry.carbon = readCountLine(frame);
    checkIoStatus(frame);
    entry.hydrogen = readCountLine(frame);
    checkIoStatus(frame);
    entry.oxygen = readCountLine(frame);
    checkIoStatus(frame);
    entry.nitrogen = readCountLine(frame);
    checkIoStatus(frame);
    entry.sulfur = readCountLine(frame);
    checkIoStatus(frame);
  }
  closeInputFile(frame);
  checkIoStatus(frame);
}

void computeMasses(AminoAcidTable& table) {
  for (AminoAcid& entry : table.items) {
    // Unsigned 16-bit arithmetic wraps as the data's own arithmetic does.
    auto weighted = static_cast<std::uint16_t>(12u * static_cast<std::uint16_t>(entry.carbon) +
                                               static_cast<std::uint16_t>(entry.hydrogen) +
                                               16u * static_cast<std::uint16_t>(entry.oxygen) +
                                               14u * static_cast<std::uint16_t>(entry.nitrogen) +
                                               32u * static_cast<std::uint16_t>(entry.sulfur));
    // Values from 32768 up turn negative: 12 * 2731 = 32772 becomes 32772 - 65536 = -32764.
    entry.mass = static_cast<std::int16_t>(weighted);
  }
}
