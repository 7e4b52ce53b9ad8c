// What every browser test needs, whichever browser it drives: where the
// project and the built site are, where artefacts go, and the skip of a
// test whose browser or modules this machine lacks.
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const Root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const Site = resolve(process.env.KEMI_WEB_SITE || join(Root, 'build-web'));
// The built kemi, run natively by the tests that compare with its answers
// or host a table.
export const Program = process.env.KEMI_PROGRAM || join(Root, 'build', 'kemi');
// The sample chart file.
export const Sample = join(Root, 'data', 'charts-sample.txt');
// The tests' interface to the page (window.kemiTest), loaded by the tests
// before the page's own scripts.
export const TestInterface = join(Root, 'tests', 'browser', 'test_interface.js');

// A test file without what it needs is skipped (status 77), with the reason:
// things are [path, what it is] besides the site itself.
export function skipWithout(things) {
  const missing = [[join(Site, 'index.html'), 'the web site (make web)'], ...things]
    .filter(([path]) => !existsSync(path));
  if (missing.length > 0) {
    console.log(`skipped: no ${missing.map(([, what]) => what).join(', no ')}`);
    process.exit(77);
  }
}

// How long a browser may take to start before its test fails.
export const StartTimeout = 30_000;

// A browser started: the promise's value, or, when it fails or takes more
// than StartTimeout, an error that leads with what the browser itself said
// (said(): its standard error so far), as a sandbox that cannot be made (no
// user namespaces, as in many containers) has it, and then the first line
// of the driver's own error.
export async function started(what, starting, said = () => '') {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no answer within ${StartTimeout / 1000} s`)), StartTimeout);
  });
  try {
    return await Promise.race([starting, late]);
  } catch (error) {
    const own = said().split('\n').map((line) => line.trim()).filter((line) => line !== '').slice(-12);
    const message = (error instanceof Error ? error.message || error.name : String(error)).split('\n')[0];
    throw new Error(`${what} did not start${own.length ? `:\n  ${own.join('\n  ')}` : ''}\n(${message})`, { cause: error });
  } finally {
    clearTimeout(timer);
  }
}

// The environment for the built kemi run natively by a test: a state and a
// configuration folder of this test's own (XDG_STATE_HOME,
// XDG_CONFIG_HOME), never the person's, removed when the test ends.
let home;
export function programEnv() {
  if (!home) {
    home = mkdtempSync(join(tmpdir(), 'kemi-browser-test.'));
    process.on('exit', () => rmSync(home, { recursive: true, force: true }));
  }
  return { ...process.env, XDG_STATE_HOME: join(home, 'state'), XDG_CONFIG_HOME: join(home, 'config') };
}

// Where the tests leave what a person may want to look at.
export function artefacts() {
  const dir = resolve(process.env.KEMI_ARTEFACTS || join(Root, 'build', 'browser-artefacts'));
  mkdirSync(dir, { recursive: true });
  return dir;
}

// A chance as the Odds panel shows it: two decimals, and the ends that
// rounding would hide written as beyond them.
export const percent = (chance) => {
  const p = 100 * chance;
  if (chance > 0 && p < 0.005) return '<0.01%';
  if (chance < 1 && p >= 99.995) return '>99.99%';
  return p.toFixed(2) + '%';
};

// Run in the page (each stands alone, for any driver's evaluate): the Odds
// panel's figures as name -> value, and where on the page its chart shows
// a range.
export function oddsFigures() {
  const out = {};
  const items = [...document.querySelectorAll('#odds-range dl > *')];
  for (let i = 0; i + 1 < items.length; i += 2) out[items[i].textContent] = items[i + 1].textContent;
  return out;
}

export function oddsRangeAt(range) {
  const svg = document.querySelector('#odds-plot svg');
  const box = svg.getBoundingClientRect();
  const scale = box.width / svg.viewBox.baseVal.width;
  const x = Number(svg.dataset.x0) + Number(svg.dataset.dx) * (range - Number(svg.dataset.from));
  return { x: box.left + x * scale, y: box.top + box.height / 2 };
}
