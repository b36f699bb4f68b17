// Puts the page together into one HTML file that needs nothing else: the
// page's own HTML, CSS and JavaScript, xterm.js and its CSS, the program's
// JavaScript and WebAssembly, the sample input files, the tables of the
// characters that the program counts two columns and no column for, and code
// page 852's characters. Its
// Content-Security-Policy allows the page's own inline scripts (by their
// hashes), inline styles, WebAssembly and workers made from the page's own
// script, and no request of any kind.
//
//   node web/build_page.mjs --program=build-web/protein-report.js --output=build-web/protein-report.html
//
// The WebAssembly is taken from beside the program's JavaScript (.wasm).
import {createHash} from 'node:crypto';
import {readFileSync, renameSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {xtermScript} from './xterm_script.mjs';

const sourceDir = dirname(dirname(fileURLToPath(import.meta.url)));
const options = Object.fromEntries(process.argv.slice(2).map((argument) => {
  const match = /^--([a-z-]+)=(.*)$/.exec(argument);
  if (!match) fail(`unknown argument ${argument}`);
  return [match[1], match[2]];
}));
for (const required of ['program', 'output']) {
  if (!options[required]) fail(`--${required}= is missing`);
}
const xtermDir = options.xterm ?? join(sourceDir, 'node_modules', '@xterm', 'xterm');

function fail(message) {
  console.error(`build_page: ${message}`);
  process.exit(1);
}

function read(path) {
  return readFileSync(path, 'utf8');
}
const webFile = (name) => read(join(sourceDir, 'web', name));

// Script text as it may stand inside <script>, in Latin-1: nothing in it may end the element
// early.
function scriptText(text, what) {
  if (/<\/script|<!--/i.test(text)) fail(`${what} holds "</script" or "<!--"`);
  return scriptInLatin1(text);
}

// The page holds no character beyond Latin-1, so that the browser keeps all of its text one
// byte a character and reads it quicker, the scripts above all. The others are written as
// character references in the markup and as escapes in the scripts and the CSS.
const beyondLatin1 = /[^\0-\xff]/g;  // UTF-16 units, as JavaScript's escapes count them
const charactersBeyondLatin1 = /[^\0-\xff]/gu;
function markupInLatin1(text) {
  return text.replace(charactersBeyondLatin1,
                      (character) => `&#x${character.codePointAt(0).toString(16)};`);
}
function scriptInLatin1(text) {
  return text.replace(beyondLatin1,
                      (unit) => `\\u${unit.charCodeAt(0).toString(16).padStart(4, '0')}`);
}
function styleInLatin1(text) {
  return text.replace(charactersBeyondLatin1,
                      (character) => `\\${character.codePointAt(0).toString(16)} `);
}

function hashOf(text) {
  return `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
}

const program = options.program;
const wasm = readFileSync(program.replace(/\.js$/, '.wasm'));
const licence = read(join(xtermDir, 'LICENSE'));
if (licence.includes('--')) fail('the licence of xterm.js would end its HTML comment');
if (licence.match(beyondLatin1)) fail('the licence of xterm.js holds characters beyond Latin-1');

// The program's wide characters and its characters of no width, [first, last] code point
// ranges, from the tables that its console counts the columns of typed characters by: the
// page's terminal counts them alike.
function characterWidths() {
  const source = read(join(sourceDir, 'src', 'platform', 'pc_console', 'character_width.cc'));
  const ranges = (name) => {
    const table = new RegExp(`${name}\\[\\] = \\{([^;]*)\\};`).exec(source);
    if (!table) fail(`character_width.cc has no table ${name}`);
    const found = Array.from(table[1].matchAll(/\{\s*(0x[0-9A-Fa-f]+),\s*(0x[0-9A-Fa-f]+)\s*\}/g),
                             (range) => [Number(range[1]), Number(range[2])]);
    if (found.length === 0) fail(`the table ${name} of character_width.cc is empty`);
    return found;
  };
  return {wide: ranges('kWideCharacters'), zeroWidth: ranges('kZeroWidthCharacters')};
}

// The characters of code page 852's bytes 0x80 to 0xFF, as code points, from the program's
// own table: the page converts UTF-8 files to those bytes.
function codePage852UpperHalf() {
  const source = read(join(sourceDir, 'src', 'platform', 'pc_console', 'code_page_852.h'));
  const table = /kCodePage852Characters\[\] = \{(.*?)\n\};/s.exec(source);
  if (!table) fail('code_page_852.h has no table kCodePage852Characters');
  const characters = Array.from(table[1].matchAll(/U'(\\u[0-9A-Fa-f]{4}|[^'\\]|\\.)'/g),
                                (entry) => entry[1]);
  if (characters.length !== 256) fail('the table kCodePage852Characters has not 256 entries');
  return characters.slice(128).map((character) => {
    if (!character.startsWith('\\u')) fail(`kCodePage852Characters holds ${character} above 0x7F`);
    return Number.parseInt(character.slice(2), 16);
  });
}

const samples = {};
for (const name of ['aminosav.txt', 'bsa.txt']) {
  samples[name] = readFileSync(join(sourceDir, 'examples', name)).toString('base64');
}

const scripts = {
  XTERM_JS: scriptText(xtermScript(xtermDir), 'xterm.js'),
  PROGRAM_JS: scriptText(read(program), 'the program'),
  TERMINAL_JS: scriptText(webFile('terminal_view.js'), 'terminal_view.js'),
  INPUT_FILE_CHECK_JS: scriptText(webFile('input_file_check.js'), 'input_file_check.js'),
  PAGE_JS: scriptText(webFile('page.js'), 'page.js'),
};
const contentSecurityPolicy = [
  "default-src 'none'",
  `script-src ${Object.values(scripts).map(hashOf).join(' ')} 'wasm-unsafe-eval'`,
  "style-src 'unsafe-inline'",
  // The worker that reads a chosen file's blocks, made from the page's own script.
  'worker-src blob:',
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const pieces = {
  CONTENT_SECURITY_POLICY: contentSecurityPolicy,
  XTERM_CSS: styleInLatin1(read(join(xtermDir, 'css', 'xterm.css'))),
  PAGE_CSS: styleInLatin1(webFile('page.css')),
  SAMPLE_FILES: JSON.stringify(samples),
  CHARACTER_WIDTHS: JSON.stringify(characterWidths()),
  CODE_PAGE_852: JSON.stringify(codePage852UpperHalf()),
  PROGRAM_WASM: wasm.toString('base64'),
  XTERM_LICENSE: `xterm.js ${JSON.parse(read(join(xtermDir, 'package.json'))).version}\n\n${licence}`,
  ...scripts,
};
const template = markupInLatin1(webFile('protein-report.html'));
const page = template.replace(/@([A-Z][A-Z0-9_]*)@/g, (placeholder, name) => {
  if (!(name in pieces)) fail(`the page has an unknown piece ${placeholder}`);
  return pieces[name];
});
if (page.match(beyondLatin1)) fail('the page holds characters beyond Latin-1');
// Whole or not at all: a build that fails leaves no half page behind.
writeFileSync(`${options.output}.new`, page);
renameSync(`${options.output}.new`, options.output);
