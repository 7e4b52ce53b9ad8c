// The site's packing (web/pack.mjs) and its bundle of the page's modules
// for kemi.html (web/bundle.mjs): the bundle runs modules as a browser
// does, refuses what it cannot wire, and the site holds every module and
// no script beside them. Needs no browser and no built site.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { runInNewContext } from 'node:vm';

const Root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const Web = join(Root, 'web');
const { bundle } = await import(join(Web, 'bundle.mjs'));
const { minifyPage, minifyScript, minifyStyle } = await import(join(Web, 'minify.mjs'));

const readFrom = (modules) => (name) => {
  if (!(name in modules)) throw new Error(`no module ${name}`);
  return modules[name];
};

function scratch() {
  return mkdtempSync(join(tmpdir(), 'kemi-pack-'));
}

// Modules that share one, import in a given order, alias, import for the
// side effect alone, and call what they import as they load.
const Modules = {
  'main.js': `import { twice as double, Counter } from './maths.js';
import './note.js';
import {
  count,
} from './counter.js';
log.push('main ' + double(21) + ' ' + new Counter().n + ' ' + count() + ' ' + typeof this);
export async function later() { return 'later'; }
`,
  'maths.js': `import { count } from './counter.js';
log.push('maths');
export function twice(n) { count(); return 2 * n; }
export class Counter { constructor() { this.n = count(); } }
export const Unit = 1;
`,
  'counter.js': `let calls = 0;
log.push('counter');
export function count() { calls += 1; return calls; }
`,
  'note.js': `import { Unit } from './maths.js';
log.push('note ' + Unit);
`,
};

test('the bundle runs the modules as ES modules run: each once, after what it imports, in order', async () => {
  const { script, files } = bundle('main.js', readFrom(Modules));
  assert.deepEqual(files, ['counter.js', 'maths.js', 'note.js', 'main.js']);
  const bundled = { log: [] };
  runInNewContext(script, bundled);

  const dir = scratch();
  try {
    writeFileSync(join(dir, 'package.json'), '{ "type": "module" }');
    for (const [name, text] of Object.entries(Modules)) writeFileSync(join(dir, name), text);
    globalThis.log = [];
    await import(pathToFileURL(join(dir, 'main.js')).href);
    assert.deepEqual(bundled.log, globalThis.log);
  } finally {
    delete globalThis.log;
    rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(bundled.log, ['counter', 'maths', 'note 1', 'main 42 2 3 undefined']);
});

// A module imported later (import('./file.js')), which imports one that has
// run and one that has not, in that order.
const LaterModules = {
  'main.js': `import { count } from './counter.js';
log.push('main ' + count());
export function later() { return import('./later.js').then(({ twice }) => twice(21)); }
export function again() { return import('./later.js').then(({ twice }) => twice(1)); }
`,
  'counter.js': Modules['counter.js'],
  'later.js': `import { count } from './counter.js';
import './note.js';
log.push('later ' + count());
export function twice(n) { return 2 * n + count() * 0; }
`,
  'note.js': `log.push('note');
`,
};

test('a module imported later runs when first asked for, after its imports, once', async () => {
  const { script, files } = bundle('main.js', readFrom(LaterModules));
  assert.deepEqual(files, ['counter.js', 'main.js', 'note.js', 'later.js']);
  const bundled = { log: [], kemi: null };
  runInNewContext(`${script.replace(/\}\)\(\);\n$/, 'kemi = modules["main.js"];\n})();\n')}`, bundled);
  assert.deepEqual(bundled.log, ['counter', 'main 1'], 'nothing of later.js before it is asked for');
  const answers = [await bundled.kemi.later(), await bundled.kemi.again()];

  const dir = scratch();
  try {
    writeFileSync(join(dir, 'package.json'), '{ "type": "module" }');
    for (const [name, text] of Object.entries(LaterModules)) writeFileSync(join(dir, name), text);
    globalThis.log = [];
    const main = await import(pathToFileURL(join(dir, 'main.js')).href);
    assert.deepEqual([await main.later(), await main.again()], answers);
    assert.deepEqual(bundled.log, globalThis.log);
  } finally {
    delete globalThis.log;
    rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(bundled.log, ['counter', 'main 1', 'note', 'later 2']);
  assert.deepEqual(answers, [42, 2]);
});

test('the bundle refuses what it cannot wire as a browser would, naming the module', () => {
  const user = (text) => ({ 'main.js': text, 'b.js': 'export function a() {}\nexport const B = 2;\n' });
  for (const [modules, problem] of [
    [{ 'main.js': "import { b } from './b.js';\n", 'b.js': "import './main.js';\nexport const b = 1;\n" },
      /main\.js: imports itself through main\.js -> b\.js -> main\.js/],
    [user("import { c } from './b.js';\n"), /main\.js: b\.js exports no c/],
    [user("import { a } from './gone.js';\n"), /no module gone\.js/],
    [user('export let count = 0;\n'), /main\.js: only named imports .*export let count/],
    [user('export default 1;\n'), /main\.js: only named imports/],
    [user("import * as b from './b.js';\n"), /main\.js: only named imports/],
    [user("import { a } from '../b.js';\n"), /main\.js: only named imports/],
    [user('export { x };\nconst x = 1;\n'), /main\.js: only named imports/],
    [user("const b = import('./' + 'b.js');\n"), /main\.js: no dynamic import but import\('\.\/file\.js'\)/],
    [user("const b = import('./gone.js');\n"), /no module gone\.js/],
    [user('const here = import.meta.url;\n'), /main\.js: no dynamic import but .*no import\.meta/],
    [user("import { a } from './b.js';\nfunction a() {}\n"), /main\.js: a is imported and declared/],
    [user('export function broken( {\n'), /the bundle of main\.js does not parse/],
  ]) {
    assert.throws(() => bundle('main.js', readFrom(modules)), problem, JSON.stringify(modules['main.js']));
  }
});

test("the page's modules bundle whole, and set no global of the page but the program's Module", () => {
  const { script, files } = bundle('page.js', (name) => readFileSync(join(Web, name), 'utf8'));
  // The Odds panel's modules, which the page loads after its first screen, come last.
  assert.deepEqual(files.slice(files.indexOf('page.js')), ['page.js', 'odds_engine.js', 'odds.js']);
  assert.ok(files.includes('view.js'), files.join(' '));
  for (const file of files) {
    const globals = [...readFileSync(join(Web, file), 'utf8').matchAll(/\bwindow\.(\w+)\s*=(?!=)/g)].map((m) => m[1]);
    assert.deepEqual(globals.filter((name) => name !== 'Module'), [], file);
  }
  assert.ok(!/\bimport\b[^(]*\bfrom\b/.test(script), 'no import left in the bundle');
});

// Scripts whose comments, indentation and blank lines go, and nothing else:
// strings, template literals (their lines too) and regular expressions that
// look like comments, divisions beside regular expressions, a comment
// between two tokens and one over lines where a statement could end.
const Tricky = `// a comment
const url = 'http://kemi.test/a//b'; // after code
const quote = "it's /* not */ a comment";
  /* a block
     over lines */
const lines = \`one
    two // kept \${1 + /* gone */ 2} \${\`in \${'side'}\`}
  three\`;
const slashes = /\\/\\/[/*]+/g.source + /[^/]/.source;
const half = 10 / 2 / 5;
const ratio = (4) / 2, shift = [8] / 4;
function f(a) { return /x\\/y/.test(a) ? 'y' : 'n'; }
const joined = 1/* inline */+2;
const ended = 3
/* where the statement may end */
-1;
result.push(url, quote, lines, slashes, half, ratio, shift, f('x/y'), joined, ended);
`;

test('the minified script does what it did, without its comments, indentation and blank lines; a page and a style sheet too', () => {
  const run = (text) => {
    const context = { result: [] };
    runInNewContext(text, context);
    return context.result;
  };
  const minified = minifyScript(Tricky);
  assert.deepEqual(run(minified), run(Tricky));
  assert.doesNotMatch(minified, /a comment\n|after code|a block|inline|may end/);
  const lines = minified.split('\n');
  assert.equal(lines.pop(), '');
  assert.deepEqual(lines.filter((line) => /^\s|\s$|^$/.test(line)), ['    two // kept ${1 + 2} ${`in ${\'side\'}`}',
    '  three`;'], 'no line blank or with blanks at its ends, but a template literal\'s');
  assert.match(minified, /\nconst ended = 3\n-1;/, 'a line break stands for the comment over lines');
  assert.match(minified, /\n {4}two \/\/ kept /, "a template literal's lines stay as they are");
  for (const unended of ["const a = 'open;\n", 'const b = /open;\n', '/* open\n', 'const c = `open\n']) {
    assert.throws(() => minifyScript(unended), /minify: an unended/, unended);
  }
  assert.equal(minifyStyle('/* the box */\n#a {\n  color: red; /* red */\n\n}\n'), '#a {\ncolor: red;\n}\n');
  assert.equal(minifyPage('<p>\n  <!-- a note\n  -->\n  two\n\n  words <b>x</b>\n</p>\n'), '<p>\ntwo\nwords <b>x</b>\n</p>\n');
  assert.throws(() => minifyPage('<pre>\n  kept\n</pre>\n'), /minify: a page with text whose blanks count/);
});

// pack.mjs on web/ with these files and a stand-in program; its status,
// its complaint and the site it made.
function pack(files) {
  const dir = scratch();
  const program = join(dir, 'program');
  mkdirSync(program);
  writeFileSync(join(program, 'kemi.js'), '// the program\n');
  writeFileSync(join(program, 'kemi.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  const site = join(dir, 'site');
  const run = spawnSync(process.execPath, [join(Web, 'pack.mjs'), '--from', Web, '--program', program,
    '--to', site, '--version', '0.0.0', ...files], { encoding: 'utf8' });
  const read = (name) => readFileSync(join(site, name), 'utf8');
  return { status: run.status, stderr: run.stderr, read, done: () => rmSync(dir, { recursive: true, force: true }) };
}

test('the site holds every module and the worker, kept by the service worker and in kemi.html, and no other script', () => {
  const modules = [...bundle('page.js', (name) => readFileSync(join(Web, name), 'utf8')).files, 'odds_worker.js'];
  const others = ['index.html', 'kemi.css', 'odds.css', 'font/kemi-vga.woff2', 'icons/kemi-192.png'];
  // The follower's page stands in the site, set apart from the page's.
  const whole = pack([...others, ...modules, 'follow.html', '--apart', 'follow.html']);
  try {
    assert.equal(whole.status, 0, whole.stderr);
    const kept = JSON.parse(whole.read('sw.js').match(/const Files = (\[[^\]]*\]);/)[1]);
    assert.deepEqual(modules.filter((name) => !kept.includes(name)), []);
    assert.ok(!kept.includes('follow.html'));
    assert.match(whole.read('follow.html'), /<html/);
    const single = whole.read('kemi.html');
    assert.doesNotMatch(single, /<script[^>]*\bsrc=|type="module"/);
    assert.match(single, /modules\["page\.js"\] = /);
    // The worker's script and the program's, for the worker's blob; the
    // panel's style sheet where the panel finds it.
    assert.match(single, /<script type="text\/plain" id="kemi-odds-worker">\n\(function \(\) \{\n'use strict';\n/);
    assert.match(whole.read('odds_worker.js'), /^\(function \(\) \{\n'use strict';\nconst modules = \{\};\nmodules\["memory\.js"\]/);
    assert.match(single, /<script id="kemi-program">\n\/\/ the program/);
    assert.match(single, /<style data-odds>\n[^<]*\n#odds \{/);
    // The scripts and style sheets go without their comments.
    for (const name of [...modules, 'kemi.css']) assert.doesNotMatch(whole.read(name), /^\s*(\/\/|\/\*)/m, name);
  } finally {
    whole.done();
  }

  for (const [files, problem] of [
    [[...others, ...modules.filter((name) => name !== 'keys.js')], /keys\.js, a module of the page, is not among the site's files/],
    [[...others, ...modules, 'sw.js'], /sw\.js is among the site's files but no module of the page/],
    [[...others, ...modules, '--apart', 'follow.html'], /follow\.html, set apart, is not among the site's files/],
  ]) {
    const refused = pack(files);
    try {
      assert.notEqual(refused.status, 0);
      assert.match(refused.stderr, problem);
    } finally {
      refused.done();
    }
  }
});
