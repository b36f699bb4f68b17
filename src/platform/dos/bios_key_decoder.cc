#include "platform/dos/bios_key_decoder.h"

#include "platform/control_bytes.h"

namespace {

/// The character byte of the enhanced keyboard's grey keys, with their scan code above it.
constexpr unsigned char kGreyKey = 0xE0;
/// The first byte that is a character rather than a control byte.
constexpr unsigned char kFirstCharacter = 0x20;

}  // namespace

Key keyFromBios(std::uint16_t word) {
  auto character = static_cast<unsigned char>(word & 0xFF);
  auto scanCode = static_cast<unsigned char>(word >> 8);
  if (character == 0 || (character == kGreyKey && scanCode != 0)) {
    return keyOf(KeyKind::ignored);
  }
  if (character == kCarriageReturn) {
    return keyOf(KeyKind::enter);
  }
  if (character == kBackspace) {
    return keyOf(KeyKind::backspace);
  }
  if (character < kFirstCharacter) {
    return keyOf(KeyKind::ignored);
  }
  return {KeyKind::character, 1, {character, 0, 0, 0}};
}
