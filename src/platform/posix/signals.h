#pragma once

/// Takes over the signals for the run, for as long as the process lives:
/// - SIGINT, the break key, marks a pending break (`breakMarked`). During a
///   file request it ends the program at once, it cuts a wait for a key or a
///   byte short, and from then on no write waits (`writeUnlessBreak`).
/// - SIGPIPE and SIGXFSZ are held back, so that a write to a reader that went
///   away, or past a file-size limit, fails and is reported like any failed
///   write instead of killing the program.
/// - With a terminal, every signal that would end the program first gives the
///   terminal back, then ends it by that same signal (`ending_signals.h`); a
///   stop from outside gives the terminal back until the program continues
///   (`job_control.h`); a change of the window's size is noted
///   (`window_resize.h`).
/// A signal that was ignored at the start (as under nohup) stays ignored.
void takeOverSignals(bool terminal);
