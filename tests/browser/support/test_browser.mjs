// The headless Chromium and the web server on 127.0.0.1 that a file of tests shares, started
// before its first test and closed after its last.
import {after, before} from 'node:test';

import {launchChromium} from './chromium.mjs';
import {startPageServer} from './page_server.mjs';
import {pagePath} from './paths.mjs';

// Gives {browser, server}, set once the file's tests begin.
export function sharedBrowserAndServer() {
  const shared = {browser: null, server: null};
  before(async () => {
    shared.browser = await launchChromium();
    shared.server = await startPageServer(pagePath);
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}
