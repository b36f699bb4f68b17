#include "platform/posix/terminal_modes.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

/// The terminal whose modes were saved, the modes as they were found, and the
/// key mode that the run switches to.
int savedTerminal = -1;
termios savedModes;
termios keyModes;
/// Whether the terminal is in key mode now, so that its modes have to be put back.
volatile sig_atomic_t keyModeOn = 0;
/// Whether the modes were put back for a stop, to be taken anew when the program continues.
volatile sig_atomic_t lent = 0;
/// Set once the run gives the terminal back for good.
volatile sig_atomic_t givenBack = 0;

int setModes(int terminal, const termios& modes) {
  int result;
  do {
    // At once, so that keys typed ahead are kept for the final wait.
    result = tcsetattr(terminal, TCSANOW, &modes);
  } while (result != 0 && errno == EINTR);
  return result;
}

/// Whether the terminal now reads single keys without its own echo: a
/// terminal may accept some of the new modes and ignore others.
bool readsSingleKeys(int terminal) {
  termios now;
  return tcgetattr(terminal, &now) == 0 && (now.c_lflag & (ICANON | ECHO)) == 0 &&
         (now.c_iflag & ISTRIP) == 0;
}

// The flags and control characters that key mode sets: the program's own. A
// change that the user makes to the terminal while the program is stopped is
// kept in everything else.

/// Keys one at a time, not lines: the final wait does its own line editing.
/// The program echoes what it keeps, where it wants it; keys typed ahead
/// during the run must not show up in the middle of the report. Ctrl-V and
/// Ctrl-O (IEXTEN) reach the program as plain bytes, to be ignored. ISIG
/// stays on: Ctrl-C still raises SIGINT, the break key.
constexpr tcflag_t kOwnLocalFlags = ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN
#ifdef ECHOCTL
                                    | ECHOCTL
#endif
#ifdef ECHOKE
                                    | ECHOKE
#endif
#ifdef ECHOPRT
                                    | ECHOPRT
#endif
    ;

/// Ctrl-S and Ctrl-Q are ignored keys instead of freezing the output (IXON).
/// Enter arrives as the CR it is, neither turned into LF nor dropped. All
/// eight bits of each byte, unchecked: a typed UTF-8 or code page letter must
/// arrive whole, not stripped to seven bits.
constexpr tcflag_t kOwnInputFlags = IXON | ICRNL | IGNCR | INLCR | ISTRIP | INPCK;

/// Line ends reach the terminal as the bytes the program writes: an LF moves
/// down, a CR returns, and neither is turned into the other or dropped. The
/// rest of output processing (OPOST, tab expansion) stays as the user had it.
constexpr tcflag_t kOwnOutputFlags = ONLCR | OCRNL | ONOCR;

/// Ctrl-Z must not suspend the program, nor Ctrl-\ end it: plain bytes. A
/// read waits for one byte, however long it takes.
constexpr int kOwnControlCharacters[] = {VSUSP,
#ifdef VDSUSP
                                         VDSUSP,
#endif
                                         VQUIT, VMIN, VTIME};

/// The modes of the whole run: single keys, no echo, bytes as they come.
termios keyModesFrom(termios modes) {
  modes.c_lflag &= ~kOwnLocalFlags;
  modes.c_iflag &= ~kOwnInputFlags;
  modes.c_oflag &= ~kOwnOutputFlags;
  for (int index : kOwnControlCharacters) {
    modes.c_cc[index] = _POSIX_VDISABLE;
  }
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

/// The modes to give back, from those that the terminal has now and that
/// were saved: the program's own settings as saved, all else as now, where
/// a change of the user's may be.
termios usersModesFrom(termios now, const termios& saved) {
  now.c_lflag = (now.c_lflag & ~kOwnLocalFlags) | (saved.c_lflag & kOwnLocalFlags);
  now.c_iflag = (now.c_iflag & ~kOwnInputFlags) | (saved.c_iflag & kOwnInputFlags);
  now.c_oflag = (now.c_oflag & ~kOwnOutputFlags) | (saved.c_oflag & kOwnOutputFlags);
  for (int index : kOwnControlCharacters) {
    now.c_cc[index] = saved.c_cc[index];
  }
  return now;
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
  keyModes = keyModesFrom(modes);
  savedTerminal = terminal;
  keyModeOn = 1;
  if (setModes(terminal, keyModes) == 0 && readsSingleKeys(terminal)) {
    return true;
  }
  // Refused, or taken only in part: the terminal keeps the modes it had,
  // and is not switched on a continue either.
  keyModeOn = 0;
  setModes(terminal, savedModes);
  savedTerminal = -1;
  return false;
}

void lendTerminal() {
  if (keyModeOn) {
    keyModeOn = 0;
    lent = 1;
    setModes(savedTerminal, savedModes);
  }
}

void takeTerminalAgain() {
  if ((!keyModeOn && !lent) || givenBack || savedTerminal < 0) {
    return;
  }
  // A program continued in the background must not change the modes under
  // the shell in the foreground; it takes the terminal when it is brought back.
  if (tcgetpgrp(savedTerminal) != getpgrp()) {
    return;
  }
  // While the program was stopped, the user may have changed the terminal
  // (`stty erase ^H`): those are the modes to give back from now on, and the
  // key mode is made from them. After a stop that the program did not see
  // (SIGSTOP) the terminal was in key mode meanwhile, or in what the shell
  // put back: only what lies beside the program's own settings is the user's.
  termios modes;
  if (tcgetattr(savedTerminal, &modes) == 0) {
    savedModes = lent ? modes : usersModesFrom(modes, savedModes);
    keyModes = keyModesFrom(savedModes);
  }
  if (setModes(savedTerminal, keyModes) == 0) {
    keyModeOn = 1;
    lent = 0;
  }
}

void giveTerminalBack() {
  givenBack = 1;
  lendTerminal();
}
