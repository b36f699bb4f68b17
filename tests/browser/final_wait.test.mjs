// The final wait on the page: the keys typed on its terminal, and pasted text, as on a UTF-8
// terminal of the POSIX build; Enter ends the run with 0, Ctrl-C with "^C" and 255.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {launchChromium} from './support/chromium.mjs';
import {pageFileUrl} from './support/paths.mjs';
import {pcScreenRows} from './support/pc_screen.mjs';
import {runPosix} from './support/posix_program.mjs';
import {ReportPage} from './support/report_page.mjs';

const a = (count) => 'a'.repeat(count);

// Keys typed one after another: a character, or a key by its name (such as 'Backspace').
// `echo`: the rows that the typed line takes.
const keyCases = [
  {name: 'typed characters are echoed', keys: ['a', 'b', ' ', 'c'], echo: ['ab c']},
  {name: 'at most 126 characters are kept', keys: [a(130)], echo: [a(80), a(46)]},
  {name: 'Backspace erases the last character',
   keys: ['a', 'b', 'Backspace', 'c', 'Backspace', 'd'], echo: ['ad']},
  {name: 'Backspace on an empty line does nothing', keys: ['Backspace', 'a'], echo: ['a']},
  {name: 'Backspace makes room again after 126 characters',
   keys: [a(126), 'b', 'Backspace', 'c', 'd'], echo: [a(80), a(45) + 'c']},
  {name: 'Backspace erases a character that filled its row',
   keys: [a(80), 'Backspace', 'z'], echo: [a(79) + 'z']},
  {name: 'keys that give no character are ignored',
   keys: ['a', 'ArrowUp', 'F1', 'Home', 'PageDown', 'Delete', 'Control+z', 'Control+a', 'b'],
   echo: ['ab']},
  {name: 'an accented letter is one character', keys: [a(79), 'é', a(50)],
   echo: [a(79) + 'é', a(46)]},
  {name: 'a wide character is erased whole', keys: ['日', 'Backspace', 'x', '😀', 'Backspace', 'y'],
   echo: ['xy']},
  {name: 'a wide character that filled its row is erased whole',
   keys: ['😀'.repeat(40), 'Backspace', 'x'], echo: ['😀'.repeat(39) + 'x']},
  {name: 'a wide character that does not fit in the row starts the next one',
   keys: [a(79), '日', 'b'], echo: [a(79), '日b']},
];

let browser;
let reportRows;
before(async () => {
  browser = await launchChromium();
  reportRows = pcScreenRows((await runPosix({})).screen);
});
after(async () => {
  await browser?.close();
});

// The page with the sample's run in its final wait.
async function waitingPage() {
  const page = await ReportPage.open(browser, pageFileUrl);
  await page.waitForKeyWait();
  return page;
}

async function typeKeys(page, keys) {
  for (const key of keys) {
    if (/^[A-Z][A-Za-z0-9+]+$/.test(key)) {
      await page.page.keyboard.press(key);
    } else {
      await page.page.keyboard.type(key);
    }
  }
}

describe('the final wait', () => {
  for (const {name, keys, echo} of keyCases) {
    test(name, async () => {
      const page = await waitingPage();
      try {
        // The terminal has the keyboard's focus from the start of the run.
        await typeKeys(page, keys);
        assert.deepEqual(await page.waitForLastRow(echo[echo.length - 1]), [...reportRows, ...echo]);
        await page.page.keyboard.press('Enter');
        assert.deepEqual(await page.waitForEnd(), {code: 0, errorReport: ''});
        assert.deepEqual(await page.rows(), [...reportRows, ...echo]);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close().catch(() => {});
      }
    });
  }

  test('pasted text counts as typed, its line end as Enter', async () => {
    const page = await waitingPage();
    try {
      await page.page.evaluate(() => window.proteinReport.terminal.paste('xy'));
      await page.waitForLastRow('xy');
      await page.page.evaluate(() => window.proteinReport.terminal.paste('z\nnot read'));
      assert.deepEqual(await page.waitForEnd(), {code: 0, errorReport: ''});
      assert.deepEqual(await page.rows(), [...reportRows, 'xyz']);
    } finally {
      await page.close().catch(() => {});
    }
  });

  test('Ctrl-C shows ^C and ends with 255, as on Linux', async () => {
    const posix = await runPosix({}, {interruptAt: reportRows[reportRows.length - 1]});
    const page = await waitingPage();
    try {
      await page.page.keyboard.press('Control+c');
      const end = await page.expectEndedAs(posix);
      assert.deepEqual(end, {code: 255, errorReport: ''});
    } finally {
      await page.close().catch(() => {});
    }
  });

  test('Ctrl-C after typed characters shows ^C after them', async () => {
    const page = await waitingPage();
    try {
      await typeKeys(page, ['a', 'b']);
      await page.waitForLastRow('ab');
      await page.page.keyboard.press('Control+c');
      assert.equal((await page.waitForEnd()).code, 255);
      assert.deepEqual(await page.rows(), [...reportRows, 'ab^C']);
    } finally {
      await page.close().catch(() => {});
    }
  });

  test('Ctrl-Break is the break key too', async () => {
    const page = await waitingPage();
    try {
      await page.page.keyboard.press('Control+Pause');
      assert.equal((await page.waitForEnd()).code, 255);
      assert.deepEqual(await page.rows(), [...reportRows, '^C']);
    } finally {
      await page.close().catch(() => {});
    }
  });

  test('keys after the end reach nothing', async () => {
    const page = await waitingPage();
    try {
      await page.page.keyboard.press('Enter');
      assert.equal((await page.waitForEnd()).code, 0);
      await typeKeys(page, ['a', 'b', 'Enter']);
      assert.deepEqual(await page.rows(), reportRows);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close().catch(() => {});
    }
  });
});
