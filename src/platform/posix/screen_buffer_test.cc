#include "platform/posix/screen_buffer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "support/child_process.h"

namespace {

void gather(const std::string& bytes) {
  gatherScreenOutput(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// In a child, whose standard output is a pipe of the test's. A piece larger than the buffer
// goes out whole, after what waited before it and before what comes after it.
TEST(ScreenBuffer, KeepsTheOrderOfPiecesLargerAndSmallerThanItself) {
  const std::string large(20000, 'L');
  std::string middle(8000, 'm');
  middle.back() = '|';
  ChildProcess child(ChildOptions{}, [&] {
    gather("abc");
    gather(middle);  // does not fit beside "abc": written out first
    gather(large);
    gather("xyz");
    flushScreenOutput();
    flushScreenOutput();  // nothing more waits
    return 0;
  });
  ASSERT_TRUE(child.waitForEnd());
  EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 0);
  EXPECT_EQ(child.output(), "abc" + middle + large + "xyz");
}

}  // namespace
