// The page in a tab of its own: choosing its files, running it, reading its terminal, its
// status line and its result file, and whatever went wrong in it.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';

import {pcScreenRows, trimmedRows} from './pc_screen.mjs';
import {kDeadline} from './waiting.mjs';

// What the status line says while the program waits for a key.
export const kKeyWaitStatus = 'A program az Enter billentyűre vár.';

// A run's end as the status line tells it: its exit code, its error report, and what the
// page says after them (such as a file that it could not read), '' for nothing.
export function parseEndStatus(text) {
  const match =
      /^Kilépési kód: (\d+)(?:\. (Runtime error \d{3} at [0-9A-F]{4}:[0-9A-F]{4}\.))?(?: (.+))?$/
          .exec(text);
  return match ? {code: Number(match[1]), errorReport: match[2] ?? '', added: match[3] ?? ''} :
                 null;
}

// What the status line adds after a run's end for a chosen file that could not be read.
export function unreadableFileHint(name) {
  return `${name === 'aminosav.txt' ? 'Az' : 'A'} ${name} nem olvasható: megváltozott vagy ` +
         'eltűnt, amióta kiválasztotta. Válassza ki újra.';
}

const inputOf = {'aminosav.txt': '#aminosav-input', 'bsa.txt': '#bsa-input'};

export class ReportPage {
  // Opens `url` in a context of its own, made with `options` (a window's size, a phone's
  // emulation); records its requests and its errors. `initScript` runs in the page before its
  // own scripts.
  static async open(browser, url, {initScript, ...options} = {}) {
    const context = await browser.newContext({acceptDownloads: true, ...options});
    if (initScript) await context.addInitScript(initScript);
    const page = await context.newPage();
    page.setDefaultTimeout(kDeadline);
    const reportPage = new ReportPage(context, page);
    await page.goto(url);
    return reportPage;
  }

  constructor(context, page) {
    this.context = context;
    this.page = page;
    // Every request of the page, by URL, the page itself among them.
    this.requests = [];
    // Uncaught errors and failed console messages of the page.
    this.errors = [];
    page.on('request', (request) => this.requests.push(request.url()));
    page.on('pageerror', (error) => this.errors.push(error.stack ?? String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') this.errors.push(message.text());
    });
  }

  async close() {
    await this.context.close();
  }

  // Chooses what the program finds under `name`: bytes (a Buffer or a binary string) as a
  // file of that name, a path of a file on the disk, 'sample', or null for no file at all.
  async choose(name, content) {
    const row = this.page.locator(`.file-row[data-name="${name}"]`);
    if (content === null) {
      await row.getByRole('button', {name: `${name}: nincs fájl`}).click();
    } else if (content === 'sample') {
      await row.getByRole('button', {name: `${name}: a minta`}).click();
    } else if (typeof content === 'string' && content.startsWith('/')) {
      await this.page.setInputFiles(inputOf[name], content);
    } else {
      const buffer = Buffer.isBuffer(content) ? content : Buffer.from(content, 'latin1');
      await this.page.setInputFiles(inputOf[name], {name, mimeType: 'text/plain', buffer});
    }
  }

  // Chooses each of `files` (name → content, as for `choose`), the samples for the rest.
  async chooseAll(files) {
    for (const name of Object.keys(inputOf)) {
      await this.choose(name, name in files ? files[name] : 'sample');
    }
  }

  // Drops files on the terminal, as a file manager does: name → bytes (a binary string).
  async drop(files) {
    const payload = Object.entries(files).map(
        ([name, content]) => [name, Buffer.from(content, 'latin1').toString('base64')]);
    await this.page.evaluate((dropped) => {
      const transfer = new DataTransfer();
      for (const [name, base64] of dropped) {
        const bytes = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
        transfer.items.add(new File([bytes], name, {type: 'text/plain'}));
      }
      const target = document.getElementById('terminal');
      for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(new DragEvent(type, {dataTransfer: transfer, bubbles: true,
                                                  cancelable: true}));
      }
    }, payload);
  }

  // Drops files of the disk on the terminal through the browser itself, as a file manager
  // does: the page gets their handles too.
  async dropFromDisk(paths) {
    const box = await this.page.locator('#terminal').boundingBox();
    const at = {x: box.x + box.width / 2, y: box.y + box.height / 2};
    const session = await this.context.newCDPSession(this.page);
    const data = {items: [], files: paths, dragOperationsMask: 1};
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await session.send('Input.dispatchDragEvent', {type, ...at, data});
    }
    await session.detach();
  }

  // What the page says above the terminal about the chosen files: a text for each file it
  // warns about.
  async fileWarnings() {
    return this.page.locator('#file-warnings > p').allTextContents();
  }

  // What the page says is chosen for `name`.
  async chosen(name) {
    return this.page.locator(`.file-row[data-name="${name}"] .chosen`).textContent();
  }

  // Starts a run again with the files chosen now.
  async runAgain() {
    await this.page.getByRole('button', {name: 'Futtatás újra'}).click();
  }

  async status() {
    return this.page.locator('#status').textContent();
  }

  // Waits until the status line says that the program waits for a key.
  async waitForKeyWait() {
    await this.page.waitForFunction(
        (text) => document.getElementById('status').textContent === text, kKeyWaitStatus);
  }

  // Waits for the run's end; gives its exit code and error report, and checks that the
  // status line adds nothing else but `added`.
  async waitForEnd({added = ''} = {}) {
    const handle = await this.page.waitForFunction(
        () => /^Kilépési kód: /.test(document.getElementById('status').textContent) &&
              document.getElementById('status').textContent);
    const text = await handle.jsonValue();
    const end = parseEndStatus(text);
    assert.ok(end, text);
    assert.equal(end.added, added, text);
    return {code: end.code, errorReport: end.errorReport};
  }

  // Waits for the run's end and checks that it ended as the POSIX build's run `posix` did: the
  // same exit code and error report, the screen as that run left it, the same result file;
  // the status line adding `added`. Gives the end.
  async expectEndedAs(posix, {added = ''} = {}) {
    const end = await this.waitForEnd({added});
    assert.deepEqual(end, {code: posix.code, errorReport: posix.errorReport});
    // The screen stays as the program left it.
    assert.deepEqual(await this.rows(), pcScreenRows(posix.screen));
    assert.deepEqual(await this.downloadResultFile(), posix.resultFile);
    return end;
  }

  // The terminal's rows, scrolled-off ones first, once it has shown all it was given;
  // without spaces at their ends and empty rows at the end.
  async rows() {
    return trimmedRows(await this.page.evaluate(() => new Promise((resolve) => {
      const terminal = window.proteinReport.terminal;
      terminal.write('', () => {
        const buffer = terminal.buffer.active;
        const rows = [];
        for (let i = 0; i < buffer.length; ++i) rows.push(buffer.getLine(i).translateToString(true));
        resolve(rows);
      });
    })));
  }

  // Waits until the terminal's last row that is not empty is `text`; gives all rows.
  async waitForLastRow(text) {
    try {
      await this.page.waitForFunction((last) => {
        const buffer = window.proteinReport.terminal.buffer.active;
        for (let i = buffer.length - 1; i >= 0; --i) {
          const row = buffer.getLine(i).translateToString(true).replace(/ +$/, '');
          if (row !== '') return row === last;
        }
        return last === '';
      }, text);
    } catch (error) {
      throw new Error(`the terminal's last row is not "${text}":\n${(await this.rows()).join('\n')}`,
                      {cause: error});
    }
    return this.rows();
  }

  // Downloads the result file from the page's link; gives its bytes. The keyboard's focus
  // goes back to the terminal, where the click on the link took it from.
  async downloadResultFile() {
    const link = this.page.getByRole('link', {name: 'eredmeny.txt letöltése'});
    const [download] = await Promise.all([this.page.waitForEvent('download'), link.click()]);
    await this.focusTerminal();
    return readFileSync(await download.path());
  }

  // Gives the terminal the keyboard's focus, as a click on it does.
  async focusTerminal() {
    await this.page.locator('#terminal').click();
  }

  // Whether the page offers the result file for download.
  async offersResultFile() {
    return this.page.getByRole('link', {name: 'eredmeny.txt letöltése'}).isVisible();
  }
}
