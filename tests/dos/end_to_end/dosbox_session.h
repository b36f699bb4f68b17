#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The DOS program run under DOSBox, headless: every case of a table in one session, each in a
// folder of its own, with the DOS test tools around it (FEED.COM types its keys into the BIOS's
// keyboard buffer, FAULT.COM fails one of its DOS requests, SCREEN.COM dumps the text screen
// and its exit code after it). DOSBox's own exit code tells nothing: all results come through
// files.

/// A key, as the BIOS gives it to the DOS program and as a terminal sends it to the POSIX build.
struct TypedKey {
  std::uint16_t bios;    ///< scan code above, character below; kBreakKey for Ctrl-Break
  std::string terminal;  ///< the terminal's bytes for it
};

/// Ctrl-Break as the key feeder gives it: the empty key, the BIOS's break flag, int 1Bh.
inline constexpr std::uint16_t kBreakKey = 0xFFFF;

/// Enter, which ends the final wait.
inline const TypedKey kEnter = {0x1C0D, "\r"};

/// One run of the DOS program.
struct DosRun {
  /// Files put beside the samples or in their place; none for a file of that name.
  std::vector<std::pair<std::string, std::optional<std::string>>> files = {};
  std::vector<TypedKey> keys = {kEnter};  ///< typed in order from the start on
  std::string fault = {};                 ///< FAULT.COM's arguments; empty for none
  bool outputRedirected = false;          ///< standard output to OUT.TXT
  std::string display = {};  ///< SETUP.COM's arguments, video mode and colours; empty: none
  /// HOLD.COM's argument, the paragraphs left free for the program; empty for all. The memory
  /// stays held for the runs after it.
  std::string freeMemory = {};
};

/// What one run left.
struct DosResult {
  std::string cells;   ///< the 80x25 text page: a character and its colours for each cell
  int column = -1;     ///< the cursor's column
  int row = -1;        ///< and row
  int exitCode = -1;   ///< as DOS gives it to the next program
  int endKind = -1;    ///< 0 for an end by function 4Ch
  int videoMode = -1;  ///< the BIOS's video mode after the run
  std::uint32_t breakVector = 0;          ///< int 1Bh after the run: its segment and offset
  std::optional<std::string> resultFile;  ///< EREDMENY.TXT's bytes, if it is there
  std::string output;                     ///< OUT.TXT, standard output, when redirected

  /// The screen's rows as UTF-8, code page 852 characters and the PC's glyphs, without the
  /// blanks at their ends.
  std::vector<std::string> rows() const;
  /// The colours of every cell that differs from `colours`, as "row,column=colours" items.
  std::string cellsNotIn(std::uint8_t colours) const;
};

/// What a DOSBox session left.
struct DosSession {
  std::uint32_t breakVectorBefore = 0;  ///< int 1Bh before the first run
  std::vector<DosResult> results;       ///< of each run, in order
};

/// Runs every run in one DOSBox session, in order, and gives what each left; fails the test by
/// exception when DOSBox does not end in time or a run left no screen.
DosSession runInDosbox(const std::vector<DosRun>& runs);
