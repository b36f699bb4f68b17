#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>

/// Takes over the signals for the run, for as long as the process lives:
/// - SIGINT, the break key, marks a pending break. During a file request it
///   ends the program at once, it cuts a wait for a key or a byte short, and
///   from then on no write waits (`writeUnlessBreak`).
/// - SIGPIPE and SIGXFSZ are held back, so that a write to a reader that went
///   away, or past a file-size limit, fails and is reported like any failed
///   write instead of killing the program.
/// - With a terminal, every signal that would end the program first gives the
///   terminal back, then ends it by that same signal, so that whoever started
///   it sees what ended it; a stop from outside gives the terminal back until
///   the program continues; a change of the window's size is noted.
/// A signal that was ignored at the start (as under nohup) stays ignored.
void takeOverSignals(bool terminal);

/// Whether the break key has been pressed since the signals were taken over.
bool breakMarked();

/// The number of breaks so far: a larger number later tells that a break
/// came in between.
int breakCount();

/// Ends the program at once for a break that came while a request waited:
/// exit code 255 and no message of its own, after the terminal and the
/// screen's waiting bytes have been given back.
[[noreturn]] void endByBreak();

/// The number of changes of the terminal window's size so far.
int resizeCount();

/// Marks the span of a file request that opens or reads: a break that comes
/// during it, or that is still pending when it begins, ends the program at
/// once (`endByBreak`). Writes and closes are not marked so: a break that is
/// pending when they begin, or that comes while they do not wait, is left to
/// the frame's next look at the break key, so that a finished result is
/// never lost to it; only one that cuts their wait short, or that keeps them
/// from waiting (`writeUnlessBreak`), ends the program.
class FileRequest {
 public:
  FileRequest();
  ~FileRequest();
  FileRequest(const FileRequest&) = delete;
  FileRequest& operator=(const FileRequest&) = delete;
};

/// `read(2)`, cut short by a break: -1 with errno EINTR when the break comes
/// before or during the wait, with no moment in which a break could go
/// unnoticed until the next byte arrives.
ssize_t readUnlessBreak(int descriptor, unsigned char* buffer, std::size_t count);

/// `poll(2)` on one descriptor, cut short by a break in the same way.
int pollUnlessBreak(pollfd& wait, int timeoutMilliseconds);

/// `write(2)`, which waits only while no break is marked: once one is, before
/// or during the write, it takes what the descriptor takes at once, and
/// fails with EAGAIN where it would wait, or with EINTR where the break woke
/// its wait. A write that did not wait is done whatever the break, so that
/// its outcome, a failure too, is never lost to it. A break is so never used
/// up by one wait and forgotten by the next.
ssize_t writeUnlessBreak(int descriptor, const unsigned char* bytes, std::size_t count);
