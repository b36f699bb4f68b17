#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/protein_sequence.h"

// A protein's residue letters as a string: in a sequence, and in the bytes of a "bsa.txt".

/// A sequence holding these letters, at most 1000, from position 1 on; zero after them.
inline ProteinSequence sequenceOf(std::string_view letters) {
  ProteinSequence sequence{};
  for (char letter : letters) {
    sequence.letters[++sequence.length] = static_cast<unsigned char>(letter);
  }
  return sequence;
}

/// The letters that a sequence holds.
inline std::string lettersOf(const ProteinSequence& sequence) {
  return {reinterpret_cast<const char*>(sequence.letters.items),
          static_cast<std::size_t>(sequence.length)};
}

/// The letters of a protein file by the rules of its format, taken byte by byte, as many as
/// there are: the first byte of every line, a line ending with a CR and the LF right after it, up
/// to the end of the file or the first Ctrl-Z.
inline std::string proteinFileLetters(std::string_view file) {
  constexpr char kControlZ = '\x1A';
  std::string letters;
  std::size_t at = 0;
  while (at < file.size() && file[at] != kControlZ) {
    letters += file[at++];
    while (at < file.size() && file[at] != kControlZ) {
      if (file[at++] == '\r') {
        if (at < file.size() && file[at] == '\n') {
          ++at;
        }
        break;
      }
    }
  }
  return letters;
}
