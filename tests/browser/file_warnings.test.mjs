// Files as today's editors write them: the page says above the terminal what it has found in
// a chosen file (LF line ends alone, UTF-8 text), runs the program on the bytes as they are,
// and converts the file for a run when asked, offering the converted file for download.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, test} from 'node:test';

import {pageFileUrl} from './support/paths.mjs';
import {usePageSession, withPage} from './support/page_session.mjs';
import {pcScreenRows} from './support/pc_screen.mjs';
import {runPosix, sampleFile} from './support/posix_program.mjs';
import {oneLetterPerLine, tableWithLineEnds} from './support/sample_files.mjs';

// The sample table in UTF-8: its one letter beyond ASCII is code page 852's á (0xA0).
const sampleTable = sampleFile('aminosav.txt');
const tableInUtf8 = Buffer.from(sampleTable.toString('latin1').replaceAll('\xa0', 'á'), 'utf8');

// Each case: the file chosen as `name`; what the warning must say; and the file that
// conversion gives, or null where the page offers none.
const cases = [
  {name: 'aminosav.txt', what: 'a table with LF line ends',
   content: Buffer.from(tableWithLineEnds('\n'), 'latin1'),
   says: [new RegExp('^Az aminosav\\.txt sorai csak soremeléssel \\(LF\\) végződnek, ' +
                     'kocsivissza \\(CR\\) nélkül\\. A program CR LF sorvégeket vár')],
   converted: sampleTable},
  {name: 'aminosav.txt', what: 'a table in UTF-8',
   content: tableInUtf8,
   says: [new RegExp('^Az aminosav\\.txt UTF-8 kódolású szöveg, ezekkel a nem ASCII ' +
                     'karakterekkel: „á”\\. A program a 852-es \\(közép-európai DOS\\) kódlap ' +
                     'bájtjait várja')],
   converted: sampleTable},
  {name: 'aminosav.txt', what: 'a table in UTF-8 with a byte order mark and LF line ends',
   content: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]),
                           Buffer.from(tableInUtf8.toString('utf8').replaceAll('\r\n', '\n'))]),
   says: [/sorai csak soremeléssel \(LF\)/,
          /UTF-8 kódolású szöveg, ezekkel a nem ASCII karakterekkel: „á”\./],
   converted: sampleTable},
  // Letters of code page 852 and two characters that it has no byte for: only the line ends
  // can be converted.
  {name: 'bsa.txt',
   what: 'a sequence in UTF-8 with LF line ends and characters beyond code page 852',
   content: Buffer.from(oneLetterPerLine('GCFRAőŰ€\u201d', '\n'), 'utf8'),
   says: [/^A bsa\.txt sorai csak soremeléssel/,
          /UTF-8 kódolású szöveg, ezekkel a nem ASCII karakterekkel: „ő”, „Ű”, „€”, „””\. /,
          new RegExp('Ezeknek a karaktereknek nincs bájtja a 852-es kódlapon, ezért a ' +
                     'kódolás nem alakítható át: „€”, „””\\.')],
   converted: Buffer.from(oneLetterPerLine('GCFRAőŰ€\u201d'), 'utf8')},
  {name: 'bsa.txt', what: 'a sequence in UTF-8 with CR LF line ends and a euro sign',
   content: Buffer.from(oneLetterPerLine('GCF€'), 'utf8'),
   says: [new RegExp('Ennek a karakternek nincs bájtja a 852-es kódlapon, ezért a kódolás ' +
                     'nem alakítható át: „€”\\.')],
   converted: null},
];

const session = usePageSession();

// Checks that the run shows the screen and the result file of the POSIX build on `files`, and
// ends as it does where it ends without a wait.
async function expectRunOn(page, files) {
  const posix = await runPosix(files);
  if (posix.code !== 0) return page.expectEndedAs(posix);
  await page.waitForKeyWait();
  assert.deepEqual(await page.rows(), pcScreenRows(posix.screen));
  assert.deepEqual(await page.downloadResultFile(), posix.resultFile);
}

for (const [origin, url] of session.origins) {
  describe(`the page opened from ${origin} warns of`, () => {
    for (const {name, what, content, says, converted} of cases) {
      test(what, async () => {
        await withPage(session, url(), async (page) => {
          await page.choose(name, content);
          await page.runAgain();
          // Without conversion, the bytes as they are.
          await expectRunOn(page, {[name]: content});
          const [warning, ...others] = await page.fileWarnings();
          assert.deepEqual(others, []);
          for (const sentence of says) assert.match(warning, sentence);
          assert.match(warning,
                       /Átalakítás nélkül a program a fájl bájtjait változatlanul olvassa\./);
          const convert =
              page.page.getByRole('button', {name: `${name} átalakítása erre a futtatásra`});
          if (converted === null) {
            assert.equal(await convert.count(), 0);
            return;
          }
          await convert.click();
          await expectRunOn(page, {[name]: converted});
          const [done] = await page.fileWarnings();
          assert.ok(done.startsWith(`Ebben a futtatásban ${name === 'bsa.txt' ? 'a' : 'az'} ` +
                                    `${name} átalakítva: `), done);
          const link = page.page.getByRole('link', {name: `${name} letöltése átalakítva`});
          const [download] = await Promise.all([page.page.waitForEvent('download'), link.click()]);
          assert.equal(download.suggestedFilename(), name);
          assert.deepEqual(readFileSync(await download.path()), converted);
          await page.focusTerminal();
          // A run started again reads the file as it was chosen, and warns again.
          await page.runAgain();
          await expectRunOn(page, {[name]: content});
          assert.equal((await page.fileWarnings()).length, 1);
        });
      });
    }
  });
}

test('says nothing of files in code page 852 with CR LF line ends', async () => {
  await withPage(session, pageFileUrl, async (page) => {
    await page.choose('aminosav.txt', sampleTable);
    await page.choose('bsa.txt', sampleFile('bsa.txt'));
    await page.runAgain();
    await expectRunOn(page, {});
    assert.deepEqual(await page.fileWarnings(), []);
    assert.equal(await page.page.locator('#file-warnings').isVisible(), false);
  });
});
