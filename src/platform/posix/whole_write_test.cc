#include "platform/posix/whole_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "support/child_process.h"

namespace {

// In a child, whose standard output is a pipe of the test's, set not to wait: far more than
// the pipe holds goes out whole, the full pipe waited on rather than the rest dropped.
TEST(WriteFully, WaitsWhileANonBlockingPipeIsFullAndLosesNothing) {
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>('a' + i % 23);
  }
  ChildProcess child(ChildOptions{}, [&] {
    if (fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK) != 0) {
      return 1;
    }
    writeFully(1, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return 0;
  });
  ASSERT_TRUE(child.waitForEnd());
  EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 0);
  EXPECT_EQ(child.output().size(), bytes.size());
  EXPECT_TRUE(child.output() == bytes);
}

}  // namespace
