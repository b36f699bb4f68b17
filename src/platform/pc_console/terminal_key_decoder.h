#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/pc_console/character_set.h"

/// What one wait for a keyboard byte gave.
enum class ByteReadKind : std::uint8_t {
  byte,         ///< a byte arrived
  timedOut,     ///< none came within the time given
  interrupted,  ///< the wait was woken first: the break key, or a change of the window's size
  ended,        ///< the keyboard has nothing more to give
};

/// The outcome of one wait for a keyboard byte.
struct ByteRead {
  ByteReadKind kind;   ///< what happened
  unsigned char byte;  ///< the byte, for `ByteReadKind::byte`
};

/// The keyboard's bytes, one at a time. Tests put a scripted source in its place.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  /// Waits up to `timeoutMilliseconds` for the next byte; a negative timeout waits for ever.
  virtual ByteRead next(int timeoutMilliseconds) = 0;
};

/// How long the byte after an ESC may take to follow it: a lone ESC (the Esc
/// key) is known once this has passed. Every other part of a sequence is
/// waited for as long as it takes, since a terminal may send a sequence in
/// pieces far apart.
constexpr int kSequenceTimeoutMilliseconds = 50;

/// Turns the bytes that a terminal sends for each key into keys. A byte that
/// breaks off a sequence is kept and decoded as the start of the next key;
/// Enter (CR or LF) always does, so no sequence swallows it.
///
/// What a terminal sends that no key is, it ignores whole: CSI sequences (ESC [
/// or the C1 control CSI), SS3 sequences, mouse reports of the X10 form and of
/// its UTF-8 form (mode 1005), and control strings (OSC, DCS, APC, PM, SOS) up
/// to their terminator: ST (ESC \ or the C1 control ST), BEL for an OSC, or
/// CAN or SUB, which cancel one. The C1 controls come as U+0080 to U+009F from
/// a UTF-8 terminal, and as the bytes 0x80 to 0x9F from an 8-bit set that has
/// no characters there. Of the keys that come as sequences it knows Enter (the
/// keypad's SS3 M, kitty's CSI 13 u and xterm's CSI 27;m;13 ~, any modifiers)
/// and Backspace (CSI 127 u, CSI 27;m;127 ~). A UTF-8 character of no columns
/// of its own (a combining mark) is a character key of 0 columns, which joins
/// the one before it.
class TerminalKeyDecoder {
 public:
  /// `typed`: for a terminal that sends one byte per character, which bytes
  /// from 0x80 up are characters; null for one that sends UTF-8 sequences.
  constexpr explicit TerminalKeyDecoder(const TypedCharacters* typed = nullptr) : typed_(typed) {}

  /// Waits for the next key. A wait that the break key interrupts gives an
  /// ignored key, and a sequence begun before it goes on at the next call.
  Key next(ByteSource& source);

  /// Whether the next byte begins a key of its own: no sequence is partly read
  /// and no byte is kept.
  bool betweenKeys() const { return state_ == State::ground && !hasKept_; }

 private:
  /// Where in a key the decoder stands.
  enum class State : std::uint8_t {
    ground,               ///< between keys
    escape,               ///< after an ESC
    controlSequence,      ///< in a CSI sequence
    singleShift,          ///< after SS3: one byte follows
    mouseReport,          ///< in the three fields of a mouse report
    controlString,        ///< in a control string
    controlStringEscape,  ///< after an ESC in a control string
    controlStringC1Lead,  ///< after the byte 0xC2 in a control string from a UTF-8 terminal
    utf8Character,        ///< in the continuation bytes of a UTF-8 character
  };

  /// The most parameter bytes of a CSI sequence that are kept to tell its key.
  static constexpr int kParameterCapacity = 24;

  /// The kept byte, if any, else the source's next.
  ByteRead take(ByteSource& source, int timeoutMilliseconds);
  /// Decodes one byte where the decoder stands: true, with `key` set, when the
  /// byte ends a key; false while the key goes on.
  bool step(unsigned char byte, Key& key);
  /// A byte between keys.
  bool stepGround(unsigned char byte, Key& key);
  /// The byte after an ESC.
  bool stepEscape(unsigned char byte, Key& key);
  /// A byte of a CSI sequence.
  bool stepControlSequence(unsigned char byte, Key& key);
  /// A byte of a mouse report.
  bool stepMouseReport(unsigned char byte, Key& key);
  /// A byte of a control string.
  bool stepControlString(unsigned char byte, Key& key);
  /// A continuation byte of a UTF-8 character.
  bool stepUtf8(unsigned char byte, Key& key);
  /// Begins what the C1 control `control` (0x80 to 0x9F) opens; true, with an
  /// ignored key, for one that opens nothing.
  bool beginC1(unsigned char control, Key& key);
  /// Begins a CSI sequence.
  void beginControlSequence();
  /// Begins a control string; `bellEnds` for an OSC, which BEL may end too.
  void beginControlString(bool bellEnds);
  /// The key of the CSI sequence just ended by `final`: Enter or Backspace, else ignored.
  Key controlSequenceKey(unsigned char final) const;
  /// Ends the key being decoded with `byte` kept for the next one: an ignored key.
  bool breakOff(unsigned char byte, Key& key);
  /// Ends the key being decoded with `ended`, back between keys.
  bool finish(const Key& ended, Key& key);

  const TypedCharacters* typed_;  ///< the 8-bit set's characters; null for UTF-8
  State state_ = State::ground;   ///< where in a key the decoder stands
  bool ended_ = false;            ///< the keyboard has ended: every later key is the end too
  bool hasKept_ = false;          ///< `kept_` holds a byte to decode next
  unsigned char kept_ = 0;        ///< a byte that broke off the previous key
  /// The key being decoded follows an ESC: a character that it gives is Alt
  /// with that character, and ignored.
  bool afterAlt_ = false;
  bool altCharacter_ = false;     ///< the UTF-8 character being decoded is typed with Alt
  bool firstOfSequence_ = false;  ///< the CSI sequence has had no byte after its introducer
  /// CSI parameter bytes kept; past the capacity, `kParameterCapacity + 1`.
  std::uint8_t parameterLength_ = 0;
  unsigned char parameters_[kParameterCapacity] = {};  ///< the CSI parameter bytes kept
  bool bellEnds_ = false;                              ///< BEL ends the control string (an OSC)
  std::uint8_t mouseFieldsLeft_ = 0;                   ///< fields of the mouse report still to come
  bool mouseFieldLead_ = false;         ///< the field so far is a two-byte UTF-8 lead
  std::uint8_t continuationsLeft_ = 0;  ///< continuation bytes of the UTF-8 character to come
  unsigned char lowest_ = 0;            ///< the lowest that the next continuation byte may be
  unsigned char highest_ = 0;           ///< the highest that it may be
  char32_t codePoint_ = 0;              ///< the UTF-8 character's bits so far
  Key character_ = keyOf(KeyKind::character);  ///< the UTF-8 character's bytes so far
};
