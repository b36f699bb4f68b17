// Debian's Chromium, headless, for the page's tests and its benchmark.
import {accessSync, constants} from 'node:fs';
import {join} from 'node:path';

import {chromium} from 'playwright-core';

// The Chromium to run: PROTEIN_REPORT_CHROMIUM when it names one, else the first of its
// usual names on PATH.
export function chromiumExecutable() {
  const setting = process.env.PROTEIN_REPORT_CHROMIUM;
  if (setting && !setting.endsWith('-NOTFOUND')) return setting;
  for (const directory of (process.env.PATH ?? '').split(':').filter(Boolean)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      try {
        accessSync(join(directory, name), constants.X_OK);
        return join(directory, name);
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium: install it (apt-get install chromium), or name it in ' +
                  'PROTEIN_REPORT_CHROMIUM');
}

// A headless Chromium with a profile of its own that nothing outside the test reaches: no
// GPU, no shared memory, and none of its own calls home. playwright-core gives it a fresh
// user data directory, and --no-sandbox, which it needs when run as root. `switches`: more
// of Chromium's own.
export function launchChromium(switches = []) {
  return chromium.launch({
    executablePath: chromiumExecutable(),
    headless: true,
    args: [
      '--disable-gpu',
      '--disable-dev-shm-usage',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...switches,
    ],
  });
}
