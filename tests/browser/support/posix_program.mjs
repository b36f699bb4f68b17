// The POSIX build of the program, run on the same files as the page, so that each test
// compares the page with what the program does on Linux. It runs without a terminal, in a
// session of its own, so that it shows its screen on standard output.
import {spawn, spawnSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync,
        writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {deadline} from './waiting.mjs';

const sourceDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

// The POSIX build's program: PROTEIN_REPORT_POSIX_PROGRAM, or build/protein-report.
export function posixProgram() {
  const program = process.env.PROTEIN_REPORT_POSIX_PROGRAM || join(sourceDir, 'build',
                                                                    'protein-report');
  if (!existsSync(program)) {
    throw new Error(`no POSIX build at ${program}: make build, or name it in ` +
                    'PROTEIN_REPORT_POSIX_PROGRAM');
  }
  return program;
}

// What stands under a name in the run's directory: bytes for a file, `directory`, `fifo`, or
// {linkTo: path} for a symbolic link to a file elsewhere.
export const directory = Symbol('a directory');
export const fifo = Symbol('a FIFO that nobody writes');

// What one run of the POSIX build left.
//   code        its exit code
//   screen      its standard output without the error report: the screen's UTF-8 text
//   errorReport the error report's line without its line end; '' when there is none
//   resultFile  the bytes of eredmeny.txt
// `files`: name → what stands under it (above); the samples where nothing is given, no file
// where null is given. `interruptAt`: text of the screen at which Ctrl-C (SIGINT) comes;
// otherwise the final wait ends at the end of standard input.
export async function runPosix(files, {interruptAt} = {}) {
  const place = mkdtempSync(join(tmpdir(), 'protein-report-posix-'));
  try {
    for (const name of ['aminosav.txt', 'bsa.txt']) {
      if (!(name in files)) writeFileSync(join(place, name), sampleFile(name));
    }
    for (const [name, content] of Object.entries(files)) {
      if (content === null) continue;
      if (content === directory) {
        mkdirSync(join(place, name));
      } else if (content === fifo) {
        spawnSync('mkfifo', [join(place, name)], {stdio: 'inherit'});
      } else if (content.linkTo) {
        symlinkSync(content.linkTo, join(place, name));
      } else {
        writeFileSync(join(place, name), content);
      }
    }
    const child = spawn(posixProgram(), [], {
      cwd: place,
      env: {PATH: process.env.PATH},
      detached: true,  // a session of its own: no controlling terminal
      stdio: ['pipe', 'pipe', 'inherit'],
    });
    const chunks = [];
    let shown = () => {};
    child.stdout.on('data', (chunk) => {
      chunks.push(chunk);
      shown();
    });
    const ended = new Promise((resolve) => child.on('close', (code, signal) => resolve({code, signal})));
    if (interruptAt === undefined) {
      child.stdin.end();
    } else {
      await deadline(new Promise((resolve) => {
        shown = () => {
          if (Buffer.concat(chunks).toString('utf8').includes(interruptAt)) resolve();
        };
        shown();
      }), `the POSIX build to show "${interruptAt}"`);
      child.kill('SIGINT');
    }
    const {code, signal} = await deadline(ended, 'the POSIX build to end');
    child.stdin.destroy();
    if (signal) throw new Error(`the POSIX build ended by ${signal}`);
    const output = Buffer.concat(chunks).toString('utf8');
    const at = output.lastIndexOf('Runtime error ');
    const resultPath = join(place, 'eredmeny.txt');
    return {
      code,
      screen: at < 0 ? output : output.slice(0, at),
      errorReport: at < 0 ? '' : output.slice(at).trimEnd(),
      resultFile: existsSync(resultPath) ? readFileSync(resultPath) : null,
    };
  } finally {
    rmSync(place, {recursive: true, force: true});
  }
}

// The bytes of a sample file in examples/.
export function sampleFile(name) {
  return readFileSync(join(sourceDir, 'examples', name));
}
