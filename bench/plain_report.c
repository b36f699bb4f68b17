/* The report of protein-report as a plain C program, the yardstick of the
 * benchmark: the same reads, sums and writes, with no terminal handling.
 * It reads aminosav.txt and bsa.txt in 4096-byte blocks, writes the screen's
 * lines to standard output in UTF-8 with one write(2) per line, writes
 * eredmeny.txt in 128-byte write(2) requests and the rest at the close, and
 * reads one line from standard input, one byte per read(2). */
/* open(2) and O_CLOEXEC beside strict C17. */
#define _POSIX_C_SOURCE 200809L

#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kAminoAcids = 20, kLongestSequence = 1000, kBlock = 4096, kSinkBuffer = 128 };

/* One amino acid: its name (a length and the bytes), code, atom counts, mass. */
struct amino_acid {
  unsigned char name_length;
  unsigned char name[255];
  unsigned char code;
  int16_t carbon, hydrogen, oxygen, nitrogen, sulfur, mass;
};

static struct amino_acid table[kAminoAcids + 1];    /* positions 1 to 20 */
static unsigned char letters[kLongestSequence + 2]; /* positions 1 to 1000, then a 0 */
static int letter_count;

/* The input file being read and its current block. */
static struct {
  int descriptor;
  size_t position, count;
  int ended;
  unsigned char block[kBlock];
} input;

/* The line being written, before it goes to one sink. */
static struct {
  size_t length;
  unsigned char bytes[512];
} line;

/* eredmeny.txt and the bytes waiting for its next write request. */
static struct {
  int descriptor;
  size_t count;
  unsigned char buffer[kSinkBuffer];
} result;

/* Code page 852 in UTF-8: a length and up to three bytes. ASCII shows as
 * itself; of the upper half only the Hungarian letters have their characters. */
/* clang-format off */
#define SAME(c) {1, {(c), 0, 0}}
#define SAME4(c) SAME(c), SAME((c) + 1), SAME((c) + 2), SAME((c) + 3)
#define SAME16(c) SAME4(c), SAME4((c) + 4), SAME4((c) + 8), SAME4((c) + 12)
#define MISSING {1, {'?', 0, 0}}
#define MISSING4 MISSING, MISSING, MISSING, MISSING
#define MISSING16 MISSING4, MISSING4, MISSING4, MISSING4
#define TWO(a, b) {2, {(a), (b), 0}}
static const struct {
  unsigned char length;
  unsigned char bytes[3];
} utf8_of[256] = {
    SAME16(0x00), SAME16(0x10), SAME16(0x20), SAME16(0x30),
    SAME16(0x40), SAME16(0x50), SAME16(0x60), SAME16(0x70),
    /* 0x80 */ MISSING, TWO(0xC3, 0xBC), TWO(0xC3, 0xA9), MISSING, MISSING4,
               MISSING, MISSING, TWO(0xC5, 0x90), TWO(0xC5, 0x91), MISSING4,
    /* 0x90 */ TWO(0xC3, 0x89), MISSING, MISSING, MISSING, TWO(0xC3, 0xB6), MISSING4,
               TWO(0xC3, 0x96), TWO(0xC3, 0x9C), MISSING, MISSING4,
    /* 0xA0 */ TWO(0xC3, 0xA1), TWO(0xC3, 0xAD), TWO(0xC3, 0xB3), TWO(0xC3, 0xBA),
               MISSING4, MISSING4, MISSING4,
    /* 0xB0 */ MISSING4, MISSING, TWO(0xC3, 0x81), MISSING, MISSING, MISSING4, MISSING4,
    /* 0xC0 */ MISSING16,
    /* 0xD0 */ MISSING4, MISSING, MISSING, TWO(0xC3, 0x8D), MISSING, MISSING4, MISSING4,
    /* 0xE0 */ TWO(0xC3, 0x93), MISSING, MISSING, MISSING, MISSING4,
               MISSING, TWO(0xC3, 0x9A), MISSING, TWO(0xC5, 0xB0), MISSING4,
    /* 0xF0 */ MISSING4, MISSING4, MISSING, MISSING, MISSING, TWO(0xC5, 0xB1), MISSING4,
};
/* clang-format on */

/* The next byte of the input file, or -1 at its end; reads the next block
 * when the current one is used up. */
static int peek_byte(void) {
  if (input.position == input.count) {
    ssize_t got = input.ended ? 0 : read(input.descriptor, input.block, kBlock);
    input.position = 0;
    input.count = got > 0 ? (size_t)got : 0;
    if (got <= 0) {
      input.ended = 1;
      return -1;
    }
  }
  return input.block[input.position];
}

static void open_input(const char* name) {
  input.descriptor = open(name, O_RDONLY | O_CLOEXEC);
  if (input.descriptor < 0) {
    exit(2);
  }
  input.position = input.count = 0;
  input.ended = 0;
}

/* Takes the rest of the line: the bytes up to and including the next CR,
 * then the LF right after it. Stops in front of a Ctrl-Z and at the end. */
static void skip_line(void) {
  int byte;
  while ((byte = peek_byte()) >= 0 && byte != 26) {
    ++input.position;
    if (byte == '\r') {
      if (peek_byte() == '\n') {
        ++input.position;
      }
      return;
    }
  }
}

/* A count: blanks and control bytes, line ends among them, are passed over;
 * then a token of at most 32 bytes above 32: a sign and decimal digits, or
 * "$" and hexadecimal digits. Anything else ends the program with 106. */
static int32_t read_integer(void) {
  int byte;
  while ((byte = peek_byte()) >= 0 && byte != 26 && byte <= ' ') {
    ++input.position;
  }
  if (byte < 0 || byte == 26) {
    return 0;
  }
  unsigned char token[32];
  size_t length = 0;
  while (length < sizeof token && (byte = peek_byte()) > ' ') {
    token[length++] = (unsigned char)byte;
    ++input.position;
  }
  size_t at = 0;
  int negative = token[0] == '-';
  at += token[0] == '-' || token[0] == '+';
  int hexadecimal = at < length && token[at] == '$';
  at += hexadecimal;
  if (at == length) {
    exit(106);
  }
  uint64_t value = 0;
  for (; at < length; ++at) {
    unsigned char c = token[at];
    int digit = c >= '0' && c <= '9'                  ? c - '0'
                : hexadecimal && c >= 'A' && c <= 'F' ? c - 'A' + 10
                : hexadecimal && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                      : -1;
    if (digit < 0) {
      exit(106);
    }
    value = value * (hexadecimal ? 16 : 10) + (uint64_t)digit;
    if (value > (hexadecimal ? 0xFFFFFFFFu : 0x80000000u)) {
      exit(106);
    }
  }
  if (!hexadecimal && !negative && value > 0x7FFFFFFFu) {
    exit(106);
  }
  uint32_t bits = negative ? 0u - (uint32_t)value : (uint32_t)value;
  return (int32_t)bits;
}

static void put_text(const char* text) {
  size_t length = strlen(text);
  memcpy(line.bytes + line.length, text, length);
  line.length += length;
}

/* Decimal, a minus sign only when negative, no padding. */
static void put_number(int32_t value) {
  unsigned char digits[10];
  int count = 0;
  uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
  if (value < 0) {
    line.bytes[line.length++] = '-';
  }
  do {
    digits[count++] = (unsigned char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  while (count > 0) {
    line.bytes[line.length++] = digits[--count];
  }
}

/* Hands the waiting bytes of eredmeny.txt to the system in one request. */
static void flush_result(void) {
  if (result.count > 0 &&
      write(result.descriptor, result.buffer, result.count) != (ssize_t)result.count) {
    exit(101);
  }
  result.count = 0;
}

enum sink { kScreen, kResultFile };

/* Ends the line with CR LF and writes it to one sink: to the screen in UTF-8,
 * in passes of at most 128 bytes, each one write(2); or into the buffer of
 * eredmeny.txt, which goes out whenever it holds 128 bytes. */
static void end_line(enum sink sink) {
  line.bytes[line.length++] = '\r';
  line.bytes[line.length++] = '\n';
  if (sink == kResultFile) {
    for (size_t i = 0; i < line.length; ++i) {
      result.buffer[result.count++] = line.bytes[i];
      if (result.count == kSinkBuffer) {
        flush_result();
      }
    }
    line.length = 0;
    return;
  }
  for (size_t done = 0; done < line.length;) {
    unsigned char shown[kSinkBuffer * 3];
    size_t shown_length = 0;
    size_t pass_end = line.length - done > kSinkBuffer ? done + kSinkBuffer : line.length;
    for (; done < pass_end; ++done) {
      unsigned char byte = line.bytes[done];
      memcpy(shown + shown_length, utf8_of[byte].bytes, 3);
      shown_length += utf8_of[byte].length;
    }
    /* The screen cannot fail: a reader that went away loses the line. */
    ssize_t written = write(1, shown, shown_length);
    (void)written;
  }
  line.length = 0;
}

int main(void) {
  result.descriptor = open("eredmeny.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (result.descriptor < 0) {
    exit(5);
  }

  /* The table: name, code and five counts, seven lines each. */
  open_input("aminosav.txt");
  for (int i = 1; i <= kAminoAcids; ++i) {
    struct amino_acid* entry = &table[i];
    int byte;
    while (entry->name_length < 255 && (byte = peek_byte()) >= 0 && byte != '\r' && byte != 26) {
      entry->name[entry->name_length++] = (unsigned char)byte;
      ++input.position;
    }
    skip_line();
    byte = peek_byte();
    entry->code = byte < 0 ? 26 : (unsigned char)byte;
    input.position += byte >= 0;
    skip_line();
    int16_t* counts[5] = {&entry->carbon, &entry->hydrogen, &entry->oxygen, &entry->nitrogen,
                          &entry->sulfur};
    for (int k = 0; k < 5; ++k) {
      *counts[k] = (int16_t)read_integer();
      skip_line();
    }
  }
  close(input.descriptor);
  for (int i = 1; i <= kAminoAcids; ++i) {
    struct amino_acid* e = &table[i];
    e->mass = (int16_t)(12 * e->carbon + e->hydrogen + 16 * e->oxygen + 14 * e->nitrogen +
                        32 * e->sulfur);
  }

  /* 3. feladat: selection sort with exchange, each position listed once settled. */
  put_text("3. feladat");
  end_line(kScreen);
  put_text("3. feladat");
  end_line(kResultFile);
  for (int i = 1; i <= kAminoAcids; ++i) {
    int lightest = i;
    for (int j = i + 1; j <= kAminoAcids; ++j) {
      if (table[j].mass < table[lightest].mass) {
        lightest = j;
      }
    }
    struct amino_acid exchanged = table[lightest];
    table[lightest] = table[i];
    table[i] = exchanged;
    for (enum sink sink = kScreen; sink <= kResultFile; ++sink) {
      memcpy(line.bytes, table[i].name, table[i].name_length);
      line.length = table[i].name_length;
      line.bytes[line.length++] = ' ';
      put_number(table[i].mass);
      end_line(sink);
    }
  }
  end_line(kScreen);
  end_line(kResultFile);

  /* 4. feladat: the sequence, then its atoms less one water per bond. */
  put_text("4. feladat");
  end_line(kScreen);
  put_text("4. feladat");
  end_line(kResultFile);
  open_input("bsa.txt");
  int byte;
  while ((byte = peek_byte()) >= 0 && byte != 26) {
    if (letter_count == kLongestSequence) {
      exit(201);
    }
    letters[++letter_count] = (unsigned char)byte;
    ++input.position;
    skip_line();
  }
  close(input.descriptor);
  int32_t sums[5] = {0, 0, 0, 0, 0};
  for (int k = 1; k <= letter_count; ++k) {
    int p = 1;
    while (p <= kAminoAcids && table[p].code != letters[k]) {
      ++p;
    }
    if (p > kAminoAcids) {
      exit(201);
    }
    sums[0] += table[p].carbon;
    sums[1] += table[p].hydrogen;
    sums[2] += table[p].oxygen;
    sums[3] += table[p].nitrogen;
    sums[4] += table[p].sulfur;
  }
  int16_t bonds = (int16_t)(letter_count - 1);
  sums[2] -= bonds;
  sums[1] -= (int16_t)(2 * bonds);
  static const char* const labels[5] = {"C ", " H ", " O ", " N ", " S "};
  for (enum sink sink = kScreen; sink <= kResultFile; ++sink) {
    for (int k = 0; k < 5; ++k) {
      put_text(labels[k]);
      put_number(sums[k]);
    }
    end_line(sink);
  }
  end_line(kScreen);

  /* 5. feladat: the chain cut after every F, W and Y; the tail is no fragment. */
  int run_length = 0, best_length = 0, fragment_end = 0;
  for (int i = 1; i <= letter_count; ++i) {
    ++run_length;
    if (letters[i] == 'F' || letters[i] == 'W' || letters[i] == 'Y') {
      if (run_length > best_length) {
        best_length = run_length;
        fragment_end = i;
      }
      run_length = 0;
    }
  }
  put_text("5. feladat");
  end_line(kScreen);
  put_text("hossza: ");
  put_number(best_length);
  put_text("; kezdet helye: ");
  put_number(fragment_end - best_length + 1);
  put_text("; v\202g helye: ");
  put_number(fragment_end);
  end_line(kScreen);
  end_line(kScreen);

  /* 6. feladat: the cysteines ahead of the first R followed by A or V. */
  int cysteines = 0;
  for (int i = 1; i <= letter_count; ++i) {
    cysteines += letters[i] == 'C';
    if (letters[i] == 'R' && (letters[i + 1] == 'A' || letters[i + 1] == 'V')) {
      break;
    }
  }
  put_text("6. feladat");
  end_line(kScreen);
  put_text("Az elso has\241t\240sig ");
  put_number(cysteines);
  put_text(" darab Cisztein van.");
  end_line(kScreen);

  flush_result();
  close(result.descriptor);

  /* The final wait: one line from standard input, one byte at a time. */
  unsigned char key;
  while (read(0, &key, 1) == 1 && key != '\n' && key != '\r') {
  }
  return 0;
}
