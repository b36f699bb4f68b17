#pragma once

/// The span of one file request in which a break ends the run at once: with
/// `kBreakExitCode`, no message of its own, the console given back and
/// nothing more written. A break that comes while the request waits ends it,
/// and so does one still pending when an opening or a reading begins.
/// A write or a close keeps its outcome: a break never turns its error into
/// an end without the error's report, nor loses a result that is out.
///
/// Declared once for every platform; each defines it in its own folder by its
/// own way of waiting and ending, and says there what a break pending as a
/// write or close begins, or marked right after one, does.
class BreakEndsRunAtOnce {
 public:
  BreakEndsRunAtOnce();
  ~BreakEndsRunAtOnce();
  BreakEndsRunAtOnce(const BreakEndsRunAtOnce&) = delete;
  BreakEndsRunAtOnce& operator=(const BreakEndsRunAtOnce&) = delete;

  /// The request has failed, a write stored less than it was given too: its
  /// error is reported, not hidden by a break marked right after it, which
  /// the program acts on at its next look at the break key.
  void failed() { failed_ = true; }

 private:
  bool failed_ = false;  ///< whether the request has failed
};
