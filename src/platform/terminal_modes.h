#pragma once

/// Opens the process's controlling terminal for the screen and the keyboard;
/// -1 when there is none (no terminal, as under cron or CI). Standard input
/// and output may be redirected: the terminal is reached all the same.
int openControllingTerminal();

/// The terminal's width in columns, asked once; 80 when it does not say.
int terminalWidth(int terminal);

/// Saves the terminal's modes and switches it to reading single keys
/// without echo for the whole run. False if its modes cannot be read.
bool enterKeyMode(int terminal);

/// Takes over the signals for the run, saving how each was handled before:
/// SIGINT (the break key) only marks a pending break, SIGPIPE is ignored so
/// that a vanished reader of standard output loses bytes and nothing more,
/// SIGTERM and SIGHUP restore everything and then end the process by the same
/// signal. A signal that was ignored at the start (as under nohup) stays so.
void takeOverSignals();

/// Puts the terminal's modes and the signals' handling back as they were
/// found. Safe to call twice, and from a signal handler.
void restoreTerminalAndSignals();

/// Whether the break key has been pressed since the signals were taken over.
bool breakMarked();
