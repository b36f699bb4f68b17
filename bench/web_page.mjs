// The browser build's cost: the page's size and gzip size, its WebAssembly's size, and in
// headless Chromium the median time from navigation start to the report's last line shown,
// against the floor: a page that holds only the terminal widget and writes the same report's
// text straight into it, loaded alternately with ours. A benchmark, not a test.
//
//   node bench/web_page.mjs build-web/protein-report.html
//
// LOADS (default 20) sets the number of timed loads of each page; VERBOSE=1 prints the time
// of every load, and how many loads drew a frame before the one that showed the report (which
// then waits for the next frame), as the page's paint timing tells it. The report's text comes
// from the POSIX build (BUILD_DIR, default build) run on the samples without a terminal. Then a
// large input file on the page and on Linux, side by side (LARGE_MB, LARGE_RUNS: below).
import {spawnSync} from 'node:child_process';
import {copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, truncateSync,
        writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {gzipSync} from 'node:zlib';

import {launchChromium} from '../tests/browser/support/chromium.mjs';
import {xtermScript} from '../web/xterm_script.mjs';

const sourceDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const pagePath = resolve(process.argv[2] ?? join(sourceDir, 'build-web', 'protein-report.html'));
const webDir = dirname(pagePath);
const loads = Number(process.env.LOADS ?? 20);

function fail(message) {
  console.error(`bench: ${message}`);
  process.exit(1);
}

// The sample's report as the POSIX build shows it, in UTF-8 with CR LF line ends.
const posixProgram = join(sourceDir, process.env.BUILD_DIR ?? 'build', 'protein-report');

function sampleReport() {
  const program = posixProgram;
  const run = spawnSync('setsid', ['-w', program], {
    cwd: join(sourceDir, 'examples'),
    env: {PATH: process.env.PATH},
    input: '\n',
  });
  if (run.status !== 0) fail(`${program} on the samples: exit code ${run.status}, ${run.error ?? ''}`);
  return run.stdout.toString('utf8');
}

// The floor: xterm.js and its CSS, a terminal as the page makes it, and the report written
// into it as one text.
function floorPage(report) {
  const xtermDir = join(sourceDir, 'node_modules', '@xterm', 'xterm');
  const css = readFileSync(join(xtermDir, 'css', 'xterm.css'), 'utf8');
  return `<!DOCTYPE html>
<html lang="hu">
<head><meta charset="utf-8"><title>floor</title><style>${css}</style></head>
<body>
<div id="terminal"></div>
<script>${xtermScript(xtermDir)}</script>
<script>
const terminal = new Terminal({cols: 80, rows: 25, scrollback: 1000,
  fontFamily: '"DejaVu Sans Mono", Consolas, "Liberation Mono", Menlo, monospace',
  fontSize: 16, lineHeight: 1.15, cursorBlink: false});
terminal.open(document.getElementById('terminal'));
terminal.write(${JSON.stringify(report)});
</script>
</body>
</html>
`;
}

// Runs in each page before its own scripts: notes the moment when a row of the terminal
// first shows the report's last line.
function watchForLine(lastLine) {
  window.reportShownAt = null;
  new MutationObserver(() => {
    if (window.reportShownAt !== null) return;
    const rows = document.querySelector('.xterm-rows');
    if (rows && rows.textContent.replace(/\u00a0/g, ' ').includes(lastLine)) {
      window.reportShownAt = performance.now();
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const kilobytes = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;

const report = sampleReport();
const lastLine = report.trimEnd().split('\r\n').pop();
mkdirSync(join(webDir, 'bench'), {recursive: true});
const floorPath = join(webDir, 'bench', 'floor.html');
writeFileSync(floorPath, floorPage(report));

const page = readFileSync(pagePath);
const wasm = readFileSync(join(webDir, 'protein-report.wasm'));
const sizes = {
  page: page.length,
  pageGzip: gzipSync(page, {level: 9}).length,
  wasm: wasm.length,
  wasmGzip: gzipSync(wasm, {level: 9}).length,
  floor: statSync(floorPath).size,
};

// A large input: one letter, then a line of hundreds of megabytes (LARGE_MB, default 300) of
// zero bytes, which the program reads to its end; timed LARGE_RUNS times (default 3) on the
// page, from the click on "Futtatás újra" to the final wait, and as many times on Linux, the
// POSIX build's whole run on the same file, which the disk's cache holds for both.
const largeBytes = Number(process.env.LARGE_MB ?? 300) * 1024 * 1024;
const largeRuns = Number(process.env.LARGE_RUNS ?? 3);
const largeDir = mkdtempSync(join(tmpdir(), 'protein-report-bench-'));
const largePath = join(largeDir, 'bsa.txt');
writeFileSync(largePath, 'A');
truncateSync(largePath, largeBytes);
copyFileSync(join(sourceDir, 'examples', 'aminosav.txt'), join(largeDir, 'aminosav.txt'));
// A file that would take hours to read, for a break while the page reads it.
const hugeDir = join(largeDir, 'huge');
mkdirSync(hugeDir);
writeFileSync(join(hugeDir, 'bsa.txt'), 'A');
truncateSync(join(hugeDir, 'bsa.txt'), 1024 ** 4);

function linuxLargeFileTime() {
  const started = process.hrtime.bigint();
  const run = spawnSync('setsid', ['-w', posixProgram], {
    cwd: largeDir,
    env: {PATH: process.env.PATH},
    input: '\n',
    stdio: ['pipe', 'ignore', 'inherit'],
  });
  if (run.status !== 0) fail(`${posixProgram} on the large file: exit code ${run.status}`);
  return Number(process.hrtime.bigint() - started) / 1e6;
}

// On the page: the large file's runs; the longest that the page's own timer of 5 ms waited
// beyond its time while the program read the file; and the time from Ctrl-C during a read
// to the run's end.
async function largeFileFigures(browser) {
  const context = await browser.newContext();
  const tab = await context.newPage();
  const statusIs = (pattern) => tab.waitForFunction(
      (source) => new RegExp(source).test(document.getElementById('status').textContent),
      pattern.source, {timeout: 600_000});
  await tab.goto(pathToFileURL(pagePath).href);
  await statusIs(/Enter billenty/);
  await tab.setInputFiles('#bsa-input', largePath);
  const figures = {page: [], linux: [], longestWait: 0, breakTime: 0};
  for (let run = 0; run < largeRuns; ++run) {
    figures.linux.push(linuxLargeFileTime());
    await tab.evaluate(() => {
      window.longestWait = 0;
      let last = performance.now();
      window.ticks = setInterval(() => {
        const now = performance.now();
        window.longestWait = Math.max(window.longestWait, now - last - 5);
        last = now;
      }, 5);
    });
    const started = Date.now();
    await tab.click('#run');
    await statusIs(/Enter billenty/);
    figures.page.push(Date.now() - started);
    figures.longestWait = Math.max(figures.longestWait, await tab.evaluate(() => {
      clearInterval(window.ticks);
      return window.longestWait;
    }));
  }
  await tab.setInputFiles('#bsa-input', join(hugeDir, 'bsa.txt'));
  await tab.click('#run');
  await tab.waitForFunction(
      () => document.getElementById('status').textContent === 'A program fut.' &&
            document.querySelector('.xterm-rows').textContent.includes('4. feladat'));
  const pressed = Date.now();
  await tab.keyboard.press('Control+c');
  await statusIs(/^Kilépési kód: 255$/);
  figures.breakTime = Date.now() - pressed;
  await context.close();
  return figures;
}

const browser = await launchChromium();
let large;
const times = {ours: [], floor: []};
const framesBefore = {ours: 0, floor: 0};
try {
  const context = await browser.newContext();
  await context.addInitScript(watchForLine, lastLine);
  const tab = await context.newPage();
  const urls = {ours: pathToFileURL(pagePath).href, floor: pathToFileURL(floorPath).href};
  // One load of each first, which is not timed: the browser's own start.
  for (let load = -1; load < loads; ++load) {
    for (const which of ['ours', 'floor']) {
      await tab.goto(urls[which]);
      const shown = await tab.waitForFunction(() => window.reportShownAt, null, {timeout: 60_000});
      if (load >= 0) times[which].push(await shown.jsonValue());
      if (load >= 0 && process.env.VERBOSE) {
        framesBefore[which] += await tab.evaluate(() => performance.getEntriesByType('paint').some(
            (paint) => paint.name === 'first-paint' && paint.startTime < window.reportShownAt));
      }
    }
  }
  large = await largeFileFigures(browser);
} finally {
  await browser.close();
  rmSync(largeDir, {recursive: true, force: true});
}

if (process.env.VERBOSE) {
  console.log(JSON.stringify(times));
  console.log(`Loads that drew a frame before the report's: page ${framesBefore.ours} of ${loads}, ` +
              `floor ${framesBefore.floor} of ${loads}.`);
}
const ours = median(times.ours);
const floor = median(times.floor);
const ratio = ours / floor;
const met = (yes) => (yes ? 'yes' : 'no');
console.log();
console.log(`The page ${pagePath} in headless Chromium, from the disk, against the floor`);
console.log('(xterm.js alone, writing the same report), loaded alternately:');
console.log();
console.log('| figure                                | page       | floor      | ratio | target     | met |');
console.log('|---------------------------------------|------------|------------|-------|------------|-----|');
console.log(`| HTML file                             | ${kilobytes(sizes.page).padStart(10)} | ${kilobytes(sizes.floor).padStart(10)} |     - | <= 500 KB  | ${met(sizes.page <= 500_000).padEnd(3)} |`);
console.log(`| HTML file, gzip -9                    | ${kilobytes(sizes.pageGzip).padStart(10)} |          - |     - | <= 150 KB  | ${met(sizes.pageGzip <= 150_000).padEnd(3)} |`);
console.log(`| WebAssembly (gzip -9: ${kilobytes(sizes.wasmGzip).padStart(8)})       | ${kilobytes(sizes.wasm).padStart(10)} |          - |     - |          - |   - |`);
console.log(`| median time to the report, ${String(loads).padStart(2)} loads  | ${`${ours.toFixed(1)} ms`.padStart(10)} | ${`${floor.toFixed(1)} ms`.padStart(10)} | ${ratio.toFixed(2).padStart(5)} | <= 1.2     | ${met(ratio <= 1.2).padEnd(3)} |`);
const pageLarge = median(large.page);
const linuxLarge = median(large.linux);
const largeRatio = pageLarge / linuxLarge;
const milliseconds = (value) => `${value.toFixed(0)} ms`.padStart(10);
console.log(`| ${String(largeBytes / 1024 / 1024).padStart(3)} MB input, median of ${String(largeRuns).padStart(2)} runs     | ${milliseconds(pageLarge)} | ${milliseconds(linuxLarge)} | ${largeRatio.toFixed(2).padStart(5)} | <= 3       | ${met(largeRatio <= 3).padEnd(3)} |`);
console.log(`| page's longest wait for a turn, read | ${milliseconds(large.longestWait)} |          - |     - |          - |   - |`);
console.log(`| Ctrl-C during a read to the run's end | ${milliseconds(large.breakTime)} |          - |     - |          - |   - |`);
console.log();
console.log(`The time runs from navigation start to the moment a row of the terminal shows "${lastLine}".`);
console.log('For the large input, the second column is the Linux build\'s whole run on the same file');
console.log(`(${posixProgram}), and the page's time runs from the click on "Futtatás újra" to the final wait.`);
