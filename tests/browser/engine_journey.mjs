// One journey through the page by taps and typed keys, the same in every
// browser engine: the title, speeds typed, a step by a tap on the legend,
// a volley, and a reload that goes on with the turn. An engine's test gives
// it a driver:
//   goto(url), reload(), type(text), press('Enter'),
//   evaluate(fn, ...args) (fn runs in the page; it may return a promise),
//   errors() (the page's uncaught errors so far), screenshot(path).
// Taps are touch pointer events sent from the page itself: WebDriver's touch
// actions come to WebKitGTK as a mouse.
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { join } from 'node:path';

import { Root, Site } from './site.mjs';

export { artefacts, skipWithout } from './site.mjs';

const Timeout = 20_000;

export const nodeModule = (name, file) => join(Root, 'node_modules', name, file);

// A port no one listens on now.
export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The site on a free port of this machine; close() stops it.
export async function serveSite() {
  const { serve } = await import(join(Root, 'web', 'serve.mjs'));
  const server = await serve(Site, { port: 0, host: '127.0.0.1' });
  return {
    url: `http://localhost:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  };
}

// ---- In the page --------------------------------------------------------------

// The screen's 25 rows as they show, or '' before the page can say.
function screenText() {
  return typeof window.kemiScreenLines === 'function' ? window.kemiScreenLines().join('\n') : '';
}

// Resolves once the program waits with no input left and shows the text.
function shownWhenWaiting(text, timeoutMs) {
  const until = Date.now() + timeoutMs;
  return new Promise((resolve) => {
    const look = () => {
      const ready = typeof window.kemiWhenWaiting === 'function' ? window.kemiWhenWaiting() : Promise.reject();
      ready.then(() => {
        const shown = window.kemiScreenLines().join('\n');
        if (shown.includes(text) || Date.now() > until) resolve(shown);
        else setTimeout(look, 50);
      }, () => (Date.now() > until ? resolve('') : setTimeout(look, 50)));
    };
    look();
  });
}

// A finger's tap on a cell of the screen (1-based), as a touch screen sends it.
function tapCell(col, row) {
  const canvas = document.getElementById('screen');
  const box = canvas.getBoundingClientRect();
  const x = box.left + ((col - 0.5) * box.width) / 80;
  const y = box.top + ((row - 0.5) * box.height) / 25;
  const target = document.elementFromPoint(x, y) || canvas;
  const touch = {
    bubbles: true, cancelable: true, composed: true, pointerId: 2, pointerType: 'touch', isPrimary: true,
    clientX: x, clientY: y, width: 12, height: 12,
  };
  target.dispatchEvent(new PointerEvent('pointerdown', { ...touch, pressure: 0.5, buttons: 1 }));
  target.dispatchEvent(new PointerEvent('pointerup', { ...touch, pressure: 0, buttons: 0 }));
  return target === canvas || canvas.contains(target) ? 'screen' : target.id || target.tagName;
}

// ---- The journey -----------------------------------------------------------------

async function waitFor(driver, text) {
  const shown = await driver.evaluate(shownWhenWaiting, text, Timeout);
  assert.ok(shown.includes(text), `"${text}" never came on the screen:\n${shown}`);
  return shown.split('\n');
}

const impulseOf = (lines) => lines[8].slice(1, 11);
const markedSpeeds = (lines) => [...lines[10]].flatMap((ch, i) => (ch === '█' ? [(i + 1 - 13) / 2] : []));

export async function journey(driver, url, shotPath) {
  await driver.goto(`${url}?seed=5`);
  // The title first, then the speed entry of the first turn.
  const title = await driver.evaluate(() => new Promise((resolve) => {
    const until = Date.now() + 20000;
    const look = () => {
      const shown = typeof window.kemiScreenLines === 'function' ? window.kemiScreenLines().join('\n') : '';
      if (shown.includes('░░')) resolve(true);
      else if (Date.now() > until) resolve(false);
      else setTimeout(look, 20);
    };
    look();
  }));
  assert.equal(title, true, 'the title is shown');
  await waitFor(driver, 'Enter new speeds, separated by spaces.');

  // Speeds typed on the keyboard.
  await driver.type('10 12 15');
  await driver.press('Enter');
  let lines = await waitFor(driver, 'IMPULSE  1');
  assert.deepEqual(markedSpeeds(lines), [10, 12, 15], 'the speeds typed are charted');

  // A step by a tap on the legend's "→".
  assert.equal(await driver.evaluate(tapCell, 7, 2), 'screen', 'the tap lands on the screen');
  lines = await waitFor(driver, 'IMPULSE  2');
  assert.equal(impulseOf(lines), 'IMPULSE  2');
  if (shotPath) await driver.screenshot(shotPath);

  // A volley: the weapons page by a tap on "W = Weapons", the fire typed.
  await driver.evaluate(tapCell, 70, 2);
  await waitFor(driver, 'Enter the range, and the weapons being fired.');
  await driver.type('10 2P1 P2 4 DI');
  await driver.press('Enter');
  lines = await waitFor(driver, 'TOTAL');
  await driver.press('Enter');
  await waitFor(driver, 'IMPULSE  2');

  // A reload goes on with the turn, on its impulse.
  const before = await driver.evaluate(screenText);
  await driver.reload();
  lines = await waitFor(driver, 'IMPULSE  2');
  assert.equal(lines.join('\n'), before, 'the same screen after the reload');
  await driver.evaluate(tapCell, 7, 2);
  await waitFor(driver, 'IMPULSE  3');
  assert.deepEqual(await driver.errors(), [], 'no error in the page');
}
