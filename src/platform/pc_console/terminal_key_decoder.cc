#include "platform/pc_console/terminal_key_decoder.h"

#include "platform/control_bytes.h"
#include "platform/pc_console/character_width.h"

namespace {

/// CAN: cancels a control string that a terminal sends.
constexpr unsigned char kCancel = 0x18;

/// The key codes of Enter, of Enter on the numeric pad and of Backspace in
/// kitty's and xterm's sequences for keys with modifiers.
constexpr int kEnterCode = 13;
constexpr int kKeypadEnterCode = 57414;
constexpr int kBackspaceCode = 127;
constexpr int kControlHCode = 8;
/// xterm's first parameter of a key with modifiers (its modifyOtherKeys form).
constexpr int kModifiedKeyCode = 27;
/// kitty's event type of a key's release.
constexpr int kReleaseEvent = 3;

constexpr Key characterOf(unsigned char byte) {
  return {KeyKind::character, 1, {byte, 0, 0, 0}, 1};
}

constexpr bool isPrintableAscii(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

constexpr bool isLineEnd(unsigned char byte) {
  return byte == kCarriageReturn || byte == kLineFeed;
}

/// The numbers of a CSI sequence's parameters: up to three fields, split by
/// ";", of up to two parts each, split by ":"; -1 for a part not given.
struct ParameterNumbers {
  int parts[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};  ///< by field, then part
  bool plain = true;  ///< digits, ";" and ":" alone, in no more fields or parts than these
};

ParameterNumbers numbersOf(const unsigned char* bytes, int length) {
  ParameterNumbers numbers;
  int field = 0;
  int part = 0;
  for (int i = 0; i < length && numbers.plain; ++i) {
    unsigned char byte = bytes[i];
    if (byte >= '0' && byte <= '9') {
      int& value = numbers.parts[field][part];
      value = value < 0 ? 0 : value;
      value = value > 99999 ? value : value * 10 + (byte - '0');
    } else if (byte == ';' && field < 2) {
      ++field;
      part = 0;
    } else if (byte == ':' && part < 1) {
      ++part;
    } else if (byte != ':') {
      numbers.plain = false;  // a private marker, an intermediate byte, or more fields
    }
  }
  return numbers;
}

/// The key of a key code in a sequence: Enter, Backspace, or none.
KeyKind kindOfCode(int code) {
  if (code == kEnterCode || code == kKeypadEnterCode) {
    return KeyKind::enter;
  }
  if (code == kBackspaceCode || code == kControlHCode) {
    return KeyKind::backspace;
  }
  return KeyKind::ignored;
}

}  // namespace

ByteRead TerminalKeyDecoder::take(ByteSource& source, int timeoutMilliseconds) {
  if (hasKept_) {
    hasKept_ = false;
    return {ByteReadKind::byte, kept_};
  }
  return source.next(timeoutMilliseconds);
}

Key TerminalKeyDecoder::next(ByteSource& source) {
  for (;;) {
    if (ended_ && !hasKept_) {
      return keyOf(KeyKind::endOfInput);
    }
    ByteRead read = take(source, state_ == State::escape ? kSequenceTimeoutMilliseconds : -1);
    switch (read.kind) {
      case ByteReadKind::ended:
        // An end in the middle of a key ends the input at once.
        ended_ = true;
        state_ = State::ground;
        return keyOf(KeyKind::endOfInput);
      case ByteReadKind::timedOut:
        if (state_ == State::escape) {
          state_ = State::ground;  // a lone ESC
        }
        return keyOf(KeyKind::ignored);
      case ByteReadKind::interrupted:
        return keyOf(KeyKind::ignored);
      case ByteReadKind::byte:
        break;
    }
    Key key = keyOf(KeyKind::ignored);
    if (step(read.byte, key)) {
      return key;
    }
  }
}

bool TerminalKeyDecoder::step(unsigned char byte, Key& key) {
  switch (state_) {
    case State::ground:
      return stepGround(byte, key);
    case State::escape:
      return stepEscape(byte, key);
    case State::controlSequence:
      return stepControlSequence(byte, key);
    case State::singleShift:
      // The keypad and F1 to F4 of many terminals; SS3 M is the keypad's Enter.
      if (!isPrintableAscii(byte)) {
        return breakOff(byte, key);
      }
      return finish(keyOf(byte == 'M' ? KeyKind::enter : KeyKind::ignored), key);
    case State::mouseReport:
      return stepMouseReport(byte, key);
    case State::controlString:
    case State::controlStringEscape:
    case State::controlStringC1Lead:
      return stepControlString(byte, key);
    case State::utf8Character:
      return stepUtf8(byte, key);
  }
  return false;
}

bool TerminalKeyDecoder::breakOff(unsigned char byte, Key& key) {
  hasKept_ = true;
  kept_ = byte;
  return finish(keyOf(KeyKind::ignored), key);
}

bool TerminalKeyDecoder::finish(const Key& ended, Key& key) {
  state_ = State::ground;
  key = ended;
  return true;
}

bool TerminalKeyDecoder::stepGround(unsigned char byte, Key& key) {
  const bool alt = afterAlt_;
  afterAlt_ = false;
  if (isLineEnd(byte)) {
    return finish(keyOf(KeyKind::enter), key);
  }
  if (byte == kDelete || byte == kBackspace) {
    return finish(keyOf(KeyKind::backspace), key);
  }
  if (byte == kEscape) {
    state_ = State::escape;
    return false;
  }
  if (isPrintableAscii(byte)) {
    return finish(alt ? keyOf(KeyKind::ignored) : characterOf(byte), key);
  }
  if (byte < 0x80) {
    return finish(keyOf(KeyKind::ignored), key);  // the other control bytes, Ctrl-Z among them
  }
  if (typed_ == nullptr) {
    // The lead byte gives the number of continuation bytes, and for some leads
    // a narrower range of the first one, which rules out overlong forms,
    // surrogates and code points past U+10FFFF.
    lowest_ = 0x80;
    highest_ = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
      continuationsLeft_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      continuationsLeft_ = 2;
      lowest_ = byte == 0xE0 ? 0xA0 : 0x80;
      highest_ = byte == 0xED ? 0x9F : 0xBF;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      continuationsLeft_ = 3;
      lowest_ = byte == 0xF0 ? 0x90 : 0x80;
      highest_ = byte == 0xF4 ? 0x8F : 0xBF;
    } else {
      // A continuation byte or a lead that no character has.
      return finish(keyOf(KeyKind::ignored), key);
    }
    character_ = characterOf(byte);
    codePoint_ = byte & (0x3F >> continuationsLeft_);
    altCharacter_ = alt;
    state_ = State::utf8Character;
    return false;
  }
  if (typed_->contains(byte)) {
    return finish(alt ? keyOf(KeyKind::ignored) : characterOf(byte), key);
  }
  // Bytes that the set has no character for: 0x80 to 0x9F are the C1
  // controls of the ISO sets; the others are ignored like control bytes.
  if (byte <= 0x9F) {
    return beginC1(byte, key);
  }
  return finish(keyOf(KeyKind::ignored), key);
}

bool TerminalKeyDecoder::beginC1(unsigned char control, Key& key) {
  switch (control) {
    case kC1ControlSequenceIntroducer:
      beginControlSequence();
      return false;
    case kC1SingleShift3:
      state_ = State::singleShift;
      return false;
    case kC1OperatingSystemCommand:
      beginControlString(true);
      return false;
    case kC1DeviceControlString:
    case kC1StartOfString:
    case kC1PrivacyMessage:
    case kC1ApplicationProgramCommand:
      beginControlString(false);
      return false;
    default:
      return finish(keyOf(KeyKind::ignored), key);
  }
}

void TerminalKeyDecoder::beginControlSequence() {
  state_ = State::controlSequence;
  firstOfSequence_ = true;
  parameterLength_ = 0;
}

void TerminalKeyDecoder::beginControlString(bool bellEnds) {
  state_ = State::controlString;
  bellEnds_ = bellEnds;
}

bool TerminalKeyDecoder::stepEscape(unsigned char byte, Key& key) {
  switch (byte) {
    case '[':
      beginControlSequence();
      return false;
    case 'O':
      state_ = State::singleShift;
      return false;
    case ']':
      beginControlString(true);
      return false;
    case 'P':
    case '_':
    case '^':
    case 'X':
      // DCS, APC, PM and SOS: a terminal's reply, or a string that only a
      // terminal would send.
      beginControlString(false);
      return false;
    case kEscape:
      // Some terminals send Alt with a cursor key as ESC and the key's own sequence.
      return breakOff(byte, key);
    default:
      break;
  }
  if (isLineEnd(byte)) {
    return breakOff(byte, key);  // the Esc key and then Enter, or Alt with Enter: Enter
  }
  if (byte >= 0x80) {
    // Alt with a character that takes more than this byte, or a C1 control.
    afterAlt_ = true;
    return breakOff(byte, key);
  }
  return finish(keyOf(KeyKind::ignored), key);  // ESC and one byte: Alt with a key
}

bool TerminalKeyDecoder::stepControlSequence(unsigned char byte, Key& key) {
  // Parameter and intermediate bytes 0x20 to 0x3F up to one final byte 0x40
  // to 0x7E. The Linux console sends its F1 to F5 as ESC [ [ and a letter.
  const bool first = firstOfSequence_;
  firstOfSequence_ = false;
  if (first && byte == '[') {
    return false;
  }
  if (first && byte == 'M') {
    // A mouse report in the X10 form: ESC [ M and three fields (the button,
    // the column and the row, each plus 32), which may be any bytes at all.
    state_ = State::mouseReport;
    mouseFieldsLeft_ = 3;
    mouseFieldLead_ = false;
    return false;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    return finish(controlSequenceKey(byte), key);
  }
  if (byte < 0x20 || byte > 0x3F) {
    return breakOff(byte, key);
  }
  if (parameterLength_ < kParameterCapacity) {
    parameters_[parameterLength_++] = byte;
  } else {
    parameterLength_ = kParameterCapacity + 1;  // too long to be a key
  }
  return false;
}

Key TerminalKeyDecoder::controlSequenceKey(unsigned char final) const {
  if (parameterLength_ > kParameterCapacity || (final != 'u' && final != '~')) {
    return keyOf(KeyKind::ignored);
  }
  ParameterNumbers numbers = numbersOf(parameters_, parameterLength_);
  if (!numbers.plain) {
    return keyOf(KeyKind::ignored);
  }
  if (final == 'u') {
    // kitty: the key's code, then its modifiers and, after ":", the kind of event.
    if (numbers.parts[1][1] == kReleaseEvent) {
      return keyOf(KeyKind::ignored);
    }
    return keyOf(kindOfCode(numbers.parts[0][0]));
  }
  // xterm: 27, the modifiers and the key's code.
  if (numbers.parts[0][0] != kModifiedKeyCode || numbers.parts[0][1] >= 0 ||
      numbers.parts[1][1] >= 0 || numbers.parts[2][1] >= 0) {
    return keyOf(KeyKind::ignored);
  }
  return keyOf(kindOfCode(numbers.parts[2][0]));
}

bool TerminalKeyDecoder::stepMouseReport(unsigned char byte, Key& key) {
  // The UTF-8 form sends a field past 95 as a two-byte character: a lead byte
  // 0xC2 to 0xDF and a continuation byte. Such a lead in the X10 form, a
  // field of 162 to 191, is a field of its own when no continuation follows.
  if (mouseFieldLead_) {
    mouseFieldLead_ = false;
    --mouseFieldsLeft_;
    if (byte >= 0x80 && byte <= 0xBF) {
      return mouseFieldsLeft_ == 0 && finish(keyOf(KeyKind::ignored), key);
    }
    if (mouseFieldsLeft_ == 0) {
      return breakOff(byte, key);
    }
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    mouseFieldLead_ = true;
    return false;
  }
  --mouseFieldsLeft_;
  return mouseFieldsLeft_ == 0 && finish(keyOf(KeyKind::ignored), key);
}

bool TerminalKeyDecoder::stepControlString(unsigned char byte, Key& key) {
  if (state_ == State::controlStringEscape) {
    if (byte == '\\') {
      return finish(keyOf(KeyKind::ignored), key);  // ST
    }
    // The ESC of the next sequence, which ends the string too.
    state_ = State::escape;
    return stepEscape(byte, key);
  }
  if (state_ == State::controlStringC1Lead) {
    state_ = State::controlString;
    if (byte == kC1StringTerminator) {
      return finish(keyOf(KeyKind::ignored), key);  // ST as U+009C
    }
  }
  if (isLineEnd(byte)) {
    return breakOff(byte, key);  // Enter: no string that a terminal sends holds a line end
  }
  if (byte == kEscape) {
    state_ = State::controlStringEscape;
    return false;
  }
  if ((bellEnds_ && byte == kBell) || byte == kCancel || byte == kControlZ) {
    // An OSC may end with BEL instead; CAN and SUB (Ctrl-Z) cancel any string.
    return finish(keyOf(KeyKind::ignored), key);
  }
  if (typed_ == nullptr && byte == 0xC2) {
    state_ = State::controlStringC1Lead;
  } else if (typed_ != nullptr && byte == kC1StringTerminator && !typed_->contains(byte)) {
    return finish(keyOf(KeyKind::ignored), key);  // ST as the C1 byte
  }
  return false;
}

bool TerminalKeyDecoder::stepUtf8(unsigned char byte, Key& key) {
  if (byte < lowest_ || byte > highest_) {
    return breakOff(byte, key);
  }
  character_.bytes[character_.length++] = byte;
  codePoint_ = codePoint_ << 6 | (byte & 0x3F);
  lowest_ = 0x80;
  highest_ = 0xBF;
  if (--continuationsLeft_ > 0) {
    return false;
  }
  state_ = State::ground;
  if (codePoint_ >= 0x80 && codePoint_ <= 0x9F) {
    // The C1 controls, which terminals send as what they open.
    return beginC1(static_cast<unsigned char>(codePoint_), key);
  }
  if (altCharacter_) {
    return finish(keyOf(KeyKind::ignored), key);
  }
  // A character of no columns joins the one before it, as the echo shows it.
  character_.columns =
      static_cast<std::uint8_t>(isZeroWidth(codePoint_) ? 0 : columnsOf(codePoint_));
  return finish(character_, key);
}
