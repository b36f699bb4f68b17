// Input files for the tests, made from the samples: code page 852 bytes, written here as
// strings of one character per byte.
import {sampleFile} from './posix_program.mjs';

// The sample table's lines, without their CR LF line ends.
function sampleTableLines() {
  return sampleFile('aminosav.txt').toString('latin1').split('\r\n').slice(0, -1);
}

function joinedLines(lines) {
  return lines.map((line) => `${line}\r\n`).join('');
}

// The sample table with line number `index` (from 0) replaced by `text`.
export function tableWithLine(index, text) {
  const lines = sampleTableLines();
  lines[index] = text;
  return joinedLines(lines);
}

// The sample table with amino acids renamed: {old name: new name}.
export function tableWithNames(renames) {
  return joinedLines(sampleTableLines().map((line) => renames[line] ?? line));
}

// The sample table with line ends of its own.
export function tableWithLineEnds(lineEnd) {
  return sampleTableLines().map((line) => line + lineEnd).join('');
}

// A sequence file of these letters, one per line, with CR LF line ends.
export function oneLetterPerLine(letters, lineEnd = '\r\n') {
  return Array.from(letters, (letter) => letter + lineEnd).join('');
}
