#include "platform/posix/breakable_waits.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/posix/signals.h"
#include "support/child_process.h"

namespace {

/// Whether the descriptor is set not to wait.
bool isNonBlocking(int descriptor) {
  return (fcntl(descriptor, F_GETFL) & O_NONBLOCK) != 0;
}

// In a child, which takes the signals over for good. Its exit code is 0, or the number of the
// check that failed; a write that waits hangs it, and the test fails on that.
TEST(WriteUnlessBreak, OnceABreakIsMarkedAFullPipeTakesNothingAndKeepsItsFlags) {
  ChildProcess child(ChildOptions{}, [] {
    takeOverSignals(false);
    int full[2];
    int roomy[2];
    if (pipe(full) != 0 || pipe(roomy) != 0) {
      return 1;
    }
    // Filled without waiting, then set to wait again, as a pipe that nobody reads.
    fcntl(full[1], F_SETFL, O_NONBLOCK);
    const unsigned char block[4096] = {};
    while (write(full[1], block, sizeof block) > 0) {
    }
    fcntl(full[1], F_SETFL, 0);
    raise(SIGINT);
    const unsigned char byte = 'x';
    if (writeUnlessBreak(full[1], &byte, 1) != -1 || errno != EAGAIN) {
      return 2;
    }
    if (isNonBlocking(full[1])) {
      return 3;
    }
    // What goes at once still goes.
    if (writeUnlessBreak(roomy[1], &byte, 1) != 1 || isNonBlocking(roomy[1])) {
      return 4;
    }
    return 0;
  });
  ASSERT_TRUE(child.waitForEnd()) << "the write waited";
  EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 0)
      << "status " << child.status();
}

}  // namespace
