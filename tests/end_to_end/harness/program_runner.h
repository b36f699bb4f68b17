#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include "support/child_process.h"

/// How a run of the program ended.
struct ProgramEnd {
  bool ended = false;   ///< false: still there when its time was up, so it was killed
  bool exited = false;  ///< it called exit, with exitCode
  int exitCode = -1;    ///< the exit code when exited
  int signal = 0;       ///< the signal that killed it when it did not exit
  /// With job control: the signal that had stopped it when its time was up; 0 when it was not
  /// stopped then.
  int stopSignal = 0;
  /// The user and system time that it used, as found when it was reaped: also when the harness
  /// killed it, so that a program that spun until then shows it.
  std::chrono::microseconds processorTime{0};

  /// "exit code 2", "killed by signal 15 (Terminated)" or "did not end".
  std::string describe() const;
};

/// The environment of a run: of it, only the locale matters to the program, for the character
/// set in which it shows its texts on the terminal.
struct ProgramEnvironment {
  std::string lang = "C.UTF-8";    ///< the value of LANG; empty leaves LANG unset
  std::vector<std::string> extra;  ///< further NAME=VALUE entries; PATH is always passed on
};

/// What runs with and without a terminal can both set.
struct RunOptions {
  ProgramEnvironment environment;  ///< LANG and the like
  /// Resource limits of the program, such as {RLIMIT_FSIZE, 100}; RLIMIT_CORE is always 0.
  std::vector<std::pair<int, rlim_t>> limits;
  /// Runs in the child right before it becomes the program, with the program's directory as
  /// its current directory: a mount namespace of its own, the directory taken away. It returns
  /// false, with errno set, when it fails; the test then fails to start the program.
  std::function<bool()> childSetup;
};

/// The settings of a run without a terminal.
struct PipeOptions : RunOptions {
  StandardStream input = StandardStream::pipe;        ///< a pipe, /dev/null or closed
  StandardStream output = StandardStream::pipe;       ///< a pipe, closed or without reader
  StandardStream errorOutput = StandardStream::pipe;  ///< a pipe or closed
};

/// The settings of a run on a pseudo-terminal.
struct TerminalOptions : RunOptions {
  unsigned short columns = 80;   ///< the window width the terminal reports
  unsigned short rows = 25;      ///< the window height the terminal reports
  tcflag_t extraInputModes = 0;  ///< input flags set before the start, such as ISTRIP
  /// Standard input: the terminal, or closed (the program reads its keys from the terminal
  /// itself all the same).
  StandardStream input = StandardStream::terminal;
  /// Standard output: the terminal, or a pipe (to tell the screen, the controlling terminal,
  /// apart from standard output), closed or a pipe without reader.
  StandardStream output = StandardStream::terminal;
  /// The program in a foreground process group of its own below a session leader, as an
  /// interactive shell runs it. Only then can a stop signal suspend it: the kernel drops stop
  /// signals for a process group without such a parent. The leader reports each stop and
  /// continue, and leaves the stopped program to the test.
  bool jobControl = false;
  /// SIGHUP ignored from the start, as under nohup; an ignored signal stays ignored through
  /// exec. A hang-up of the terminal then only makes its reads fail.
  bool ignoreHangUp = false;
};

/// One running program whose output is collected while the test waits on it. Shared by the
/// runs with and without a terminal.
class ProgramSession {
 public:
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;
  /// Kills the program if it is still running, and releases every descriptor.
  virtual ~ProgramSession();

  /// Collects the program's outputs until `condition` holds, the program has ended (then its
  /// outputs are read to their ends) or the time is up; gives what `condition` says then.
  bool waitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = kStepTimeout);
  /// Waits until the bytes appear in the screen output at or after position from; false when
  /// they have not appeared in time or the program ended without them.
  bool waitForScreen(std::string_view bytes, std::size_t from = 0,
                     std::chrono::milliseconds timeout = kStepTimeout);
  /// Whether the program sleeps waiting for a key now: reading its terminal, or without one its
  /// standard input pipe. After the last line of its report, that is its final wait.
  bool waitsForKey() const;
  /// Waits until the program sleeps waiting for a key (see `waitsForKey`).
  bool waitForKeyWait(std::chrono::milliseconds timeout = kStepTimeout);
  /// Waits until the program sleeps opening the file of that name.
  bool waitForOpening(const std::string& name, std::chrono::milliseconds timeout = kStepTimeout);
  /// Waits until one of the program's descriptors refers to that path.
  bool waitForDescriptorOf(const std::string& path,
                           std::chrono::milliseconds timeout = kStepTimeout);
  /// The bytes that the program has read so far, from all its files; 0 when unknown.
  std::uint64_t bytesRead() const;
  /// Waits until the program has read at least that many bytes in all (see `bytesRead`).
  bool waitForBytesRead(std::uint64_t count, std::chrono::milliseconds timeout = kStepTimeout);
  /// Waits until a signal sent to the program has been taken: it is no longer pending (the
  /// program has ignored it, handled it or ended by it), or the program holds it back.
  bool waitForSignalTaken(int signalNumber, std::chrono::milliseconds timeout = kStepTimeout);
  /// With job control: waits until the leader reports the program stopped, and gives the signal
  /// that stopped it; 0 when it has not stopped in time.
  int waitForStop(std::chrono::milliseconds timeout = kStepTimeout);
  /// Waits for the program to end; kills it when it has not ended in time.
  const ProgramEnd& waitForEnd(std::chrono::milliseconds timeout = kStepTimeout);
  /// True while the program has not been seen to end.
  bool running();
  /// Sends a signal to the program itself.
  void sendSignal(int signalNumber) const;
  /// The program's process id.
  pid_t programId() const { return program_; }

  /// Everything the program showed so far: its standard output without a terminal, or all
  /// that the terminal received with one.
  virtual const std::string& screen() const = 0;
  /// Standard output when it is a pipe of its own.
  const std::string& output() const { return child_->output(); }
  /// Standard error without a terminal.
  const std::string& errorOutput() const { return child_->errorOutput(); }

 protected:
  ProgramSession() = default;

  /// Starts the program in directory as a child with these standard descriptors.
  void start(const std::string& directory, const RunOptions& options,
             const ChildOptions& childOptions, bool jobControl, bool ignoreHangUp);
  /// Whether the program's descriptor is what it reads its keys from.
  virtual bool isKeyboard(pid_t program, int descriptor) const = 0;
  ChildProcess& child() { return *child_; }
  const ChildProcess& child() const { return *child_; }

 private:
  /// How the program ended, from the child's end and the leader's reports.
  ProgramEnd endOfProgram() const;
  /// Kills the program and, with job control, its leader.
  void kill();

  std::optional<ChildProcess> child_;  ///< the program, or its session leader
  pid_t program_ = -1;                 ///< the program itself
  bool jobControl_ = false;            ///< whether child_ is a session leader
  /// With job control: the wait statuses that the leader reported, 4 bytes each.
  std::string leaderReports_;
  std::size_t reportsSeen_ = 0;  ///< the reports that `waitForStop` has looked at
  ProgramEnd end_;               ///< how it ended, once it has
  bool endNoted_ = false;        ///< whether end_ holds the end
};

/// The program without a terminal: no controlling terminal at all (its own session), standard
/// input as chosen, standard output and error to pipes.
class PipeSession : public ProgramSession {
 public:
  explicit PipeSession(const std::string& directory, const PipeOptions& options = {});

  const std::string& screen() const override { return output(); }
  /// Writes bytes to the standard input pipe.
  void writeInput(std::string_view bytes) const { child().writeInput(bytes); }
  /// Closes the standard input pipe: the program sees the end of its input.
  void closeInput() { child().closeInput(); }

 private:
  bool isKeyboard(pid_t program, int descriptor) const override;
};

/// What a run without a terminal left.
struct PipeRun {
  ProgramEnd end;           ///< how it ended
  std::string output;       ///< all of standard output
  std::string errorOutput;  ///< all of standard error
};

/// Runs the program without a terminal with input as its standard input, to its end.
PipeRun runWithoutTerminal(const std::string& directory, std::string_view input = "",
                           const PipeOptions& options = {});

/// The program on a pseudo-terminal of the test's own, which is its controlling terminal.
/// The test holds the master side and a descriptor of the terminal itself, to look at the
/// terminal's modes before, during and after the run.
class TerminalSession : public ProgramSession {
 public:
  explicit TerminalSession(const std::string& directory, const TerminalOptions& options = {});

  const std::string& screen() const override { return child().terminalOutput(); }
  /// Types keys: the bytes go to the terminal as if typed.
  void type(std::string_view keys) { child().type(keys); }
  /// Types one key and waits until the program has read all of its bytes, so that the next
  /// key arrives on its own, as when typed by hand.
  bool typeKey(std::string_view key);
  /// Changes the window's size, as a terminal emulator does when its window is resized: the
  /// kernel sends the program SIGWINCH. False when the terminal refuses it.
  bool resize(unsigned short columns, unsigned short rows) const;
  /// Waits until the terminal's modes are such that `holds` is true of them.
  bool waitForModes(const std::function<bool(const termios&)>& holds,
                    std::chrono::milliseconds timeout = kStepTimeout);
  /// The terminal's modes now; only while the program runs.
  termios modesNow() const { return child().modesNow(); }
  /// Changes the terminal's modes from outside, as `stty` in another shell of it would; false
  /// when the terminal refuses them.
  bool setModes(const termios& modes) const;
  /// The terminal's modes as the test set them before the program started.
  const termios& modesBefore() const { return child().modesBefore(); }
  /// The terminal's modes right after the program ended.
  const termios& modesAfter() const { return child().modesAfter(); }
  /// Stops reading the terminal's output, as a terminal emulator that hangs does, and fills what
  /// the terminal holds for it (`fillTerminal`). Keys can still be typed.
  void stopReading() {
    child().stopReadingTerminal();
    child().fillTerminal();
  }
  /// Fills the terminal once more with what it takes at once: after `stopReading`, the room that
  /// it may have made again as it handed bytes on to its reader's side.
  void fillTerminal() const { child().fillTerminal(); }
  /// Stops the terminal's output, as Ctrl-S does where the terminal takes it (IXON): writes to
  /// the terminal wait until it is started again. False when the terminal refuses it.
  bool stopOutput() const;
  /// Whether the program sleeps writing to its terminal now.
  bool waitsWriting() const;
  /// Closes the test's master side, as a terminal emulator does when its window is closed: the
  /// kernel hangs the terminal up, although the test still holds the terminal itself open.
  /// The program's later output is lost, and no more keys can be typed.
  void closeMaster() { child().closeMaster(); }

 private:
  bool isKeyboard(pid_t program, int descriptor) const override;
};

/// The bytes by which the program clears the terminal.
inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
