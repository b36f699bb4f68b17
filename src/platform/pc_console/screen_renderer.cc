#include "platform/pc_console/screen_renderer.h"

#include <cstring>

namespace {

constexpr unsigned char kBell = 0x07;
constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;

/// ESC D: down one row, scrolling at the bottom, in the same column.
constexpr char kIndex[] =
    "\x1b"
    "D";

/// Copies `text` (a literal) to `out` and gives its length.
template <std::size_t size>
std::size_t put(unsigned char* out, const char (&text)[size]) {
  std::memcpy(out, text, size - 1);
  return size - 1;
}

/// Writes "ESC [ column G": the cursor to the 1-based `column` of its row.
std::size_t putColumnMove(unsigned char* out, int column) {
  std::size_t length = put(out, "\x1b[");
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + column % 10);
    column /= 10;
  } while (column > 0);
  while (count > 0) {
    out[length++] = static_cast<unsigned char>(digits[--count]);
  }
  out[length++] = 'G';
  return length;
}

}  // namespace

void ScreenRenderer::setUp(const DisplayTable& table, bool terminal, int width) {
  table_ = &table;
  terminal_ = terminal;
  width_ = width > 0 ? width : 80;
  column_ = 0;
}

std::size_t ScreenRenderer::advance(unsigned char* out, int columns) {
  column_ += columns;
  if (column_ < width_) {
    return 0;
  }
  // The terminal would hold the cursor in the last column until the next
  // character; the PC's display moves on at once, so a line exactly as wide
  // as the screen is followed by an empty row.
  column_ = 0;
  return put(out, "\r\n");
}

std::size_t ScreenRenderer::renderOne(unsigned char byte, unsigned char* out) {
  if (byte == kBell) {
    *out = kBell;
    return 1;
  }
  if (!terminal_) {
    // Standard output keeps the moving bytes as they are, CR LF line ends included.
    if (byte == kBackspace || byte == kLineFeed || byte == kCarriageReturn) {
      *out = byte;
      return 1;
    }
  } else if (byte == kBackspace) {
    if (column_ == 0) {
      return 0;
    }
    --column_;
    *out = kBackspace;
    return 1;
  } else if (byte == kLineFeed) {
    // A bare "\n" may become CR LF on its way to the terminal; that is the
    // same move only in the leftmost column. Elsewhere the index sequence
    // moves down a row (scrolling at the bottom) and keeps the column.
    return column_ == 0 ? put(out, "\n") : put(out, kIndex);
  } else if (byte == kCarriageReturn) {
    column_ = 0;
    *out = kCarriageReturn;
    return 1;
  }
  const DisplayTable& table = table_ != nullptr ? *table_ : displayTableOf(CharacterSet::utf8);
  const DisplayBytes& shown = table.entries[byte];
  std::memcpy(out, shown.bytes, shown.length);
  std::size_t length = shown.length;
  if (terminal_) {
    length += advance(out + length);
  }
  return length;
}

std::size_t ScreenRenderer::render(const unsigned char* bytes, std::size_t count,
                                   unsigned char* out, std::size_t capacity,
                                   std::size_t& consumed) {
  // As many bytes as surely fit, each at its longest.
  std::size_t fitting = count < capacity / kLongestByte ? count : capacity / kLongestByte;
  // Printable ASCII shows as itself in every set; on a terminal it only needs
  // a look at the cursor when it reaches the rightmost column. Local copies,
  // since the bytes written might otherwise be taken to change the members.
  const int lastColumn = terminal_ ? width_ - 1 : 0x7FFFFFFF;
  const int step = terminal_ ? 1 : 0;
  int column = column_;
  std::size_t length = 0;
  for (std::size_t used = 0; used < fitting; ++used) {
    unsigned char byte = bytes[used];
    if (byte >= 0x20 && byte <= 0x7E && column < lastColumn) {
      out[length++] = byte;
      column += step;
      continue;
    }
    column_ = column;
    length += renderOne(byte, out + length);
    column = column_;
  }
  column_ = column;
  consumed = fitting;
  return length;
}

std::size_t ScreenRenderer::clear(unsigned char* out) {
  if (!terminal_) {
    return 0;
  }
  column_ = 0;
  return put(out, "\x1b[H\x1b[2J");
}

std::size_t ScreenRenderer::echo(const Key& key, unsigned char* out) {
  if (!terminal_) {
    return 0;
  }
  if (key.kind == KeyKind::enter) {
    column_ = 0;
    echoedCount_ = 0;
    return put(out, "\r\n");
  }
  if (key.kind != KeyKind::character) {
    return 0;
  }
  int columns = key.columns == 2 && width_ >= 2 ? 2 : 1;
  std::size_t length = 0;
  bool movedOn = false;
  if (columns == 2 && column_ == width_ - 1) {
    // The terminal would leave the last cell empty and show the character on
    // the next row; the cursor is taken there first, so that both agree.
    length = put(out, "\r\n");
    column_ = 0;
    movedOn = true;
  }
  std::size_t bytes = key.length <= sizeof key.bytes ? key.length : sizeof key.bytes;
  std::memcpy(out + length, key.bytes, bytes);
  length += bytes;
  length += advance(out + length, columns);
  if (echoedCount_ < kMostEchoed) {
    echoed_[echoedCount_++] = {static_cast<std::uint8_t>(columns), movedOn};
  }
  return length;
}

std::size_t ScreenRenderer::erase(unsigned char* out) {
  if (!terminal_) {
    return 0;
  }
  Echoed last = echoedCount_ > 0 ? echoed_[--echoedCount_] : Echoed{1, false};
  int columns = last.columns;
  std::size_t length = 0;
  if (column_ >= columns) {
    // On the cursor's own row, right before it.
    for (int i = 0; i < columns; ++i) {
      out[length++] = '\b';
    }
    for (int i = 0; i < columns; ++i) {
      out[length++] = ' ';
    }
    for (int i = 0; i < columns; ++i) {
      out[length++] = '\b';
    }
    column_ -= columns;
  } else {
    // The character filled the row above to its end and wrapped the cursor
    // onto this row. Blanking the last cell leaves the terminal waiting to
    // wrap, so the cursor is put back on the character's cell explicitly.
    int start = width_ - columns + 1;
    length += put(out, "\x1b[A");
    length += putColumnMove(out + length, start);
    for (int i = 0; i < columns; ++i) {
      out[length++] = ' ';
    }
    length += putColumnMove(out + length, start);
    column_ = width_ - columns;
  }
  if (last.movedOn) {
    // Back to the end of the row above, where the cursor stood before the echo.
    length += put(out + length, "\x1b[A");
    length += putColumnMove(out + length, width_);
    column_ = width_ - 1;
  }
  return length;
}
