#include "platform/posix/library_signals.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

// The C library keeps the two real-time signals below SIGRTMIN (32 and 33 on
// Linux) for its threads, and its sigaction refuses them; their default
// action still ends the process. This program has one thread and asks for
// nothing that uses them (no cancelling of threads, no change of its user
// id), so it takes them over through the system call itself. The kernel's
// form of an action differs between architectures; the one that the library
// made for another ending signal holds all that is needed (the handler,
// flags, mask, and the restorer, the code that returns from a handler) and
// is used as it is. The handler comes first in that form on every
// architecture but MIPS, where the look at it fails and the two keep their
// default.

#if defined(__linux__) && defined(SYS_rt_sigaction)

namespace {

/// Room for the kernel's form of an action, whatever the architecture.
struct KernelSignalAction {
  alignas(16) unsigned char bytes[64];
};

/// The kernel's set of signals: 64 of them, a bit each.
constexpr long kKernelSignalSetBytes = 64 / 8;

/// The first signal that the library keeps for itself.
constexpr int kFirstLibrarySignal = 32;

long kernelSignalAction(int number, const KernelSignalAction* action,
                        KernelSignalAction* previous) {
  return syscall(SYS_rt_sigaction, number, action, previous, kKernelSignalSetBytes);
}

/// The handler at the start of the kernel's form of an action.
void (*handlerOf(const KernelSignalAction& action))(int) {
  void (*handler)(int) = nullptr;
  std::memcpy(&handler, action.bytes, sizeof handler);
  return handler;
}

}  // namespace

void takeOverLibrarySignals(void (*handler)(int), std::span<const int> takenOver) {
  KernelSignalAction model{};
  bool found = false;
  for (int number : takenOver) {
    if (kernelSignalAction(number, nullptr, &model) == 0 && handlerOf(model) == handler) {
      found = true;
      break;
    }
  }
  if (!found) {
    return;
  }
  for (int number = kFirstLibrarySignal; number < SIGRTMIN; ++number) {
    KernelSignalAction previous{};
    if (kernelSignalAction(number, &model, &previous) == 0 && handlerOf(previous) == SIG_IGN) {
      kernelSignalAction(number, &previous, nullptr);
    }
  }
}

#else

void takeOverLibrarySignals(void (* /*handler*/)(int), std::span<const int> /*takenOver*/) {}

#endif
