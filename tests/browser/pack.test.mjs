// The bundle of ES modules for kemi.html (web/bundle.mjs): it runs modules
// as a browser does and refuses what it cannot wire. Needs no browser and
// no built site.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { runInNewContext } from 'node:vm';

const Root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const Web = join(Root, 'web');
const { bundle } = await import(join(Web, 'bundle.mjs'));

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
    [user("const b = import('./b.js');\n"), /main\.js: no dynamic import/],
    [user('const here = import.meta.url;\n'), /main\.js: no dynamic import or import\.meta/],
    [user("import { a } from './b.js';\nfunction a() {}\n"), /main\.js: a is imported and declared/],
    [user('export function broken( {\n'), /the bundle of main\.js does not parse/],
  ]) {
    assert.throws(() => bundle('main.js', readFrom(modules)), problem, JSON.stringify(modules['main.js']));
  }
});
