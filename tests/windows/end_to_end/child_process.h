#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

/// How long one step of a test may take (the report shown, the reaction to a key, the end)
/// before the program counts as hung. Wine on a loaded one-CPU machine needs some of it.
inline constexpr std::chrono::milliseconds kStepTimeout{15000};

/// How a child is started.
struct ChildOptions {
  std::vector<std::string> command;  ///< the program and its arguments, found on PATH
  std::string directory;             ///< its current directory
  bool pseudoTerminal = false;       ///< standard input and output on a terminal of the test's own
  unsigned short columns = 80;       ///< the terminal's width
  unsigned short rows = 25;          ///< the terminal's height
};

/// A child process in a session of its own, with its output collected while the test waits
/// on it: standard input and output to pipes and no controlling terminal at all, or both on
/// a pseudo-terminal that is its controlling terminal. Standard error goes to a pipe always.
class ChildProcess {
 public:
  explicit ChildProcess(const ChildOptions& options);
  /// Kills what is left of the child's session and releases every descriptor.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// Writes to standard input, or types the bytes on the terminal.
  void writeInput(std::string_view bytes) const;
  /// Closes the standard input pipe: the child sees the end of its input.
  void closeInput();

  /// Collects output until `condition` holds; false when the child ended or the time ran out
  /// first (the condition is looked at once more then).
  bool waitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kStepTimeout);
  /// Waits for the end and gives the exit code, with all output collected; -1 when the child
  /// did not end in time (it is then killed) or was killed by a signal.
  int waitForExit(std::chrono::milliseconds timeout = kStepTimeout);

  /// On a pseudo-terminal: whether whoever reads it takes single keys (canonical mode off),
  /// as wine's console does only while the program waits for a key.
  bool terminalTakesKeys() const;

  /// Standard output, or all that the terminal received.
  const std::string& output() const { return output_; }
  /// Standard error.
  const std::string& errorOutput() const { return error_; }

 private:
  /// Reads what the outputs hold, waiting up to `milliseconds` for the first of it.
  void readOutputs(int milliseconds);
  /// Reaps the child if it has ended; true once it has.
  bool ended();

  pid_t child_ = -1;
  bool terminal_ = false;       ///< on a pseudo-terminal
  int input_ = -1;              ///< standard input pipe, or the terminal's master side
  int output_descriptor_ = -1;  ///< standard output pipe, or the terminal's master side
  int error_descriptor_ = -1;   ///< standard error pipe
  bool reaped_ = false;
  int status_ = 0;
  std::string output_;
  std::string error_;
};
