// The PC's display, 80 columns wide, as a list of rows: what a terminal shows for the text
// that the POSIX build writes on standard output without a terminal. There the program
// passes BEL, BS, LF and CR on as they are; the display acts on them as the PC does: BEL
// only beeps, BS moves the cursor left (not past the left edge), LF moves it down in the same
// column, CR to the start of its row. A character in the rightmost column moves the cursor to
// the start of the next row. The display scrolls at its bottom: every row stays in the list.

export const kColumns = 80;

// The rows that `text` leaves on a cleared display, without spaces at their ends and
// without the empty rows after the last one written.
export function pcScreenRows(text) {
  const rows = [];
  let row = 0;
  let column = 0;
  for (const character of text) {
    if (character === '\x07') continue;
    if (character === '\b') {
      if (column > 0) --column;
    } else if (character === '\n') {
      ++row;
    } else if (character === '\r') {
      column = 0;
    } else {
      while (rows.length <= row) rows.push([]);
      rows[row][column] = character;
      if (++column === kColumns) {
        column = 0;
        ++row;
      }
    }
  }
  return trimmedRows(rows.map((cells) => Array.from(cells, (cell) => cell ?? ' ').join('')));
}

// Rows without spaces at their ends (blank cells and written spaces look the same), and
// without empty rows after the last one that is not.
export function trimmedRows(rows) {
  const trimmed = rows.map((row) => row.replace(/ +$/, ''));
  while (trimmed.length > 0 && trimmed[trimmed.length - 1] === '') trimmed.pop();
  return trimmed;
}
