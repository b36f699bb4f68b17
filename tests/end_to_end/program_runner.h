#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <termios.h>

/// How long the program may take for one step of a test (its report, its reaction to a key,
/// its end) before it counts as hung; a hung program is killed and the test fails.
inline constexpr std::chrono::milliseconds kStepTimeout{5000};

/// How a run of the program ended.
struct ProgramEnd {
  bool ended = false;    ///< false: still running when its time was up, so it was killed
  bool exited = false;   ///< it called exit, with exit_code
  int exit_code = -1;    ///< the exit code when exited
  int signal = 0;        ///< the signal that killed it when it did not exit
  bool stopped = false;  ///< it was suspended by a signal (then killed by the harness)
  /// The user and system time that it used, as found when it was reaped: also when the harness
  /// killed it, so that a program that spun until then shows it.
  std::chrono::microseconds processor_time{0};

  /// "exit code 2", "killed by signal 15", "stopped by signal 20" or "did not end".
  std::string describe() const;
};

/// The environment of a run: of it, only the locale matters to the program, for the character
/// set in which it shows its texts on the terminal.
struct ProgramEnvironment {
  std::string lang = "C.UTF-8";    ///< the value of LANG; empty leaves LANG unset
  std::vector<std::string> extra;  ///< further NAME=VALUE entries; PATH is always passed on
};

/// What the program's standard input is in a run without a terminal.
enum class StandardInput {
  kPipe,        ///< a pipe that the test writes to and closes
  kNullDevice,  ///< /dev/null
  kClosed,      ///< no descriptor 0 at all
};

/// The settings of a run without a terminal.
struct PipeOptions {
  StandardInput standard_input = StandardInput::kPipe;  ///< what descriptor 0 is
  ProgramEnvironment environment;                       ///< LANG and the like
  int open_file_limit = 0;  ///< the program's RLIMIT_NOFILE; 0 keeps the harness's own
};

/// The settings of a run on a pseudo-terminal.
struct TerminalOptions {
  unsigned short columns = 80;  ///< the window width the terminal reports
  unsigned short rows = 25;     ///< the window height the terminal reports
  /// Standard output to a pipe instead of the terminal, to tell the screen (the controlling
  /// terminal) apart from standard output.
  bool standard_output_to_pipe = false;
  /// The program in a foreground process group of its own below a session leader, as an
  /// interactive shell runs it. Only then can the terminal's stop key suspend it: the kernel
  /// drops terminal stop signals for a process group without such a parent.
  bool job_control = false;
  /// SIGHUP ignored from the start, as under nohup; an ignored signal stays ignored through
  /// exec. A hang-up of the terminal then only makes its reads fail.
  bool ignore_hang_up = false;
  ProgramEnvironment environment;  ///< LANG and the like
};

/// One running program whose output is collected while the test waits on it. Shared by the
/// runs with and without a terminal.
class ProgramSession {
 public:
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;
  /// Kills the program if it is still running, and releases every descriptor.
  virtual ~ProgramSession();

  /// Waits until the bytes appear in the screen output at or after position from; false when
  /// they have not appeared in time or the program ended without them.
  bool waitForScreen(std::string_view bytes, std::size_t from = 0,
                     std::chrono::milliseconds timeout = kStepTimeout);
  /// Goes on collecting the program's outputs for that long, or until it ends.
  void idle(std::chrono::milliseconds duration);
  /// Waits for the program to end; kills it when it has not ended in time.
  const ProgramEnd& waitForEnd(std::chrono::milliseconds timeout = kStepTimeout);
  /// True while the program has not been seen to end.
  bool running();
  /// Sends a signal to the program itself.
  void sendSignal(int signal_number) const;

  /// Everything the program showed so far: its standard output without a terminal, or all
  /// that the terminal received with one.
  const std::string& screen() const { return screen_; }
  /// Standard output when it is a pipe of its own (always without a terminal).
  const std::string& output() const { return output_; }
  /// Standard error without a terminal.
  const std::string& errorOutput() const { return error_output_; }

 protected:
  ProgramSession() = default;

  /// Forks; the child runs child_setup (which must only prepare descriptors and signals and then
  /// return true, or false to stop with an error), changes to directory and executes the
  /// program.
  void start(const std::string& directory, const ProgramEnvironment& environment,
             int open_file_limit, const std::function<bool()>& child_setup, bool job_control);
  /// Reads the program's outputs until condition holds, the program ends or the time is up.
  bool pump(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
  /// Called once when the program has ended, before the outputs are drained.
  virtual void onEnd() {}
  /// Adds a descriptor whose bytes go to sink; the session closes it.
  void collect(int descriptor, std::string* sink);
  /// Reads what a collected descriptor holds now, then closes it and collects no more from it.
  void closeCollected(int descriptor);
  /// The screen's byte sink, for subclasses that read it from elsewhere.
  std::string* screenSink() { return &screen_; }
  /// The standard output's byte sink.
  std::string* outputSink() { return &output_; }
  /// The standard error's byte sink.
  std::string* errorSink() { return &error_output_; }

 private:
  /// Reaps the program if it ended; true when it has.
  bool checkEnded(bool block);
  /// Reads whatever is there; with a wait, waits up to that long for some of it.
  void readAvailable(int wait_milliseconds);
  /// Reads every collected descriptor to its end (EOF or EIO), within the time left.
  void drain(std::chrono::steady_clock::time_point deadline);
  /// Kills what is left of the program and reaps it.
  void kill();

  struct Stream {
    int descriptor;     ///< read end, or -1 once at its end
    std::string* sink;  ///< where its bytes go
  };

  pid_t child_ = -1;      ///< the forked process: the program, or its session leader
  pid_t program_ = -1;    ///< the program itself
  int status_pipe_ = -1;  ///< with job control: the leader reports the program's status
  bool reaped_ = false;   ///< child_ has been waited for
  ProgramEnd end_;        ///< how it ended, once reaped_
  std::vector<Stream> streams_;
  std::string screen_;
  std::string output_;
  std::string error_output_;
};

/// The program without a terminal: no controlling terminal at all (its own session), standard
/// input as chosen, standard output and error to pipes.
class PipeSession : public ProgramSession {
 public:
  PipeSession(const std::string& directory, const PipeOptions& options = {});
  ~PipeSession() override;

  /// Writes bytes to the standard input pipe.
  void writeInput(std::string_view bytes) const;
  /// Closes the standard input pipe: the program sees the end of its input.
  void closeInput();

 private:
  int input_ = -1;  ///< write end of the standard input pipe
};

/// What a run without a terminal left.
struct PipeRun {
  ProgramEnd end;            ///< how it ended
  std::string output;        ///< all of standard output
  std::string error_output;  ///< all of standard error
};

/// Runs the program without a terminal with input as its standard input, to its end.
PipeRun runWithoutTerminal(const std::string& directory, std::string_view input = "",
                           const PipeOptions& options = {});

/// The program on a pseudo-terminal of the test's own, which is its controlling terminal.
/// The test holds the master side and a descriptor of the terminal itself, to look at the
/// terminal's modes before, during and after the run.
class TerminalSession : public ProgramSession {
 public:
  TerminalSession(const std::string& directory, const TerminalOptions& options = {});
  ~TerminalSession() override;

  /// Types keys: the bytes go to the terminal as if typed.
  void type(std::string_view keys);
  /// Waits until the program has switched the terminal to reading single keys (canonical mode
  /// off), as it does for its final wait; false if it has not in time.
  bool waitForKeyMode(std::chrono::milliseconds timeout = kStepTimeout);
  /// The terminal's modes now; only while the program runs.
  termios modesNow() const;
  /// The terminal's modes as the test set them before the program started.
  const termios& modesBefore() const { return modes_before_; }
  /// The terminal's modes right after the program ended.
  const termios& modesAfter() const { return modes_after_; }
  /// Closes the test's master side, as a terminal emulator does when its window is closed: the
  /// kernel hangs the terminal up, although the test still holds the terminal itself open.
  /// The program's later output is lost, and no more keys can be typed.
  void closeMaster();

 private:
  void onEnd() override;

  int master_ = -1;            ///< the test's side of the terminal
  int terminal_ = -1;          ///< the terminal itself, opened without becoming ours
  termios modes_before_ = {};  ///< as set before the start
  termios modes_after_ = {};   ///< as found at the end
};

/// The bytes by which the program clears the terminal.
inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
