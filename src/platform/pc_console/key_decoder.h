#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/pc_console/character_set.h"

/// What one wait for a keyboard byte gave.
enum class ByteReadKind : std::uint8_t {
  byte,         ///< a byte arrived
  timedOut,     ///< none came within the time given
  interrupted,  ///< the break key interrupted the wait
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

/// How long the rest of a key's escape sequence or multi-byte character may
/// take to follow its first byte; a lone ESC is known once it has passed.
constexpr int kSequenceTimeoutMilliseconds = 50;

/// Turns the bytes that a terminal sends for each key into keys. A byte that
/// breaks off a sequence is kept and decoded as the start of the next key.
/// What a terminal sends that no key is (mouse reports, replies to queries)
/// is ignored whole; a UTF-8 character of no columns of its own (a combining
/// mark) is a character key of 0 columns, which joins the one before it.
class KeyDecoder {
 public:
  /// `typed`: for a terminal that sends one byte per character, which bytes
  /// from 0x80 up are characters; null for one that sends UTF-8 sequences.
  constexpr explicit KeyDecoder(const TypedCharacters* typed = nullptr) : typed_(typed) {}

  /// Waits for the next key.
  Key next(ByteSource& source);

 private:
  /// The kept byte, if any, else the source's next.
  ByteRead take(ByteSource& source, int timeoutMilliseconds);
  /// Puts back a byte that does not belong to the key being decoded.
  void keep(unsigned char byte);
  /// Swallows the rest of an escape sequence whose ESC has been read.
  Key skipEscapeSequence(ByteSource& source);
  /// Swallows the three bytes of a mouse report after its ESC [ M.
  Key skipMouseReport(ByteSource& source);
  /// Swallows a control string (OSC, DCS, APC, PM, SOS) after its ESC and
  /// letter, up to its terminator: ESC \, or BEL too when `bellEnds`.
  Key skipControlString(ByteSource& source, bool bellEnds);
  /// Reads the continuation bytes of a UTF-8 character that begins with `lead`.
  Key decodeUtf8(ByteSource& source, unsigned char lead);

  const TypedCharacters* typed_;  ///< the 8-bit set's characters; null for UTF-8
  bool ended_ = false;            ///< the keyboard has ended: every later key is the end too
  bool hasKept_ = false;          ///< `kept_` holds a byte to decode next
  unsigned char kept_ = 0;        ///< a byte that broke off the previous key
};
