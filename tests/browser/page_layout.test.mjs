// The page's screen in windows of the usual sizes, zoomed, and on phones (Chromium's
// emulation of one: touch, three device pixels to a CSS pixel): the report large enough to
// read, all of it within reach, the Enter button for a screen without a keyboard.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {expectNoAxeViolations} from './support/accessibility.mjs';
import {pageFileUrl} from './support/paths.mjs';
import {pcScreenRows} from './support/pc_screen.mjs';
import {runPosix} from './support/posix_program.mjs';
import {ReportPage} from './support/report_page.mjs';
import {sharedBrowserAndServer} from './support/test_browser.mjs';

const shared = sharedBrowserAndServer();

async function withPage(url, options, body) {
  const page = await ReportPage.open(shared.browser, url, options);
  try {
    await body(page);
  } finally {
    await page.close().catch(() => {});
  }
}

// The terminal's font in CSS pixels, its columns and rows, and where the screen, the status
// line and the download link lie in the window; once the font has settled after the last
// change of the window.
async function screenLayout(page) {
  const handle = await page.page.waitForFunction(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const terminal = window.proteinReport.terminal;
      const box = (selector) => {
        const rect = document.querySelector(selector).getBoundingClientRect();
        return {left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom};
      };
      const frame = document.getElementById('terminal');
      resolve({
        font: terminal.options.fontSize,
        pixelRatio: window.devicePixelRatio,
        cols: terminal.cols,
        rows: terminal.rows,
        screen: box('.xterm-screen'),
        status: box('#status'),
        download: box('#download'),
        enter: box('#enter'),
        hint: box('#touch-hint'),
        window: {width: window.innerWidth, height: window.innerHeight},
        pageWidth: document.documentElement.scrollWidth,
        frame: {width: frame.clientWidth, scrollWidth: frame.scrollWidth},
      });
    }));
  }));
  return handle.jsonValue();
}

// Whether the box lies wholly in the window, unscrolled.
function inWindow(box, window) {
  return box.left >= 0 && box.top >= 0 && box.right <= window.width &&
         box.bottom <= window.height;
}

const phone = {isMobile: true, hasTouch: true, deviceScaleFactor: 3};

// A finger's swipe from the middle of the terminal's frame, by `dx` and `dy` CSS pixels.
async function swipe(page, dx, dy) {
  const session = await page.context.newCDPSession(page.page);
  const frame = await page.page.locator('#terminal').boundingBox();
  const x = frame.x + frame.width / 2;
  const y = frame.y + frame.height / 2;
  const steps = 20;
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  for (let step = 1; step <= steps; ++step) {
    await session.send('Input.dispatchTouchEvent', {
      type: 'touchMove',
      touchPoints: [{x: x + dx * step / steps, y: y + dy * step / steps}],
    });
  }
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await session.detach();
}

describe('the page\'s screen', () => {
  // A laptop's window, one at 125 % scaling, a full-HD one, a laptop's of fine pixels (which
  // is no zoom): the report at least this large (CSS pixels), and during the final wait all of
  // the screen, the status line and the download link in the window.
  for (const [width, height, smallest, scale] of [
    [1366, 617, 14, 1], [1024, 490, 11, 1], [1920, 947, 20, 1], [1366, 617, 14, 2],
  ]) {
    test(`in a ${width}×${height} window of scale ${scale}: at least ${smallest} px, all in view`,
         async () => {
      await withPage(pageFileUrl, {viewport: {width, height}, deviceScaleFactor: scale},
                     async (page) => {
        await page.waitForKeyWait();
        const layout = await screenLayout(page);
        assert.ok(layout.font >= smallest, JSON.stringify(layout));
        assert.deepEqual([layout.cols, layout.rows], [80, 25]);
        for (const part of ['screen', 'status', 'download']) {
          assert.ok(inWindow(layout[part], layout.window), `${part}: ${JSON.stringify(layout)}`);
        }
        assert.ok(await page.offersResultFile());
        await expectNoAxeViolations(page.page, `in a ${width}×${height} window`);
      });
    });
  }

  test('zoomed, the report grows: at 200 % at least 1.5 times, never smaller', async () => {
    await withPage(pageFileUrl, {viewport: {width: 1366, height: 617}}, async (page) => {
      await page.waitForKeyWait();
      const unzoomed = await screenLayout(page);
      const session = await page.context.newCDPSession(page.page);
      // The browser's zoom: the window's CSS pixels fewer, each of more device pixels.
      const zoomTo = async (level) => {
        await session.send('Emulation.setDeviceMetricsOverride', {
          width: Math.round(1366 / level), height: Math.round(617 / level),
          deviceScaleFactor: level, mobile: false,
        });
        await page.page.waitForFunction((ratio) => window.devicePixelRatio === ratio, level);
        return screenLayout(page);
      };
      const devicePixels = (layout) => layout.font * layout.pixelRatio;
      for (const [level, growth] of [[1.25, 1], [1.5, 1], [2, 1.5]]) {
        const zoomed = await zoomTo(level);
        assert.ok(devicePixels(zoomed) >= growth * devicePixels(unzoomed),
                  `${level}: ${JSON.stringify({unzoomed, zoomed})}`);
        assert.deepEqual([zoomed.cols, zoomed.rows], [80, 25]);
      }
      // The page is no wider than the window: the terminal's frame scrolls sideways.
      const zoomed = await screenLayout(page);
      assert.ok(zoomed.pageWidth <= zoomed.window.width, JSON.stringify(zoomed));
      // Back at 100 %, as before.
      assert.equal((await zoomTo(1)).font, unzoomed.font);
    });
  });

  for (const [width, height] of [[360, 740], [390, 844]]) {
    test(`on a ${width} px phone upright: 11 px at least, each row within a swipe`, async () => {
      await withPage(pageFileUrl, {...phone, viewport: {width, height}}, async (page) => {
        await page.waitForKeyWait();
        const layout = await screenLayout(page);
        assert.ok(layout.font >= 11, JSON.stringify(layout));
        assert.ok(layout.pageWidth <= width, JSON.stringify(layout));
        // A swipe to the left inside the frame brings the rows' ends into view, and moves the
        // page not at all; one down brings the scrolled-off rows.
        assert.ok(layout.frame.scrollWidth > layout.frame.width, JSON.stringify(layout));
        await swipe(page, -3 * width, 0);
        const swiped = await page.page.evaluate(() => ({
          pageScrolled: window.scrollX,
          screenRight: document.querySelector('.xterm-screen').getBoundingClientRect().right,
          frameRight: document.getElementById('terminal').getBoundingClientRect().right,
        }));
        assert.equal(swiped.pageScrolled, 0);
        assert.ok(swiped.screenRight <= swiped.frameRight, JSON.stringify(swiped));
        await swipe(page, 0, height);
        assert.equal(await page.page.evaluate(
            () => window.proteinReport.terminal.buffer.active.viewportY), 0);
        await expectNoAxeViolations(page.page, `on a ${width} px phone`);
      });
    });
  }

  // All 80 columns, and during the final wait the status line, the Enter button, the line
  // about the tap and the download link on the first screen, unscrolled: the program waits
  // for the button, which the user must not have to look for. Phones of two sizes on their
  // side, the larger wide enough for the other controls beside the terminal.
  for (const [width, height] of [[844, 390], [926, 428]]) {
    test(`on a phone on its side (${width}×${height}): 80 columns, the run's controls in view`,
         async () => {
      await withPage(pageFileUrl, {...phone, viewport: {width, height}}, async (page) => {
        await page.waitForKeyWait();
        const layout = await screenLayout(page);
        assert.ok(layout.screen.left >= 0 && layout.screen.right <= layout.window.width,
                  JSON.stringify(layout));
        assert.ok(layout.frame.scrollWidth <= layout.frame.width, JSON.stringify(layout));
        assert.ok(layout.font >= 11, JSON.stringify(layout));
        assert.ok(layout.pageWidth <= layout.window.width, JSON.stringify(layout));
        for (const part of ['status', 'enter', 'hint', 'download']) {
          assert.ok(inWindow(layout[part], layout.window), `${part}: ${JSON.stringify(layout)}`);
        }
        // Beside the screen, not over it.
        for (const part of ['status', 'enter', 'hint']) {
          assert.ok(layout[part].left >= layout.screen.right ||
                    layout[part].top >= layout.screen.bottom, `${part}: ${JSON.stringify(layout)}`);
        }
        const enter = page.page.getByRole('button', {name: 'Enter', exact: true});
        await enter.tap();
        assert.equal((await page.waitForEnd()).code, 0);
        assert.equal(await page.page.evaluate(() => window.scrollY), 0);
        await expectNoAxeViolations(page.page, `on a ${width}×${height} phone on its side`);
      });
    });
  }

  test('on a 320 px phone: nothing wider than the screen', async () => {
    await withPage(pageFileUrl, {...phone, viewport: {width: 320, height: 568}}, async (page) => {
      await page.waitForKeyWait();
      const widest = await page.page.evaluate(() => {
        let right = 0;
        for (const element of document.querySelectorAll('body *')) {
          // The terminal's own parts scroll inside its frame.
          if (element.closest('.xterm') || element.closest('#transcript')) continue;
          right = Math.max(right, element.getBoundingClientRect().right);
        }
        return {right, pageWidth: document.documentElement.scrollWidth};
      });
      assert.ok(widest.right <= 320 && widest.pageWidth <= 320, JSON.stringify(widest));
    });
  });

  for (const [origin, url] of [['file://', () => pageFileUrl], ['127.0.0.1', () => shared.server.url]]) {
    test(`on a phone, from ${origin}: the Enter button ends the final wait`, async () => {
      const posix = await runPosix({});
      await withPage(url(), {...phone, viewport: {width: 390, height: 844}}, async (page) => {
        const enter = page.page.getByRole('button', {name: 'Enter', exact: true});
        const hint = page.page.getByText('Érintse meg a program képernyőjét');
        await page.waitForKeyWait();
        assert.ok(await enter.isVisible());
        assert.ok(await hint.isVisible());
        // What is typed before it stays typed: the button is the Enter key.
        await page.page.evaluate(() => window.proteinReport.terminal.paste('ab'));
        await page.waitForLastRow('ab');
        await enter.tap();
        assert.deepEqual(await page.waitForEnd(), {code: 0, errorReport: ''});
        assert.deepEqual(await page.rows(), [...pcScreenRows(posix.screen), 'ab']);
        assert.equal(await enter.isVisible(), false);
        assert.equal(await hint.isVisible(), false);
        assert.deepEqual(page.errors, []);
      });
    });
  }

  test('on a computer the button is there, the line about the tap is not', async () => {
    await withPage(pageFileUrl, {viewport: {width: 1366, height: 617}}, async (page) => {
      await page.waitForKeyWait();
      assert.ok(await page.page.getByRole('button', {name: 'Enter', exact: true}).isVisible());
      assert.equal(await page.page.getByText('Érintse meg a program képernyőjét').isVisible(),
                   false);
      await page.page.getByRole('button', {name: 'Enter', exact: true}).click();
      assert.equal((await page.waitForEnd()).code, 0);
    });
  });
});
