// What assistive technology gets from the page: axe-core's check of it, and the text of its
// accessibility tree as Chromium gives it to a screen reader.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// Checks the page as it is now with axe-core: no violation of any of its rules.
export async function expectNoAxeViolations(page, state) {
  // Evaluated by the browser's debugging interface, which the page's policy does not govern:
  // the page itself runs no script but its own.
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const results = await window.axe.run(document, {resultTypes: ['violations']});
    return results.violations.map((violation) => ({
      rule: violation.id,
      nodes: violation.nodes.map((node) => node.target.join(' ')),
    }));
  });
  assert.deepEqual(violations, [], `axe-core's violations ${state}`);
}

// The names and texts of the accessibility tree's nodes that a screen reader reads, in the
// tree's order.
export async function accessibleTexts(page) {
  const session = await page.context().newCDPSession(page);
  try {
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    return nodes.filter((node) => !node.ignored)
        .map((node) => node.name?.value ?? '')
        .filter((text) => text !== '');
  } finally {
    await session.detach();
  }
}
