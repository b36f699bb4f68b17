// The page around the program: the sample's report at once, files dropped on it or that the
// browser cannot read, large files, runs again, the keyboard alone, and no request at all.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync, truncateSync, utimesSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {launchChromium} from './support/chromium.mjs';
import {startPageServer} from './support/page_server.mjs';
import {artifactsDir, pageFileUrl, pagePath} from './support/paths.mjs';
import {pcScreenRows} from './support/pc_screen.mjs';
import {fifo, runPosix, sampleFile} from './support/posix_program.mjs';
import {ReportPage, kKeyWaitStatus, unreadableFileHint} from './support/report_page.mjs';
import {oneLetterPerLine, tableWithNames} from './support/sample_files.mjs';

let browser;
let server;
let scratch;
before(async () => {
  browser = await launchChromium();
  server = await startPageServer(pagePath);
  scratch = mkdtempSync(join(tmpdir(), 'protein-report-page-'));
});
after(async () => {
  await browser?.close();
  await server?.close();
  if (scratch) rmSync(scratch, {recursive: true, force: true});
});

// Runs `body` on the page opened from `url` (ReportPage.open's `options`), then closes it.
async function withPage(url, body, options) {
  const page = await ReportPage.open(browser, url, options);
  try {
    await body(page);
  } finally {
    await page.close().catch(() => {});
  }
}

// The focused element's description: its id, or its tag and class.
function focused(page) {
  return page.page.evaluate(() => {
    const element = document.activeElement;
    const inTerminal = document.getElementById('terminal').contains(element);
    return inTerminal ? 'terminal' : element.id || `${element.tagName} ${element.className}`;
  });
}

describe('the page', () => {
  test('shows the sample\'s report as soon as it is opened', async () => {
    const posix = await runPosix({});
    await withPage(pageFileUrl, async (page) => {
      await page.waitForKeyWait();
      assert.deepEqual(await page.rows(), pcScreenRows(posix.screen));
      assert.equal(await page.chosen('aminosav.txt'), 'a minta (examples/aminosav.txt)');
      assert.equal(await page.chosen('bsa.txt'), 'a minta (examples/bsa.txt)');
      assert.equal(await focused(page), 'terminal');
      mkdirSync(artifactsDir, {recursive: true});
      await page.page.screenshot({path: join(artifactsDir, 'sample-run.png')});
      assert.deepEqual(page.errors, []);
    });
  });

  for (const [origin, url] of [['file://', () => pageFileUrl], ['127.0.0.1', () => server.url]]) {
    test(`makes no request but for itself, opened from ${origin}`, async () => {
      const served = server.requests.length;
      await withPage(url(), async (page) => {
        await page.waitForKeyWait();
        await page.downloadResultFile();
        await page.page.keyboard.press('Enter');
        await page.waitForEnd();
        // Its policy refuses a request of its own, which never leaves the browser.
        const answer = await page.page.evaluate(
            (target) => fetch(target).then(() => 'answered', () => 'refused'),
            `${server.origin}/anything`);
        assert.equal(answer, 'refused');
        assert.deepEqual(page.requests, [url()]);
        assert.deepEqual(server.requests.slice(served),
                         origin === 'file://' ? [] : [new URL(url()).pathname]);
      });
    });
  }

  test('takes both files dropped on it by their names', async () => {
    const files = {'aminosav.txt': tableWithNames({Glicin: 'Glicin dropped'}),
                   'bsa.txt': oneLetterPerLine('GCFRA')};
    const posix = await runPosix(Object.fromEntries(Object.entries(files).map(
        ([name, content]) => [name, Buffer.from(content, 'latin1')])));
    await withPage(pageFileUrl, async (page) => {
      await page.waitForKeyWait();
      await page.drop(files);
      for (const [name, content] of Object.entries(files)) {
        assert.equal(await page.chosen(name), `${name} (${content.length} bájt)`);
      }
      await page.runAgain();
      await page.waitForKeyWait();
      assert.deepEqual(await page.rows(), pcScreenRows(posix.screen));
      assert.deepEqual(await page.downloadResultFile(), posix.resultFile);
    });
  });

  test('refuses a dropped file of another name, and changes nothing', async () => {
    const posix = await runPosix({});
    await withPage(pageFileUrl, async (page) => {
      await page.waitForKeyWait();
      await page.drop({'aminosav.csv': 'x\r\n', 'bsa.txt.bak': 'x\r\n'});
      assert.match(await page.page.locator('#drop-message').textContent(),
                   /„aminosav\.csv”, „bsa\.txt\.bak”.*aminosav\.txt és bsa\.txt/);
      assert.equal(await page.chosen('aminosav.txt'), 'a minta (examples/aminosav.txt)');
      assert.equal(await page.chosen('bsa.txt'), 'a minta (examples/bsa.txt)');
      await page.runAgain();
      await page.waitForKeyWait();
      assert.deepEqual(await page.rows(), pcScreenRows(posix.screen));
    });
  });

  test('runs again after a run has ended, on a cleared screen', async () => {
    const posix = await runPosix({});
    await withPage(pageFileUrl, async (page) => {
      await page.waitForKeyWait();
      await page.page.keyboard.type('typed');
      await page.page.keyboard.press('Enter');
      assert.equal((await page.waitForEnd()).code, 0);
      await page.runAgain();
      await page.waitForKeyWait();
      assert.deepEqual(await page.rows(), pcScreenRows(posix.screen));
      assert.equal(await focused(page), 'terminal');
      await page.page.keyboard.press('Enter');
      assert.equal((await page.waitForEnd()).code, 0);
    });
  });

  test('stops with error 5 on a chosen file that it cannot read, as Linux on an unreadable one',
       async () => {
    // Linux refuses a file without the right to read it at its opening, with error 5. As
    // root every file is readable; the POSIX build's failed opening of the table is then that
    // of a missing one, with the same screen, result file and place in the report.
    const missing = await runPosix({'aminosav.txt': null});
    const posix = {...missing, code: 5,
                   errorReport: missing.errorReport.replace('error 002 ', 'error 005 ')};
    const path = join(scratch, 'aminosav.txt');
    writeFileSync(path, sampleFile('aminosav.txt'));
    await withPage(pageFileUrl, async (page) => {
      await page.waitForKeyWait();
      await page.choose('aminosav.txt', path);
      // Changed since it was chosen: the browser no longer reads it.
      writeFileSync(path, 'changed\r\n');
      utimesSync(path, new Date(), new Date(Date.now() + 60_000));
      await page.runAgain();
      const end = await page.expectEndedAs(posix, {added: unreadableFileHint('aminosav.txt')});
      assert.equal(end.code, 5);
    });
  });

  // Workers read the blocks; where the browser gives none, or one cannot start, the page does.
  const workerSettings = {
    'in workers': () => {
      const BrowserWorker = window.Worker;
      window.blocksFromWorkers = 0;
      window.Worker = class extends BrowserWorker {
        constructor(...settings) {
          super(...settings);
          this.addEventListener('message', () => ++window.blocksFromWorkers);
        }
      };
    },
    'without workers': () => {
      delete window.Worker;
    },
    'when the workers cannot start': () => {
      window.Worker = class extends EventTarget {
        constructor() {
          super();
          setTimeout(() => this.onerror?.(new Event('error')), 50);
        }
        postMessage() {}
        terminate() {}
      };
    },
  };
  for (const [setting, origin] of [['in workers', 'file://'], ['in workers', '127.0.0.1'],
                                   ['without workers', 'file://'],
                                   ['when the workers cannot start', 'file://']]) {
    test(`reads a large file to its end in blocks, ${setting}, from ${origin}`, async () => {
      // One letter, then hundreds of megabytes of one line: all of it is read, and skipped.
      const path = join(scratch, 'bsa.txt');
      writeFileSync(path, 'A');
      truncateSync(path, 300 * 1024 * 1024);
      const posix = await runPosix({'bsa.txt': {linkTo: path}});
      const url = origin === 'file://' ? pageFileUrl : server.url;
      await withPage(url, async (page) => {
        await page.waitForKeyWait();
        await page.choose('bsa.txt', path);
        await page.runAgain();
        await page.waitForKeyWait();
        assert.deepEqual(await page.rows(), pcScreenRows(posix.screen));
        assert.deepEqual(page.errors, []);
        if (setting === 'in workers') {
          assert.ok(await page.page.evaluate(() => window.blocksFromWorkers) > 1);
        }
      }, {initScript: workerSettings[setting]});
    });
  }

  test('ends at once with 255 on Ctrl-C while a block of a file is read', async () => {
    // A file that would take hours to read: the page answers the key while it reads.
    const path = join(scratch, 'huge', 'bsa.txt');
    mkdirSync(join(scratch, 'huge'));
    writeFileSync(path, 'A');
    truncateSync(path, 1024 ** 4);
    const posix = await runPosix({'bsa.txt': fifo}, {interruptAt: '4. feladat'});
    await withPage(pageFileUrl, async (page) => {
      await page.waitForKeyWait();
      await page.choose('bsa.txt', path);
      await page.runAgain();
      await page.waitForLastRow('4. feladat');
      await page.page.keyboard.press('Control+c');
      const end = await page.expectEndedAs(posix);
      assert.deepEqual(end, {code: 255, errorReport: ''});
    });
  });

  test('fits its font to the window, never its 80 columns and 25 rows', async () => {
    await withPage(pageFileUrl, async (page) => {
      await page.waitForKeyWait();
      const sizes = [];
      for (const [width, height] of [[1600, 1000], [900, 640]]) {
        await page.page.setViewportSize({width, height});
        // Fitted when the screen fills the width or the height that it has.
        const handle = await page.page.waitForFunction(() => {
          const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
          const main = document.querySelector('main').getBoundingClientRect();
          const fits = screen.right <= document.body.clientWidth && main.bottom <= innerHeight;
          const fills = screen.right > 0.9 * document.body.clientWidth ||
                        main.bottom > 0.9 * innerHeight;
          const terminal = window.proteinReport.terminal;
          return fits && fills &&
                 {size: terminal.options.fontSize, cols: terminal.cols, rows: terminal.rows};
        });
        sizes.push(await handle.jsonValue());
      }
      assert.deepEqual(sizes.map(({cols, rows}) => [cols, rows]), [[80, 25], [80, 25]]);
      assert.ok(sizes[0].size > sizes[1].size, JSON.stringify(sizes));
    });
  });

  test('works with the keyboard alone', async () => {
    await withPage(pageFileUrl, async (page) => {
      await page.waitForKeyWait();
      // Every control is labelled.
      for (const name of ['aminosav.txt', 'bsa.txt']) {
        await page.page.getByLabel(name, {exact: true}).waitFor();
        await page.page.getByRole('button', {name: `${name}: a minta`}).waitFor();
        await page.page.getByRole('button', {name: `${name}: nincs fájl`}).waitFor();
      }
      await page.page.getByRole('region', {name: 'A program képernyője'}).waitFor();
      // Shift-Tab leads from the terminal back to the controls.
      const reached = [];
      for (let presses = 0; presses < 12 && !reached.includes('run'); ++presses) {
        await page.page.keyboard.press('Shift+Tab');
        reached.push(await focused(page));
      }
      assert.deepEqual(reached.slice(0, 2), ['screen-reader', 'run']);
      await page.page.keyboard.press('Tab');
      await page.page.keyboard.press('Space');
      assert.equal(await page.page.evaluate(
          () => window.proteinReport.terminal.options.screenReaderMode), true);
      await page.page.keyboard.press('Shift+Tab');
      await page.page.keyboard.press('Enter');
      await page.waitForKeyWait();
      assert.equal(await focused(page), 'terminal');
      assert.equal(await page.status(), kKeyWaitStatus);
      await page.page.keyboard.press('Enter');
      assert.equal((await page.waitForEnd()).code, 0);
    });
  });
});
