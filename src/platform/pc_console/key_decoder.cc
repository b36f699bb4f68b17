#include "platform/pc_console/key_decoder.h"

#include "platform/control_bytes.h"
#include "platform/pc_console/character_width.h"

namespace {

/// CAN: cancels a control string that a terminal sends.
constexpr unsigned char kCancel = 0x18;

constexpr Key characterOf(unsigned char byte) {
  return {KeyKind::character, 1, {byte, 0, 0, 0}, 1};
}

/// The key of a sequence that did not come whole: nothing, unless the keyboard ended.
constexpr Key brokenOff(const ByteRead& read) {
  return keyOf(read.kind == ByteReadKind::ended ? KeyKind::endOfInput : KeyKind::ignored);
}

constexpr bool isPrintableAscii(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

}  // namespace

ByteRead KeyDecoder::take(ByteSource& source, int timeoutMilliseconds) {
  if (hasKept_) {
    hasKept_ = false;
    return {ByteReadKind::byte, kept_};
  }
  ByteRead read = source.next(timeoutMilliseconds);
  if (read.kind == ByteReadKind::ended) {
    ended_ = true;
  }
  return read;
}

void KeyDecoder::keep(unsigned char byte) {
  hasKept_ = true;
  kept_ = byte;
}

Key KeyDecoder::next(ByteSource& source) {
  if (ended_ && !hasKept_) {
    return keyOf(KeyKind::endOfInput);
  }
  ByteRead read = take(source, -1);
  if (read.kind != ByteReadKind::byte) {
    return brokenOff(read);
  }
  unsigned char byte = read.byte;
  if (byte == kCarriageReturn || byte == kLineFeed) {
    return keyOf(KeyKind::enter);
  }
  if (byte == kDelete || byte == kBackspace) {
    return keyOf(KeyKind::backspace);
  }
  if (byte == kEscape) {
    return skipEscapeSequence(source);
  }
  if (isPrintableAscii(byte)) {
    return characterOf(byte);
  }
  if (byte < 0x80) {
    return keyOf(KeyKind::ignored);  // the other control bytes, Ctrl-Z among them
  }
  if (typed_ == nullptr) {
    return decodeUtf8(source, byte);
  }
  // Bytes that the set has no character for, such as 0x80 to 0x9F, the
  // control bytes of the ISO sets, are ignored like the other control bytes.
  return typed_->contains(byte) ? characterOf(byte) : keyOf(KeyKind::ignored);
}

Key KeyDecoder::skipEscapeSequence(ByteSource& source) {
  ByteRead read = take(source, kSequenceTimeoutMilliseconds);
  if (read.kind != ByteReadKind::byte) {
    return brokenOff(read);  // a lone ESC
  }
  if (read.byte == kEscape) {
    // Some terminals send Alt with a cursor key as ESC and the key's own sequence.
    keep(read.byte);
    return keyOf(KeyKind::ignored);
  }
  if (read.byte == 'O') {
    // SS3: one more byte (the keypad and F1 to F4 of many terminals).
    read = take(source, kSequenceTimeoutMilliseconds);
    if (read.kind == ByteReadKind::byte && !isPrintableAscii(read.byte)) {
      keep(read.byte);
    }
    return brokenOff(read);
  }
  if (read.byte == ']' || read.byte == 'P' || read.byte == '_' || read.byte == '^' ||
      read.byte == 'X') {
    // OSC, DCS, APC, PM and SOS: a terminal's reply, or a string that only a
    // terminal would send. Bytes up to the string terminator.
    return skipControlString(source, read.byte == ']');
  }
  if (read.byte != '[') {
    return keyOf(KeyKind::ignored);  // ESC and one byte: Alt with a key
  }
  // CSI: parameter and intermediate bytes 0x20 to 0x3F up to one final byte
  // 0x40 to 0x7E. The Linux console sends its F1 to F5 as ESC [ [ and a letter.
  for (bool first = true;; first = false) {
    read = take(source, kSequenceTimeoutMilliseconds);
    if (read.kind != ByteReadKind::byte) {
      return brokenOff(read);
    }
    if (first && read.byte == '[') {
      continue;
    }
    if (first && read.byte == 'M') {
      return skipMouseReport(source);
    }
    if (read.byte >= 0x40 && read.byte <= 0x7E) {
      return keyOf(KeyKind::ignored);
    }
    if (read.byte < 0x20 || read.byte > 0x3F) {
      keep(read.byte);
      return keyOf(KeyKind::ignored);
    }
  }
}

Key KeyDecoder::skipMouseReport(ByteSource& source) {
  // A mouse report in the X10 form, ESC [ M and three bytes (the button, the
  // column and the row, each plus 32), which may be any bytes at all.
  for (int i = 0; i < 3; ++i) {
    ByteRead read = take(source, kSequenceTimeoutMilliseconds);
    if (read.kind != ByteReadKind::byte) {
      return brokenOff(read);
    }
  }
  return keyOf(KeyKind::ignored);
}

Key KeyDecoder::skipControlString(ByteSource& source, bool bellEnds) {
  for (;;) {
    ByteRead read = take(source, kSequenceTimeoutMilliseconds);
    if (read.kind != ByteReadKind::byte) {
      return brokenOff(read);
    }
    if (read.byte == kEscape) {
      // The string terminator ESC \, or the next sequence, which the string
      // ends too: decoded from its ESC on, the terminator as an ignored Alt key.
      keep(read.byte);
      return keyOf(KeyKind::ignored);
    }
    if ((bellEnds && read.byte == kBell) || read.byte == kCancel || read.byte == kControlZ) {
      // An OSC may end with BEL instead; CAN and SUB (Ctrl-Z) cancel any string.
      return keyOf(KeyKind::ignored);
    }
  }
}

Key KeyDecoder::decodeUtf8(ByteSource& source, unsigned char lead) {
  // The lead byte gives the number of continuation bytes, and for some leads
  // a narrower range of the first one, which rules out overlong forms,
  // surrogates and code points past U+10FFFF.
  int continuations = 0;
  unsigned char lowest = 0x80;
  unsigned char highest = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    lowest = lead == 0xE0 ? 0xA0 : 0x80;
    highest = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    lowest = lead == 0xF0 ? 0x90 : 0x80;
    highest = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return keyOf(KeyKind::ignored);  // a continuation byte or a lead that no character has
  }
  Key key = characterOf(lead);
  char32_t character = lead & (0x3F >> continuations);
  for (int i = 0; i < continuations; ++i) {
    ByteRead read = take(source, kSequenceTimeoutMilliseconds);
    if (read.kind != ByteReadKind::byte) {
      return brokenOff(read);
    }
    if (read.byte < lowest || read.byte > highest) {
      keep(read.byte);
      return keyOf(KeyKind::ignored);
    }
    key.bytes[key.length++] = read.byte;
    character = character << 6 | (read.byte & 0x3F);
    lowest = 0x80;
    highest = 0xBF;
  }
  if (character >= 0x80 && character <= 0x9F) {
    // The C1 control characters: some terminals act on U+009B as on ESC [.
    return keyOf(KeyKind::ignored);
  }
  // A character of no columns joins the one before it, as the echo shows it.
  key.columns = static_cast<std::uint8_t>(isZeroWidth(character) ? 0 : columnsOf(character));
  return key;
}
