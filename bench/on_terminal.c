/* Runs a program on a pseudo-terminal of its own, as its controlling
 * terminal, and presses Enter once a text has appeared on it:
 *
 *   on_terminal TEXT PROGRAM [ARGUMENT ...]
 *
 * The terminal is 80 columns by 25 rows. What the program shows goes to
 * standard output. Enter (a CR) is typed once TEXT has been shown; the run
 * then goes on until the program has closed the terminal. Exits with the
 * program's exit code, or 1 if it could not be started or did not end within
 * 30 seconds (TEXT never shown, or the program waiting on). */
/* posix_openpt and the rest of POSIX, memmem beside them. */
#define _GNU_SOURCE

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum { kDeadlineSeconds = 30, kKeptBytes = 4096 };

static void fail(const char* what) {
  perror(what);
  exit(1);
}

/* Milliseconds left until `deadline` on the monotonic clock, at least 0. */
static int milliseconds_left(const struct timespec* deadline) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long left = (long long)(deadline->tv_sec - now.tv_sec) * 1000 +
                   (deadline->tv_nsec - now.tv_nsec) / 1000000;
  return left > 0 ? (int)left : 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: on_terminal TEXT PROGRAM [ARGUMENT ...]\n");
    return 2;
  }
  const char* text = argv[1];
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    fail("on_terminal: pseudo-terminal");
  }
  const char* slave_name = ptsname(master);
  struct winsize size = {.ws_row = 25, .ws_col = 80};
  if (slave_name == NULL || ioctl(master, TIOCSWINSZ, &size) != 0) {
    fail("on_terminal: pseudo-terminal");
  }

  pid_t child = fork();
  if (child < 0) {
    fail("on_terminal: fork");
  }
  if (child == 0) {
    /* A session of its own, whose controlling terminal is the new one. */
    close(master);
    if (setsid() < 0) {
      _exit(127);
    }
    int slave = open(slave_name, O_RDWR);
    if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) {
      _exit(127);
    }
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) {
      close(slave);
    }
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  struct timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += kDeadlineSeconds;
  /* The last bytes shown, enough to find TEXT across two reads. */
  char shown[kKeptBytes];
  size_t shown_length = 0;
  int entered = 0;
  for (;;) {
    struct pollfd terminal = {.fd = master, .events = POLLIN};
    int ready = poll(&terminal, 1, milliseconds_left(&deadline));
    if (ready == 0) {
      fprintf(stderr, "on_terminal: %s did not end in time\n", argv[2]);
      kill(child, SIGKILL);
      waitpid(child, NULL, 0);
      return 1;
    }
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail("on_terminal: poll");
    }
    char bytes[1024];
    ssize_t got = read(master, bytes, sizeof bytes);
    if (got <= 0) {
      break; /* EIO: every descriptor of the terminal's other side is closed */
    }
    if (fwrite(bytes, 1, (size_t)got, stdout) != (size_t)got) {
      fail("on_terminal: standard output");
    }
    if (!entered) {
      size_t keep = (size_t)got > kKeptBytes ? kKeptBytes : (size_t)got;
      if (shown_length + keep > kKeptBytes) {
        size_t drop = shown_length + keep - kKeptBytes;
        memmove(shown, shown + drop, shown_length - drop);
        shown_length -= drop;
      }
      memcpy(shown + shown_length, bytes + got - keep, keep);
      shown_length += keep;
      if (memmem(shown, shown_length, text, strlen(text)) != NULL) {
        entered = 1;
        if (write(master, "\r", 1) != 1) {
          fail("on_terminal: typing Enter");
        }
      }
    }
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) {
    fail("on_terminal: wait");
  }
  fflush(stdout);
  if (!entered) {
    fprintf(stderr, "on_terminal: \"%s\" was never shown\n", text);
    return 1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
