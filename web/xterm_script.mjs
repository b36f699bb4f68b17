// xterm.js as the page inlines it: a classic script that defines `Terminal`. Its package's
// ECMAScript module is its smaller build, and ends in one export, which becomes the value of
// a function around the module's code.
import {readFileSync} from 'node:fs';
import {join} from 'node:path';

export function xtermScript(xtermDir) {
  const text = readFileSync(join(xtermDir, 'lib', 'xterm.mjs'), 'utf8');
  const ending =
      /export\s*\{\s*([A-Za-z_$][\w$]*)\s+as\s+Terminal\s*\}\s*;?\s*(\/\/# sourceMappingURL=\S*\s*)?$/;
  const match = ending.exec(text);
  if (!match) throw new Error('xterm.mjs does not end in its export of Terminal');
  return `var Terminal = (function () {\n'use strict';\n${text.slice(0, match.index)}\n` +
      `return ${match[1]};\n})();\n`;
}
