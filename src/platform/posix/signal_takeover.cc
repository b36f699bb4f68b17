/*
 * Installs the new action first, then puts the old one back if that was to ignore the signal.
 */
#include "platform/posix/signal_takeover.h"

void takeOverUnlessIgnored(int number, const struct sigaction& handling) {
  struct sigaction previous {};
  if (sigaction(number, &handling, &previous) != 0) {
    return;
  }
  // `sa_handler` holds the old action only when SA_SIGINFO is not set.
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) {
    sigaction(number, &previous, nullptr);
  }
}
