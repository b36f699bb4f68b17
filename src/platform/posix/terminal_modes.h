#pragma once

/// Opens the process's controlling terminal for the screen and the keyboard;
/// -1 when there is none (no terminal, as under cron or CI). Standard input
/// and output may be redirected: the terminal is reached all the same.
int openControllingTerminal();

/// The terminal's width in columns now; 80 when it does not say.
int terminalWidth(int terminal);

/// Saves the terminal's modes and switches it to reading single keys without
/// echo for the whole run. False when the terminal refuses those modes: it is
/// then left as it was, with its own line editing and echo, and nothing has
/// to be given back.
bool enterKeyMode(int terminal);

/// Puts back the modes that `enterKeyMode` found, for a stop from outside:
/// `takeTerminalAgain` switches back to key mode when the program continues.
/// Async-signal-safe.
void lendTerminal();

/// Key mode again after `lendTerminal`, or after a stop that no handler saw
/// (SIGSTOP), if the program is in the terminal's foreground; in the
/// background the terminal stays as it is. The modes that the terminal has
/// then are saved anew, to be given back at the end: a change that the user
/// made while the program was stopped is kept, beside the program's own
/// settings after SIGSTOP. Async-signal-safe.
void takeTerminalAgain();

/// Puts back the modes that `enterKeyMode` found, for the end of the run: the
/// program does not take the terminal again. Safe to call twice; async-signal-safe.
void giveTerminalBack();
