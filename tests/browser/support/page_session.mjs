// What a file of the page's tests shares: one headless Chromium, the page's own web server on
// 127.0.0.1 and, when asked, a scratch folder, from the file's first test to its last; and
// each test's page in a tab of its own.
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before} from 'node:test';

import {launchChromium} from './chromium.mjs';
import {startPageServer} from './page_server.mjs';
import {pageFileUrl, pagePath} from './paths.mjs';
import {ReportPage} from './report_page.mjs';

// Starts them before the file's tests and ends them after; gives {browser, server, scratch},
// filled in once the tests begin, and `origins`: [name, () => URL] of the page from the disk
// and from the server.
export function usePageSession({scratchName} = {}) {
  const session = {browser: null, server: null, scratch: null};
  before(async () => {
    session.browser = await launchChromium();
    session.server = await startPageServer(pagePath);
    if (scratchName) session.scratch = mkdtempSync(join(tmpdir(), `${scratchName}-`));
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
    if (session.scratch) rmSync(session.scratch, {recursive: true, force: true});
  });
  session.origins = [['file://', () => pageFileUrl], ['127.0.0.1', () => session.server.url]];
  return session;
}

// Opens the page from `url` (ReportPage.open's `options`), waits for the sample's run to wait
// for its key, runs `body` on it, checks that nothing went wrong in it, and closes it.
export async function withPage(session, url, body, options) {
  const page = await ReportPage.open(session.browser, url, options);
  try {
    await page.waitForKeyWait();
    await body(page);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close().catch(() => {});
  }
}
