// The few functions of the C and C++ runtime that the compiler's code calls, for a program
// that has no library beneath it. The string functions work on the program's own segment.

#include <cstddef>

#include "platform/dos/dos_interrupts.h"

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t count) {
  void* start = destination;
  asm volatile("rep movsb" : "+D"(destination), "+S"(source), "+c"(count) : : "memory");
  return start;
}

void* memmove(void* destination, const void* source, std::size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  if (to <= from || to >= from + count) {
    return memcpy(destination, source, count);
  }
  // Overlapping with the source before it: from the last byte down.
  while (count > 0) {
    --count;
    to[count] = from[count];
  }
  return destination;
}

void* memset(void* destination, int value, std::size_t count) {
  void* start = destination;
  asm volatile("rep stosb" : "+D"(destination), "+c"(count) : "a"(value) : "memory");
  return start;
}

int memcmp(const void* first, const void* second, std::size_t count) {
  const auto* a = static_cast<const unsigned char*>(first);
  const auto* b = static_cast<const unsigned char*>(second);
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) {
      return a[i] < b[i] ? -1 : 1;
    }
  }
  return 0;
}

std::size_t strlen(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') {
    ++length;
  }
  return length;
}

/// The exit code of a run that cannot go on, as C's abort gives it.
[[noreturn]] void abort() {
  endDosProcess(3);
}

/// A pure virtual function called: never, in a program that calls none while constructing.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name that the compiler calls
[[noreturn]] void __cxa_pure_virtual() {
  abort();
}

/// The destructors of static objects, which a program that ends by DOS's exit never runs.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
int __cxa_atexit(void (* /*destructor*/)(void*), void* /*object*/, void* /*library*/) {
  return 0;
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
void* __dso_handle = nullptr;

}  // extern "C"

// The deleting destructors of classes with virtual destructors refer to these; nothing is ever
// allocated, so nothing is ever deleted.
void operator delete(void* /*object*/) noexcept {}
void operator delete(void* /*object*/, std::size_t /*size*/) noexcept {}
