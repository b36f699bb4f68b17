#pragma once

#include <cstdint>

// The BIOS's and DOS's services, called by software interrupt from the program's 16-bit code,
// and the memory outside the program's segment. Every address of the program's own is below
// 64 KB, so the low 16 bits of a pointer are its offset in the segment.

/// The registers that a service takes and gives back.
struct Registers {
  std::uint16_t ax;  ///< the function in AH, and the result
  std::uint16_t bx;  ///< a handle, a page, a colour
  std::uint16_t cx;  ///< a count, a corner
  std::uint16_t dx;  ///< an offset in the program's segment, a corner
};

/// Calls software interrupt `Number` with `registers`, which it updates; true when the
/// service set the carry flag (DOS's failure).
template <int Number>
inline bool callInterrupt(Registers& registers) {
  bool carry = false;
  // BP saved by hand: some BIOSes lose it in their scroll functions.
  asm volatile("push %%bp\n\tint $%c[number]\n\tpop %%bp"
               : "=@ccc"(carry), "+a"(registers.ax), "+b"(registers.bx), "+c"(registers.cx),
                 "+d"(registers.dx)
               : [number] "i"(Number)
               : "si", "di", "memory");
  return carry;
}

/// Whether software interrupt `Number` with AH `function` says that it has nothing (the zero
/// flag), as the keyboard's look-ahead does.
template <int Number>
inline bool interruptSetsZero(std::uint16_t function) {
  bool zero = false;
  std::uint16_t ax = function;
  asm volatile("int $%c[number]" : "=@ccz"(zero), "+a"(ax) : [number] "i"(Number) : "memory");
  return zero;
}

/// The offset of one of the program's objects in its segment.
inline std::uint16_t offsetOf(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

/// A byte of memory in the segment that FS holds.
using FarByte = volatile std::uint8_t __attribute__((address_space(257)));

/// Points FS at `segment`, for `farByte`.
inline void reachSegment(std::uint16_t segment) {
  asm volatile("mov %0, %%fs" : : "r"(segment) : "memory");
}

/// The byte at `offset` in the segment that `reachSegment` chose.
inline FarByte& farByte(std::uint16_t offset) {
  // Memory outside the program is reached by its offset alone.
  return *reinterpret_cast<FarByte*>(  // NOLINT(performance-no-int-to-ptr)
      static_cast<std::uintptr_t>(offset));
}

/// The 16-bit word at `offset` in that segment, low byte first.
inline std::uint16_t farWord(std::uint16_t offset) {
  return static_cast<std::uint16_t>(farByte(offset) | (farByte(offset + 1) << 8));
}

/// The segment of the BIOS's data: the display's mode and size, the cursor, the keyboard.
constexpr std::uint16_t kBiosDataSegment = 0x0040;
