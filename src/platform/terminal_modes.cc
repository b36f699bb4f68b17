#include "platform/terminal_modes.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

/// Set by the SIGINT handler; the frame acts on it between its steps.
volatile sig_atomic_t breakMark = 0;

/// The terminal whose modes were saved, and the modes as they were found.
int savedTerminal = -1;
termios savedModes;
/// Whether `savedModes` still have to be put back.
volatile sig_atomic_t modesSaved = 0;

/// One signal that the run takes over, and how it was handled before.
struct TakenSignal {
  int number;                   ///< the signal
  struct sigaction previous;    ///< its handling before the run
  volatile sig_atomic_t taken;  ///< whether `previous` still has to be put back
};

TakenSignal takenSignals[] = {
    {SIGINT, {}, 0},
    {SIGPIPE, {}, 0},
    {SIGTERM, {}, 0},
    {SIGHUP, {}, 0},
};

bool wasIgnored(const struct sigaction& handling) {
  return (handling.sa_flags & SA_SIGINFO) == 0 && handling.sa_handler == SIG_IGN;
}

const TakenSignal& takenSignalOf(int number) {
  for (const TakenSignal& signal : takenSignals) {
    if (signal.number == number) {
      return signal;
    }
  }
  return takenSignals[0];
}

// A signal that was ignored at the start is taken over only for the moment
// it takes to find that out; the handlers ignore it during that moment too.

void markBreak(int number) {
  if (!wasIgnored(takenSignalOf(number).previous)) {
    breakMark = 1;
  }
}

void endBySignal(int number) {
  const TakenSignal& signal = takenSignalOf(number);
  if (wasIgnored(signal.previous)) {
    return;
  }
  int savedErrno = errno;
  restoreTerminalAndSignals();
  sigaction(number, &signal.previous, nullptr);  // also while it is still being taken over
  // The signal is blocked while its handler runs: it arrives again, with the
  // handling from before the run, as soon as this handler returns.
  raise(number);
  errno = savedErrno;
}

int setModes(int terminal, const termios& modes) {
  int result;
  do {
    // At once, so that keys typed ahead are kept for the final wait.
    result = tcsetattr(terminal, TCSANOW, &modes);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

int openControllingTerminal() {
  int terminal;
  do {
    // No controlling-terminal side effects, and not inherited by any program.
    terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (terminal < 0 && errno == EINTR);
  return terminal;
}

int terminalWidth(int terminal) {
  winsize size{};
  if (ioctl(terminal, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

bool enterKeyMode(int terminal) {
  termios modes;
  if (tcgetattr(terminal, &modes) != 0) {
    return false;
  }
  savedModes = modes;
  savedTerminal = terminal;
  modesSaved = 1;

  // Keys one at a time, not lines: the final wait does its own line editing.
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  // The program echoes what it keeps, where it wants it; keys typed ahead
  // during the run must not show up in the middle of the report.
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
#ifdef ECHOCTL
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
#endif
#ifdef ECHOKE
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHOKE);
#endif
#ifdef ECHOPRT
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHOPRT);
#endif
  // Ctrl-V and Ctrl-O reach the program as plain bytes, to be ignored.
  modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  // ISIG stays on: Ctrl-C still raises SIGINT, the break key.

  // Ctrl-S and Ctrl-Q are ignored keys instead of freezing the output.
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  // Enter arrives as the CR it is, neither turned into LF nor dropped.
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IGNCR);

  // Ctrl-Z must not suspend the program, nor Ctrl-\ end it: plain bytes.
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  modes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;

  // A read waits for one byte, however long it takes.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;

  // Line ends reach the terminal as the bytes the program writes: an LF moves
  // down, a CR returns, and neither is turned into the other or dropped.
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONOCR);
  // The rest of output processing (OPOST, tab expansion) stays as the user had it.
  setModes(terminal, modes);
  return true;
}

void takeOverSignals() {
  struct sigaction mark {};
  mark.sa_handler = markBreak;
  sigemptyset(&mark.sa_mask);
  // No SA_RESTART: a Ctrl-C wakes a wait for a key, which then looks at the mark.
  mark.sa_flags = 0;

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);

  struct sigaction end {};
  end.sa_handler = endBySignal;
  sigemptyset(&end.sa_mask);
  // No other of the run's signals may cut into the restoring.
  sigaddset(&end.sa_mask, SIGINT);
  sigaddset(&end.sa_mask, SIGTERM);
  sigaddset(&end.sa_mask, SIGHUP);
  end.sa_flags = 0;

  for (TakenSignal& signal : takenSignals) {
    if (signal.taken) {
      continue;
    }
    const struct sigaction& handling = signal.number == SIGINT    ? mark
                                       : signal.number == SIGPIPE ? ignore
                                                                  : end;
    if (sigaction(signal.number, &handling, &signal.previous) != 0) {
      continue;
    }
    if (signal.number != SIGPIPE && wasIgnored(signal.previous)) {
      // Whoever started the program wants it ignored (as nohup does): so it stays.
      sigaction(signal.number, &signal.previous, nullptr);
      continue;
    }
    signal.taken = 1;
  }
}

void restoreTerminalAndSignals() {
  // Only async-signal-safe calls: this also runs in the SIGTERM and SIGHUP handler.
  if (modesSaved) {
    modesSaved = 0;
    setModes(savedTerminal, savedModes);
  }
  for (TakenSignal& signal : takenSignals) {
    if (signal.taken) {
      signal.taken = 0;
      sigaction(signal.number, &signal.previous, nullptr);
    }
  }
}

bool breakMarked() {
  return breakMark != 0;
}
