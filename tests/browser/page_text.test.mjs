// The run's text on the page: copied with the keys of today's terminal windows and with the
// page's button, read by screen readers, characters of no width typed at the final wait as
// a terminal that joins them shows the POSIX build's echo, and the page's own texts.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname} from 'node:path';
import {before, describe, test} from 'node:test';

import {xtermScript} from '../../web/xterm_script.mjs';
import {accessibleTexts, expectNoAxeViolations} from './support/accessibility.mjs';
import {launchChromium} from './support/chromium.mjs';
import {pageFileUrl, pagePath} from './support/paths.mjs';
import {pcScreenRows} from './support/pc_screen.mjs';
import {runPosix} from './support/posix_program.mjs';
import {runPosixOnTerminal} from './support/posix_terminal.mjs';
import {ReportPage, kKeyWaitStatus} from './support/report_page.mjs';
import {sharedBrowserAndServer} from './support/test_browser.mjs';

const origins = [['file://', () => pageFileUrl], ['127.0.0.1', () => shared.server.url]];

const shared = sharedBrowserAndServer();
let reportRows;
before(async () => {
  reportRows = pcScreenRows((await runPosix({})).screen);
});

// The page, in its final wait, in a context that may read and write the clipboard.
async function withWaitingPage(url, body, options = {}) {
  const page = await ReportPage.open(shared.browser, url, options);
  try {
    await page.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.waitForKeyWait();
    await body(page);
  } finally {
    await page.close().catch(() => {});
  }
}

function clipboard(page) {
  return page.page.evaluate(() => navigator.clipboard.readText());
}

function emptyClipboard(page) {
  return page.page.evaluate(() => navigator.clipboard.writeText(''));
}

// Selects the terminal's whole row `index` (from the first scrolled-off one), as a drag of
// the mouse over it does.
function selectRow(page, index) {
  return page.page.evaluate((row) => window.proteinReport.terminal.selectLines(row, row), index);
}

describe('copying', () => {
  for (const [origin, url] of origins) {
    test(`from ${origin}: Ctrl-C and Ctrl-Insert copy the selection, and are no break`,
         async () => {
      await withWaitingPage(url(), async (page) => {
        const formula = reportRows.findIndex((row) => row.startsWith('C '));
        for (const key of ['Control+c', 'Control+Insert', 'Control+Shift+C']) {
          await emptyClipboard(page);
          await selectRow(page, formula);
          await page.page.keyboard.press(key);
          await page.page.waitForFunction(() => navigator.clipboard.readText().then(Boolean));
          // A whole row's selection ends with its line end.
          assert.equal((await clipboard(page)).trimEnd(), reportRows[formula], key);
          assert.equal(await page.status(), kKeyWaitStatus);
        }
        assert.deepEqual(await page.rows(), reportRows);
        // Without a selection Ctrl-C is the break key.
        await page.page.evaluate(() => window.proteinReport.terminal.clearSelection());
        await page.page.keyboard.press('Control+c');
        assert.equal((await page.waitForEnd()).code, 255);
        assert.deepEqual(await page.rows(), [...reportRows, '^C']);
        assert.deepEqual(page.errors, []);
      });
    });

    test(`from ${origin}: the button copies the whole run, during it and after it`, async () => {
      await withWaitingPage(url(), async (page) => {
        const copyAll = page.page.getByRole('button', {name: 'A futás szövegének másolása'});
        await copyAll.click();
        // The scrolled-off rows too, and the accents as Unicode.
        assert.equal(await clipboard(page), reportRows.join('\n'));
        assert.ok(reportRows.includes('Triptofán 204'));
        await page.page.getByText('A szöveg a vágólapon.').waitFor();
        await page.focusTerminal();
        await page.page.keyboard.type('typed');
        await page.page.keyboard.press('Enter');
        assert.equal((await page.waitForEnd()).code, 0);
        await copyAll.click();
        assert.equal(await clipboard(page), [...reportRows, 'typed'].join('\n'));
        // The selection too, once the run has ended.
        await emptyClipboard(page);
        await page.focusTerminal();
        await selectRow(page, 0);
        await page.page.keyboard.press('Control+c');
        await page.page.waitForFunction(() => navigator.clipboard.readText().then(Boolean));
        assert.equal((await clipboard(page)).trimEnd(), reportRows[0]);
        assert.deepEqual(page.errors, []);
      });
    });
  }
});

describe('screen readers', () => {
  test('read the whole run from its first line, and what is typed', async () => {
    await withWaitingPage(pageFileUrl, async (page) => {
      // The first rows have scrolled off the terminal's 25.
      assert.ok(reportRows.length > 25);
      const read = () => accessibleTexts(page.page);
      await page.page.waitForFunction(
          (text) => document.querySelector('#transcript pre').textContent === text,
          reportRows.join('\n'));
      assert.ok((await read()).includes(reportRows.join('\n')));
      await page.page.keyboard.type('xy');
      await page.page.waitForFunction(
          (text) => document.querySelector('#transcript pre').textContent === text,
          [...reportRows, 'xy'].join('\n'));
      assert.ok((await read()).includes([...reportRows, 'xy'].join('\n')));
    });
  });

  test('hear the terminal in Hungarian', async () => {
    await withWaitingPage(pageFileUrl, async (page) => {
      const texts = await accessibleTexts(page.page);
      assert.ok(texts.includes('A program bemenete'), JSON.stringify(texts));
      assert.ok(!texts.some((text) => /Terminal input/.test(text)));
      // In the screen reader's mode, a run's report is more than the terminal announces.
      await page.page.getByLabel('Képernyőolvasó mód').check();
      await page.runAgain();
      await page.page.waitForFunction(() => /Túl sok a felolvasandó szöveg/.test(
          document.querySelector('#terminal .live-region')?.textContent ?? ''));
      assert.ok(!(await page.page.locator('#terminal').textContent()).includes('Too much output'));
    });
  });

  test('axe-core finds nothing wrong in any state of the page', async () => {
    await withWaitingPage(pageFileUrl, async (page) => {
      await expectNoAxeViolations(page.page, 'in the final wait');
      await page.page.getByLabel('Képernyőolvasó mód').check();
      await page.page.getByRole('button', {name: 'A futás szövegének másolása'}).click();
      await page.page.getByText('A szöveg a vágólapon.').waitFor();
      await expectNoAxeViolations(page.page, 'in the screen reader\'s mode, copied');
      await page.drop({'aminosav.csv': 'x\r\n'});
      await expectNoAxeViolations(page.page, 'with a file refused');
      await page.focusTerminal();
      await page.page.keyboard.press('Enter');
      await page.waitForEnd();
      await expectNoAxeViolations(page.page, 'after the run');
      await page.choose('aminosav.txt', null);
      await page.runAgain();
      assert.equal((await page.waitForEnd()).code, 2);
      await expectNoAxeViolations(page.page, 'after a failed run');
    });
  });
});

// The terminal's cells, scrolled-off rows first: each a character with the marks joined to
// it, and its columns; without the blank cells at the rows' ends and the empty rows at the end.
function cellsOf(page, terminalName) {
  return page.evaluate((name) => new Promise((resolve) => {
    const terminal = name === 'page' ? window.proteinReport.terminal : window[name];
    terminal.write('', () => {
      const buffer = terminal.buffer.active;
      const rows = [];
      for (let i = 0; i < buffer.length; ++i) {
        const line = buffer.getLine(i);
        const cells = [];
        for (let x = 0; x < line.length; ++x) {
          const cell = line.getCell(x);
          cells.push([cell.getChars(), cell.getWidth()]);
        }
        while (cells.length > 0 && /^ ?$/.test(cells[cells.length - 1][0]) &&
               cells[cells.length - 1][1] === 1) {
          cells.pop();
        }
        rows.push(cells);
      }
      while (rows.length > 0 && rows[rows.length - 1].length === 0) rows.pop();
      resolve(rows);
    });
  }), terminalName);
}

// A terminal that joins the characters of no width to the one before, as today's terminals
// do, with the page's columns of the wide characters: xterm.js in a page of its own, with no
// width for the combining marks and the format characters by their Unicode categories.
async function joiningTerminal(bytes) {
  const xtermDir = dirname(createRequire(import.meta.url).resolve('@xterm/xterm/package.json'));
  const widths = JSON.parse(
      /<script type="application\/json" id="character-widths">(.*?)<\/script>/s
          .exec(readFileSync(pagePath, 'latin1'))[1]);
  const context = await shared.browser.newContext();
  const page = await context.newPage();
  await page.addScriptTag({content: xtermScript(xtermDir)});
  await page.evaluate(({wide, text}) => new Promise((resolve) => {
    const isWide = (code) => wide.some(([first, last]) => first <= code && code <= last);
    const isZeroWidth = (code) => /[\p{Mn}\p{Me}\p{Cf}]/u.test(String.fromCodePoint(code));
    const terminal = new Terminal({cols: 80, rows: 25, scrollback: 1000, allowProposedApi: true});
    terminal.unicode.register({
      version: 'joining',
      wcwidth: (code) => (isZeroWidth(code) ? 0 : isWide(code) ? 2 : 1),
      charProperties: (code, preceding) => {
        const precedingColumns = (preceding >> 1) & 3;
        if (isZeroWidth(code) && precedingColumns > 0) return (precedingColumns << 1) | 1;
        return (isWide(code) ? 2 : 1) << 1;
      },
    });
    terminal.unicode.activeVersion = 'joining';
    const box = document.createElement('div');
    document.body.append(box);
    terminal.open(box);
    window.joining = terminal;
    terminal.write(text, resolve);
  }), {wide: widths.wide, text: bytes});
  return {page, close: () => context.close()};
}

const man = '\u{1F468}';
const woman = '\u{1F469}';
const joiner = '\u200D';
const acute = '\u0301';
const noWidthCases = [
  {name: 'a combining accent joins its letter', keys: ['e', acute, 'x'], echo: [`e${acute}x`],
   joined: `e${acute}`},
  {name: 'Backspace erases a letter with its accent, and leaves no remnant',
   keys: ['e', acute, 'Backspace', 'a'], echo: ['a']},
  {name: 'a zero-width joiner joins the emoji before it',
   keys: ['a', man, joiner, woman, 'x'], echo: [`a${man}${joiner}${woman}x`],
   joined: `${man}${joiner}`},
  {name: 'Backspace erases a joined emoji part by part, and leaves no remnant',
   keys: ['a', man, joiner, woman, 'Backspace', 'Backspace', 'b'], echo: ['ab']},
  {name: 'an accent joins the letter in the rightmost column',
   keys: ['a'.repeat(79), 'e', acute, 'x'], echo: [`${'a'.repeat(79)}e${acute}`, 'x'],
   joined: `e${acute}`},
];

describe('characters of no width typed at the final wait', () => {
  for (const {name, keys, echo, joined} of noWidthCases) {
    test(name, async () => {
      const typed = keys.map((key) => (key === 'Backspace' ? '\x7f' : key)).join('');
      const lastTyped = keys[keys.length - 1];
      const posix = await runPosixOnTerminal(reportRows[reportRows.length - 1], typed, lastTyped);
      assert.equal(posix.code, 0);
      const reference = await joiningTerminal(posix.output);
      const page = await ReportPage.open(shared.browser, pageFileUrl);
      try {
        await page.waitForKeyWait();
        for (const key of keys) {
          if (key === 'Backspace') {
            await page.page.keyboard.press(key);
          } else {
            await page.page.keyboard.type(key);
          }
        }
        assert.deepEqual(await page.waitForLastRow(echo[echo.length - 1]),
                         [...reportRows, ...echo]);
        const cells = await cellsOf(page.page, 'page');
        if (joined) {
          assert.ok(cells.some((row) => row.some(([characters]) => characters === joined)),
                    JSON.stringify(cells.slice(-2)));
        }
        // Enter ends both runs: the same screen, cell by cell.
        await page.page.keyboard.press('Enter');
        assert.equal((await page.waitForEnd()).code, 0);
        assert.deepEqual(await cellsOf(page.page, 'page'), await cellsOf(reference.page, 'joining'));
      } finally {
        await page.close().catch(() => {});
        await reference.close();
      }
    });
  }
});

describe('the page\'s texts', () => {
  for (const [origin, url] of origins) {
    test(`from ${origin}, without JavaScript: says that it needs it, and sends nothing`,
         async () => {
      // As the browser's setting turns it off: the page is read as it would be without it.
      const withoutScripts = await launchChromium(['--blink-settings=scriptEnabled=false']);
      const page = await ReportPage.open(withoutScripts, url());
      try {
        // Playwright's search by text passes over <noscript>: the message by its class.
        const message = page.page.locator('.no-script');
        await message.waitFor();
        assert.match(await message.textContent(),
                     /^Az oldal JavaScript nélkül nem működik\..*semmit nem küld sehova/s);
        assert.equal(await page.page.locator('#files').isVisible(), false);
        assert.equal(await page.page.locator('main').isVisible(), false);
        assert.deepEqual(page.requests, [url()]);
      } finally {
        await withoutScripts.close();
      }
    });
  }

  // One file refused, or several: the words agree with their number.
  for (const [files, message] of [
    [{'aminosav.csv': 'x'},
     'Nem használható: „aminosav.csv”. Csak aminosav.txt és bsa.txt nevű fájl húzható ide; ' +
     'ez nem változtatott semmit.'],
    [{'aminosav.csv': 'x', 'bsa.txt.bak': 'x'},
     'Nem használhatók: „aminosav.csv”, „bsa.txt.bak”. Csak aminosav.txt és bsa.txt nevű fájl ' +
     'húzható ide; ezek nem változtattak semmit.'],
  ]) {
    test(`a drop of ${Object.keys(files).length} refused file(s) says so in agreement`,
         async () => {
      await withWaitingPage(pageFileUrl, async (page) => {
        await page.drop(files);
        assert.equal(await page.page.locator('#drop-message').textContent(), message);
      });
    });
  }
});
