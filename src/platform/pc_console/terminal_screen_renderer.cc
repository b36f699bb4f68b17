#include "platform/pc_console/terminal_screen_renderer.h"

#include <algorithm>

#include "platform/control_bytes.h"

namespace {

/// ESC D: down one row, scrolling at the bottom, in the same column.
constexpr char kIndex[] =
    "\x1b"
    "D";

/// Copies `text` (a literal) to `out` and gives its length.
template <std::size_t size>
std::size_t put(unsigned char* out, const char (&text)[size]) {
  std::copy_n(text, size - 1, out);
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

void TerminalScreenRenderer::setUp(const DisplayTable& table, bool terminal, int width) {
  table_ = &table;
  terminal_ = terminal;
  // Where no byte can act on a terminal, the PC's own set needs no glyph
  // for its control bytes: each byte is its character there, as the PC
  // writes it to a file.
  bytesThemselves_ = !terminal && &table == &displayTableOf(CharacterSet::codePage852);
  cursor_.setUp(width);
}

void TerminalScreenRenderer::resize(int width) {
  int column = cursor_.column;
  cursor_.setUp(width);
  cursor_.column = column < cursor_.width ? column : cursor_.width - 1;
  // Also at the same width: the window may have been narrower in between.
  // With nothing echoed yet, the next echo finds nothing to show afresh.
  redrawDue_ = true;
}

std::size_t TerminalScreenRenderer::redraw(LineInput& line, int count, unsigned char* out) {
  redrawDue_ = false;
  std::size_t length = put(out, "\r\n");
  cursor_.column = 0;
  for (int position = 1; position <= count; ++position) {
    length += place(line.at(position), out + length);
  }
  return length;
}

std::size_t TerminalScreenRenderer::advance(unsigned char* out, int columns) {
  return cursor_.advance(columns) ? put(out, "\r\n") : 0;
}

std::size_t TerminalScreenRenderer::putCharacter(unsigned char byte, unsigned char* out) const {
  const DisplayTable& table = table_ != nullptr ? *table_ : displayTableOf(CharacterSet::utf8);
  const DisplayBytes& shown = table.entries[byte];
  std::copy_n(shown.bytes, shown.length, out);
  return shown.length;
}

std::size_t TerminalScreenRenderer::renderOne(unsigned char byte, unsigned char* out) {
  if (!terminal_) {
    // Standard output keeps the bell and the moving bytes as they are, CR LF
    // line ends included, and follows no cursor.
    if (bytesThemselves_ || byte == kBell || byte == kBackspace || byte == kLineFeed ||
        byte == kCarriageReturn) {
      *out = byte;
      return 1;
    }
    return putCharacter(byte, out);
  }
  switch (cursor_.move(byte)) {
    case DisplayMove::beep:
      *out = kBell;
      return 1;
    case DisplayMove::none:
      return 0;
    case DisplayMove::left:
      *out = kBackspace;
      return 1;
    case DisplayMove::down:
      // A bare "\n" may become CR LF on its way to the terminal; that is the
      // same move only in the leftmost column. Elsewhere the index sequence
      // moves down a row (scrolling at the bottom) and keeps the column.
      return cursor_.column == 0 ? put(out, "\n") : put(out, kIndex);
    case DisplayMove::rowStart:
      *out = kCarriageReturn;
      return 1;
    case DisplayMove::character:
      break;
  }
  std::size_t length = putCharacter(byte, out);
  return length + advance(out + length);
}

std::size_t TerminalScreenRenderer::render(const unsigned char* bytes, std::size_t count,
                                           unsigned char* out, std::size_t capacity,
                                           std::size_t& consumed) {
  // As many bytes as surely fit, each at its longest.
  std::size_t fitting = count < capacity / kLongestByte ? count : capacity / kLongestByte;
  // Printable ASCII shows as itself in every set; on a terminal it only needs
  // a look at the cursor when it reaches the rightmost column. Local copies,
  // since the bytes written might otherwise be taken to change the members.
  const int lastColumn = terminal_ ? cursor_.width - 1 : 0x7FFFFFFF;
  const int step = terminal_ ? 1 : 0;
  int column = cursor_.column;
  std::size_t length = 0;
  for (std::size_t used = 0; used < fitting; ++used) {
    unsigned char byte = bytes[used];
    if (byte >= 0x20 && byte <= 0x7E && column < lastColumn) {
      out[length++] = byte;
      column += step;
      continue;
    }
    cursor_.column = column;
    length += renderOne(byte, out + length);
    column = cursor_.column;
  }
  cursor_.column = column;
  consumed = fitting;
  return length;
}

std::size_t TerminalScreenRenderer::clear(unsigned char* out) {
  if (!terminal_) {
    return 0;
  }
  cursor_.column = 0;
  return put(out, "\x1b[H\x1b[2J");
}

std::size_t TerminalScreenRenderer::echo(const Key& key, LineInput& line, unsigned char* out) {
  if (!terminal_) {
    return 0;
  }
  if (key.kind == KeyKind::enter) {
    cursor_.column = 0;
    redrawDue_ = false;
    return put(out, "\r\n");
  }
  if (key.kind != KeyKind::character || line.count() == 0) {
    return 0;
  }
  TypedCharacter& last = line.at(line.count());
  std::size_t length = 0;
  if (key.columns == 0) {
    if (redrawDue_) {
      // The line as it stood before the character joined.
      std::uint8_t joined = last.length;
      last.length = line.lengthBeforeJoin();
      length = redraw(line, line.count(), out);
      last.length = joined;
    }
    return length + join(key, last, out + length);
  }
  if (redrawDue_ && line.count() > 1) {
    length = redraw(line, line.count() - 1, out);
    // Shown afresh, the characters before it are no sequence it is part of.
    last.followsJoiner = false;
  }
  redrawDue_ = false;
  return length + place(last, out + length);
}

std::size_t TerminalScreenRenderer::place(TypedCharacter& typed, unsigned char* out) {
  int columns = typed.wide && cursor_.width >= 2 ? 2 : 1;
  std::size_t length = 0;
  typed.columns = static_cast<std::uint8_t>(columns);
  typed.movedOn = false;
  if (columns == 2 && cursor_.column == cursor_.width - 1) {
    // The terminal would leave the last cell empty and show the character on
    // the next row; the cursor is taken there first, so that both agree.
    length = put(out, "\r\n");
    cursor_.column = 0;
    typed.movedOn = true;
  }
  std::copy_n(typed.bytes, typed.length, out + length);
  length += typed.length;
  std::size_t wrap = advance(out + length, columns);
  typed.filledRow = wrap != 0;
  return length + wrap;
}

std::size_t TerminalScreenRenderer::join(const Key& key, const TypedCharacter& last,
                                         unsigned char* out) const {
  std::size_t bytes = key.length <= sizeof key.bytes ? key.length : sizeof key.bytes;
  // The character's bytes are known from its echo until it is erased, unless
  // more joined it than the line keeps.
  bool clusterKnown = last.length != 0;
  if (!last.filledRow) {
    // Right after its character, which the terminal joins it to.
    std::copy_n(key.bytes, bytes, out);
    return bytes;
  }
  if (!clusterKnown) {
    return 0;
  }
  // The character filled its row and the cursor went on: at the start of
  // this row the mark would join nothing. The character is shown again in
  // its cell with all that joined it, and the cursor goes on as before.
  std::size_t length = put(out, "\x1b[A");
  length += putColumnMove(out + length, cursor_.width - last.columns + 1);
  std::copy_n(last.bytes, last.length, out + length);
  length += last.length;
  length += put(out + length, "\r\n");
  return length;
}

std::size_t TerminalScreenRenderer::erase(LineInput& line, unsigned char* out) {
  if (!terminal_ || line.count() == 0) {
    return 0;
  }
  if (redrawDue_) {
    return redraw(line, line.count() - 1, out);  // shown afresh without it
  }
  // What joined the character goes with it.
  const TypedCharacter& last = line.at(line.count());
  int columns = last.columns;
  std::size_t length = 0;
  if (cursor_.column >= columns && last.followsJoiner) {
    // By the column's number: the terminal's cursor may stand further left.
    int start = cursor_.column - columns + 1;
    length += putColumnMove(out + length, start);
    for (int i = 0; i < columns; ++i) {
      out[length++] = ' ';
    }
    length += putColumnMove(out + length, start);
    cursor_.column -= columns;
  } else if (cursor_.column >= columns) {
    // On the cursor's own row, right before it.
    for (int i = 0; i < columns; ++i) {
      out[length++] = kBackspace;
    }
    for (int i = 0; i < columns; ++i) {
      out[length++] = ' ';
    }
    for (int i = 0; i < columns; ++i) {
      out[length++] = kBackspace;
    }
    cursor_.column -= columns;
  } else {
    // The character filled the row above to its end and wrapped the cursor
    // onto this row. Blanking the last cell leaves the terminal waiting to
    // wrap, so the cursor is put back on the character's cell explicitly.
    int start = cursor_.width - columns + 1;
    length += put(out, "\x1b[A");
    length += putColumnMove(out + length, start);
    for (int i = 0; i < columns; ++i) {
      out[length++] = ' ';
    }
    length += putColumnMove(out + length, start);
    cursor_.column = cursor_.width - columns;
  }
  if (last.movedOn) {
    // Back to the end of the row above, where the cursor stood before the echo.
    length += put(out + length, "\x1b[A");
    length += putColumnMove(out + length, cursor_.width);
    cursor_.column = cursor_.width - 1;
  }
  return length;
}
