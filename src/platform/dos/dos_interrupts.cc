#include "platform/dos/dos_interrupts.h"

#include <iterator>

#include "platform/dos/real_mode_calls.h"
#include "platform/process.h"

extern "C" {
volatile std::uint8_t dosBreakMarked;
volatile std::uint8_t dosCriticalErrorSeen;
volatile std::uint8_t dosCriticalError;
std::uint16_t dosFoundVectors[3][2];

void dosBreakKeyHandler();
void dosRequestBreakHandler();
void dosCriticalErrorHandler();
[[noreturn]] void dosEndOnRequestBreak();
}

namespace {

/// One vector that the program takes over; what it held before is in `dosFoundVectors`.
struct TakenVector {
  std::uint8_t number;  ///< the interrupt
  void (*handler)();    ///< the program's handler, in its segment
};

/// In the order of `dosFoundVectors`.
constexpr TakenVector kTaken[] = {
    {0x1B, dosBreakKeyHandler},
    {0x23, dosRequestBreakHandler},
    {0x24, dosCriticalErrorHandler},
};

bool takenOver = false;

/// The program's code segment, which is every segment of a .COM.
std::uint16_t ownSegment() {
  std::uint16_t segment = 0;
  asm("mov %%cs, %0" : "=r"(segment));
  return segment;
}

/// Sets a vector through DOS (function 25h), with DS for its segment.
void setVector(std::uint8_t number, std::uint16_t segment, std::uint16_t offset) {
  auto ax = static_cast<std::uint16_t>(0x2500 | number);
  asm volatile("push %%ds\n\tmov %[segment], %%ds\n\tint $0x21\n\tpop %%ds"
               : "+a"(ax)
               : "d"(offset), [segment] "r"(segment)
               : "memory");
}

}  // namespace

void takeOverInterrupts() {
  if (takenOver) {
    return;
  }
  for (std::size_t i = 0; i < std::size(kTaken); ++i) {
    // Function 35h: the vector in ES:BX.
    auto ax = static_cast<std::uint16_t>(0x3500 | kTaken[i].number);
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    asm volatile("push %%es\n\tint $0x21\n\tmov %%es, %[segment]\n\tpop %%es"
                 : "+a"(ax), "=b"(offset), [segment] "=r"(segment)
                 :
                 : "memory");
    dosFoundVectors[i][0] = offset;
    dosFoundVectors[i][1] = segment;
  }
  takenOver = true;
  for (const TakenVector& vector : kTaken) {
    setVector(vector.number, ownSegment(), offsetOf(reinterpret_cast<const void*>(vector.handler)));
  }
}

void giveBackInterrupts() {
  if (!takenOver) {
    return;
  }
  takenOver = false;
  for (std::size_t i = 0; i < std::size(kTaken); ++i) {
    setVector(kTaken[i].number, dosFoundVectors[i][1], dosFoundVectors[i][0]);
  }
}

void endDosProcess(std::uint8_t code) {
  giveBackInterrupts();
  Registers registers = {static_cast<std::uint16_t>(0x4C00 | code), 0, 0, 0};
  callInterrupt<0x21>(registers);
  __builtin_unreachable();
}

/// Called by the int 23h handler, on the stack of the request that DOS broke off.
void dosEndOnRequestBreak() {
  endDosProcess(kBreakExitCode);
}
