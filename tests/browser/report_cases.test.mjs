// The page's runs on a table of input files, opened from the disk and from a web server on
// 127.0.0.1: the terminal shows what the POSIX build shows for the same files, the result
// file downloads with the POSIX build's bytes, and the exit code and error report agree.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {pageFileUrl} from './support/paths.mjs';
import {pcScreenRows} from './support/pc_screen.mjs';
import {runPosix} from './support/posix_program.mjs';
import {ReportPage} from './support/report_page.mjs';
import {sharedBrowserAndServer} from './support/test_browser.mjs';
import {oneLetterPerLine, tableWithLine, tableWithLineEnds,
        tableWithNames} from './support/sample_files.mjs';

// Each case: its input files, name → code page 852 bytes (as a string), or null for none;
// the samples for a name left out.
const cases = [
  {name: 'the samples', files: {}},
  {name: 'no aminosav.txt', files: {'aminosav.txt': null}},
  {name: 'no bsa.txt', files: {'bsa.txt': null}},
  {name: 'an empty sequence', files: {'bsa.txt': ''}},
  // Line 2 is the carbon count of the first amino acid.
  {name: 'a count line 12x', files: {'aminosav.txt': tableWithLine(2, '12x')}},
  {name: 'a letter that no amino acid has', files: {'bsa.txt': 'G\r\nx\r\nA\r\n'}},
  {name: 'a thousand letters', files: {'bsa.txt': oneLetterPerLine('G'.repeat(998) + 'RA')}},
  {name: 'a thousand and one letters',
   files: {'bsa.txt': oneLetterPerLine('G'.repeat(998) + 'RAG')}},
  // ESC, SOH, DEL, NUL and TAB show as the PC's glyphs; BEL beeps; BS and LF move the cursor.
  {name: 'control bytes in names', files: {'aminosav.txt': tableWithNames({
    Glicin: 'Gli\x1bcin\x01',
    Alanin: 'Ala\x07nin',
    Szerin: 'Sze\x08rin',
    Valin: 'Va\nlin',
    Treonin: 'Tre\x7fo\x00nin\x09',
  })}},
  // "N…N 75" fills the row to its end: an empty row follows.
  {name: 'a line exactly 80 columns wide',
   files: {'aminosav.txt': tableWithNames({Glicin: 'N'.repeat(77)})}},
  {name: 'a line longer than 80 columns',
   files: {'aminosav.txt': tableWithNames({Glicin: 'N'.repeat(100)})}},
  {name: 'every byte from 0x80 up in names', files: {'aminosav.txt': tableWithNames({
    Glicin: Array.from({length: 64}, (_, i) => String.fromCharCode(0x80 + i)).join(''),
    Alanin: Array.from({length: 64}, (_, i) => String.fromCharCode(0xC0 + i)).join(''),
  })}},
  {name: 'a table with CR line ends', files: {'aminosav.txt': tableWithLineEnds('\r')}},
  {name: 'a table with LF line ends', files: {'aminosav.txt': tableWithLineEnds('\n')}},
  {name: 'a sequence with CR LF line ends', files: {'bsa.txt': oneLetterPerLine('GCFRA')}},
  {name: 'a sequence with CR line ends', files: {'bsa.txt': oneLetterPerLine('GCFRA', '\r')}},
  // Without a CR the whole file is one line, whose letter is G.
  {name: 'a sequence with LF line ends', files: {'bsa.txt': oneLetterPerLine('GCFRA', '\n')}},
];

function posixFiles(files) {
  return Object.fromEntries(Object.entries(files).map(
      ([name, content]) => [name, content === null ? null : Buffer.from(content, 'latin1')]));
}

const shared = sharedBrowserAndServer();

for (const [origin, url] of [['file://', () => pageFileUrl], ['127.0.0.1', () => shared.server.url]]) {
  describe(`the page opened from ${origin}`, () => {
    for (const {name, files} of cases) {
      test(name, async () => {
        const posix = await runPosix(posixFiles(files));
        const expectedRows = pcScreenRows(posix.screen);
        const page = await ReportPage.open(shared.browser, url());
        try {
          await page.chooseAll(files);
          await page.runAgain();
          if (posix.code === 0) {
            // The result file is complete before the final wait.
            await page.waitForKeyWait();
            assert.deepEqual(await page.rows(), expectedRows);
            assert.deepEqual(await page.downloadResultFile(), posix.resultFile);
            await page.page.keyboard.press('Enter');
          }
          await page.expectEndedAs(posix);
          assert.deepEqual(page.errors, []);
        } finally {
          await page.close().catch(() => {});
        }
      });
    }
  });
}
