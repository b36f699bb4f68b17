// The POSIX build on a terminal of its own: a pseudo-terminal of 80 by 25 that script(1)
// opens, in a UTF-8 locale, with keys typed at its final wait. It gives the bytes that the
// program sent to the terminal, for a terminal in the browser to show.
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {posixProgram, sampleFile} from './posix_program.mjs';
import {deadline} from './waiting.mjs';

// The system calls in which a process waits to read: read, poll, select, pselect6, ppoll.
const readingCalls = {x64: [0, 7, 23, 270, 271], arm64: [63, 72, 73]}[process.arch] ?? [];

// Whether the process waits in a system call that reads or polls.
function waitsToRead(pid) {
  try {
    const call = Number(readFileSync(`/proc/${pid}/syscall`, 'utf8').split(' ')[0]);
    return readingCalls.includes(call);
  } catch {
    return false;
  }
}

// The descendants of a process.
function descendantsOf(pid) {
  let children = [];
  try {
    children = readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/)
        .filter(Boolean).map(Number);
  } catch {
    // ended meanwhile
  }
  return children.flatMap((child) => [child, ...descendantsOf(child)]);
}

// Polls `condition` until it holds, with the tests' deadline; never a fixed sleep.
async function until(condition, what) {
  await deadline(new Promise((resolve) => {
    const check = () => (condition() ? resolve() : setTimeout(check, 20));
    check();
  }), what);
}

// Runs the POSIX build on the samples on a terminal; once its report's last row `lastRow`
// is shown and it waits for a key, types `typed` (a string), waits until the terminal has
// shown `shownLast`, then types Enter. Gives its exit code and what it sent to the terminal.
export async function runPosixOnTerminal(lastRow, typed, shownLast) {
  const place = mkdtempSync(join(tmpdir(), 'protein-report-terminal-'));
  try {
    for (const name of ['aminosav.txt', 'bsa.txt']) writeFileSync(join(place, name), sampleFile(name));
    const child = spawn('script', ['--quiet', '--return', '--command',
                                  `stty cols 80 rows 25; exec '${posixProgram()}'`, '/dev/null'], {
      cwd: place,
      env: {PATH: process.env.PATH, LANG: 'C.UTF-8', TERM: 'xterm-256color'},
      stdio: ['pipe', 'pipe', 'inherit'],
    });
    const chunks = [];
    child.stdout.on('data', (chunk) => chunks.push(chunk));
    const ended = new Promise((resolve) => child.on('close', (code) => resolve(code)));
    const output = () => Buffer.concat(chunks).toString('utf8');
    await until(() => output().includes(lastRow), `the POSIX build to show "${lastRow}"`);
    // The program is the last of script's descendants, under the shells that start it.
    await until(() => descendantsOf(child.pid).slice(-1).some(waitsToRead),
                'the POSIX build to wait for a key');
    const before = output().length;
    child.stdin.write(typed);
    await until(() => output().slice(before).includes(shownLast),
                `the POSIX build to show "${shownLast}"`);
    child.stdin.write('\r');
    const code = await deadline(ended, 'the POSIX build to end');
    child.stdin.destroy();
    return {code, output: output()};
  } finally {
    rmSync(place, {recursive: true, force: true});
  }
}
