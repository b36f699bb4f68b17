#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <termios.h>

// A child process of a test, on a pseudo-terminal of its own or without any terminal, with its
// standard descriptors as the test wants them; the test holds the other ends, collects all that
// the child writes to them while it waits, and ends the child if it is still there at the end.

/// How long a child may take for one step of a test (a line shown, its reaction to a key, its
/// end) before it counts as hung; a hung child is killed and the test fails.
inline constexpr std::chrono::milliseconds kStepTimeout{5000};

/// What one of the child's standard descriptors is.
enum class StandardStream : std::uint8_t {
  pipe,               ///< a pipe whose other end the test holds
  terminal,           ///< the child's pseudo-terminal
  nullDevice,         ///< /dev/null
  closed,             ///< no descriptor at all
  pipeWithoutReader,  ///< output to a pipe whose reading end is closed before the child starts
  /// Output to a pipe that is full before the child starts and that the test holds open but never
  /// reads: the child's first write to it waits for ever.
  pipeNotRead,
};

/// How a child starts.
struct ChildOptions {
  /// A pseudo-terminal of its own as its controlling terminal, in the cooked modes in which a
  /// login leaves it; the test holds its master side, and the terminal itself to look at its
  /// modes from outside.
  bool onTerminal = false;
  unsigned short columns = 80;   ///< the window width that the terminal reports
  unsigned short rows = 25;      ///< the window height that the terminal reports
  tcflag_t extraInputModes = 0;  ///< input flags set on top of the cooked modes, such as ISTRIP
  StandardStream input = StandardStream::pipe;        ///< descriptor 0
  StandardStream output = StandardStream::pipe;       ///< descriptor 1
  StandardStream errorOutput = StandardStream::pipe;  ///< descriptor 2
};

/// A forked child and the test's ends of its terminal and pipes.
class ChildProcess {
 public:
  /// Forks. The child starts afresh, whatever the test runner was started with: every signal
  /// with its default handling and none blocked, no core files (RLIMIT_CORE 0), in a session of
  /// its own, with the pseudo-terminal as its controlling terminal when there is one, its
  /// standard descriptors as `options` say and every other descriptor closed when it executes a
  /// program. Then it runs `body` and ends with its result as exit code.
  ChildProcess(const ChildOptions& options, const std::function<int()>& body);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  /// Kills the child's process group if the child is still there, and closes every descriptor.
  ~ChildProcess();

  /// The child's process id.
  pid_t pid() const { return pid_; }

  /// Types keys: the bytes go to the terminal as if typed.
  void type(std::string_view keys) const;
  /// Writes bytes to the standard input pipe.
  void writeInput(std::string_view bytes) const;
  /// Closes the standard input pipe: the child sees the end of its input.
  void closeInput();
  /// Closes the test's reading end of the standard output pipe: the child's later writes
  /// there fail.
  void closeOutput();
  /// Stops reading the standard output pipe, and fills it, holding it open: the child's next
  /// write there waits for ever, as to a reader that has stopped reading.
  void stopReadingOutput();
  /// Stops reading the master side, holding it open, as a terminal emulator that hangs does.
  /// Keys can still be typed.
  void stopReadingTerminal();
  /// Writes to the terminal all that it takes at once, for the reader of the master side: once
  /// that has stopped reading, the child's next write to the terminal waits. The terminal may
  /// make some room again as it hands the bytes on to the master side.
  void fillTerminal() const;
  /// Closes the test's master side, as a terminal emulator does when its window is closed: the
  /// kernel hangs the terminal up, though the test still holds the terminal itself open. The
  /// child's later output is lost, and no more keys can be typed.
  void closeMaster();

  /// All that the terminal received so far.
  const std::string& terminalOutput() const { return terminalOutput_; }
  /// All that came through the standard output pipe so far.
  const std::string& output() const { return output_; }
  /// All that came through the standard error pipe so far.
  const std::string& errorOutput() const { return errorOutput_; }
  /// Collects what comes through `descriptor`, the test's reading end of a pipe of its own,
  /// into `sink` from now on; the child process closes it.
  void collect(int descriptor, std::string* sink);

  /// Collects the child's outputs until `condition` holds, the child has ended (then the outputs
  /// are read to their ends) or the time is up; gives what `condition` says then.
  bool waitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = kStepTimeout);
  /// Waits for the child to end, and kills it when it has not ended in time; true when it ended
  /// by itself.
  bool waitForEnd(std::chrono::milliseconds timeout = kStepTimeout);
  /// Kills the child's process group at once, and reaps the child.
  void kill();
  /// True once the child has been seen to end, by itself or killed.
  bool ended() const { return ended_; }
  /// The child's wait status, once it has ended.
  int status() const { return status_; }
  /// Whether the child was killed by the test, because its time was up or the test ended.
  bool killedByTest() const { return killedByTest_; }
  /// The user and system time that the child and its reaped children used, once it has ended.
  std::chrono::microseconds processorTime() const { return processorTime_; }

  /// The terminal itself, held by the test; -1 without one, and once the child has ended.
  int terminal() const { return terminal_; }
  /// The terminal's device number; 0 without one.
  dev_t terminalDevice() const { return terminalDevice_; }
  /// The terminal's modes as they were set before the start.
  const termios& modesBefore() const { return modesBefore_; }
  /// The terminal's modes now; only while the child is there.
  termios modesNow() const;
  /// The terminal's modes right after the child ended.
  const termios& modesAfter() const { return modesAfter_; }
  /// The test's writing end of the standard input pipe; -1 when there is none.
  int input() const { return input_; }

 private:
  /// Reaps the child if it has ended; true when it has.
  bool reap(bool block);
  /// What follows the end: the terminal's modes noted, its last descriptor closed, the
  /// outputs read to their ends.
  void finish();
  /// Reads whatever is there; waits up to that long for some of it.
  void readAvailable(int waitMilliseconds);

  struct Collected {
    int descriptor;     ///< the reading end, or -1 once at its end
    std::string* sink;  ///< where its bytes go
  };

  pid_t pid_ = -1;
  bool ended_ = false;
  bool killedByTest_ = false;
  int status_ = 0;
  std::chrono::microseconds processorTime_{0};
  int master_ = -1;
  int terminal_ = -1;
  dev_t terminalDevice_ = 0;
  int input_ = -1;
  termios modesBefore_ = {};
  termios modesAfter_ = {};
  std::vector<Collected> collected_;
  std::vector<int> heldOpen_;  ///< reading ends of pipes that nobody reads, closed at the end
  std::string terminalOutput_;
  std::string output_;
  std::string errorOutput_;
};

/// Whether a wait status is an exit with that code; says how it ended otherwise.
std::string describeStatus(int status);
