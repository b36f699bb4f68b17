// A chosen file that changes on the disk: "Futtatás újra" runs on what it holds now, where the
// page holds the file's handle (a file dropped from the disk, or picked with Chromium's file
// system access); the same file chosen again is a new choice; a file that can no longer be
// read gives the program's error 5, and the status line says so in Hungarian.
import assert from 'node:assert/strict';
import {mkdtempSync, unlinkSync, utimesSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe, test} from 'node:test';

import {pageFileUrl} from './support/paths.mjs';
import {usePageSession, withPage} from './support/page_session.mjs';
import {pcScreenRows} from './support/pc_screen.mjs';
import {runPosix} from './support/posix_program.mjs';
import {unreadableFileHint} from './support/report_page.mjs';
import {oneLetterPerLine} from './support/sample_files.mjs';

const session = usePageSession({scratchName: 'protein-report-changed'});

// What bsa.txt holds when it is chosen, and after it has changed.
const firstContent = oneLetterPerLine('GCFRA');
const secondContent = oneLetterPerLine('WYCCRVGA');

// Writes `content` to `path` and makes its time of change differ from before, as an editor's
// save does a moment later.
let saves = 0;
function save(path, content) {
  writeFileSync(path, content, 'latin1');
  const time = new Date(Date.now() + 60_000 * ++saves);
  utimesSync(path, time, time);
}

// The POSIX build's run on `bsa.txt` holding `content`.
function posixOn(content) {
  return runPosix({'bsa.txt': Buffer.from(content, 'latin1')});
}

// What the POSIX build's run gives when it cannot read bsa.txt: as root every file is
// readable, so the failed opening of a missing one, with the number of access denied.
async function posixUnreadable() {
  const missing = await runPosix({'bsa.txt': null});
  return {...missing, code: 5,
          errorReport: missing.errorReport.replace('error 002 ', 'error 005 ')};
}

// Runs again and checks that the screen and the result file are those of `posix`.
async function expectReportOf(page, posix) {
  await page.runAgain();
  await page.waitForKeyWait();
  assert.deepEqual(await page.rows(), pcScreenRows(posix.screen));
  assert.deepEqual(await page.downloadResultFile(), posix.resultFile);
}

for (const [origin, url] of session.origins) {
  describe(`a chosen file that changes, the page opened from ${origin}`, () => {
    test('dropped from the disk, is read as it is now at each run', async () => {
      const path = join(mkdtempSync(join(session.scratch, 'dropped-')), 'bsa.txt');
      const [first, second] = [await posixOn(firstContent), await posixOn(secondContent)];
      save(path, firstContent);
      await withPage(session, url(), async (page) => {
        await page.dropFromDisk([path]);
        assert.equal(await page.chosen('bsa.txt'), `bsa.txt (${firstContent.length} bájt)`);
        await expectReportOf(page, first);
        save(path, secondContent);
        await expectReportOf(page, second);
        // Gone from the disk: no file to read.
        unlinkSync(path);
        await page.runAgain();
        await page.expectEndedAs(await posixUnreadable(), {added: unreadableFileHint('bsa.txt')});
      });
    });

    test('chosen in the file dialog, then again, is the file as it is then', async () => {
      const path = join(mkdtempSync(join(session.scratch, 'chosen-')), 'bsa.txt');
      const [first, second] = [await posixOn(firstContent), await posixOn(secondContent)];
      save(path, firstContent);
      // The browser's own file dialog, as browsers without handles to files have it.
      await withPage(session, url(), async (page) => {
        const chooseInDialog = async () => {
          const [chooser] = await Promise.all([page.page.waitForEvent('filechooser'),
                                               page.page.locator('#bsa-input').click()]);
          await chooser.setFiles(path);
        };
        await chooseInDialog();
        await expectReportOf(page, first);
        // Changed since it was chosen: the browser no longer reads it.
        save(path, secondContent);
        await page.runAgain();
        await page.expectEndedAs(await posixUnreadable(), {added: unreadableFileHint('bsa.txt')});
        // The same file chosen again is the file as it is now.
        await chooseInDialog();
        assert.equal(await page.chosen('bsa.txt'), `bsa.txt (${secondContent.length} bájt)`);
        await expectReportOf(page, second);
      }, {initScript: () => { delete window.showOpenFilePicker; }});
    });
  });
}

test('the file control opens the picker that gives handles, where the browser has one',
     async () => {
  await withPage(session, pageFileUrl, async (page) => {
    // The picker cannot be answered in a headless browser: intercepted, it is closed
    // without a choice, which changes nothing.
    const session = await page.context.newCDPSession(page.page);
    await session.send('Page.enable');
    await session.send('Page.setInterceptFileChooserDialog', {enabled: true});
    const opened = new Promise((resolve) => session.once('Page.fileChooserOpened', resolve));
    await page.page.locator('#bsa-input').click();
    const chooser = await opened;
    // Not the file control's own dialog, which names the control.
    assert.equal(chooser.backendNodeId, undefined);
    assert.equal(chooser.mode, 'selectSingle');
    assert.equal(await page.chosen('bsa.txt'), 'a minta (examples/bsa.txt)');
  });
});
