// One journey through the page by taps and typed keys, the same in every
// browser engine: the title, speeds typed, a step by a tap on the legend,
// a volley whose tap focuses the answer field in its own handler, a reload
// that goes on with the turn, a chart file chosen and one of its weapons
// fired, and the Odds panel against `kemi --odds` with that file.
// An engine's test gives it a driver:
//   goto(url), reload(), type(text), press(key) (Enter, Tab, Escape),
//   click(selector) (the engine's own click on an element, which focuses a
//   field as a person's does),
//   evaluate(fn, ...args) (fn runs in the page; it may return a promise),
//   errors() (the page's uncaught errors so far), screenshot(path),
//   opened() (optional: the page has opened again by itself).
// Taps are touch pointer events sent from the page itself: WebDriver's touch
// actions come to WebKitGTK as a mouse.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { Program, Root, Sample, Site, TestInterface, oddsFigures, oddsRangeAt, percent, programEnv } from './site.mjs';

export { StartTimeout, artefacts, skipWithout, started } from './site.mjs';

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

// A copy of the site whose page loads the tests' interface before its own
// scripts (WebDriver has no script that runs before the page's own), on a
// free port of this machine; close() stops it and removes the copy.
export async function serveSite() {
  const { serve } = await import(join(Root, 'web', 'serve.mjs'));
  const copy = mkdtempSync(join(tmpdir(), 'kemi-site-'));
  cpSync(Site, copy, { recursive: true });
  copyFileSync(TestInterface, join(copy, 'test_interface.js'));
  const index = readFileSync(join(copy, 'index.html'), 'utf8');
  const withInterface = index.replace('<script type="module"', '<script src="test_interface.js"></script>\n$&');
  assert.notEqual(withInterface, index, 'the page has a module script');
  writeFileSync(join(copy, 'index.html'), withInterface);
  const server = await serve(copy, { port: 0, host: '127.0.0.1' });
  return {
    url: `http://localhost:${server.address().port}/`,
    close: async () => {
      await new Promise((done) => server.close(done));
      rmSync(copy, { recursive: true, force: true });
    },
  };
}

// ---- In the page --------------------------------------------------------------

// The screen's 25 rows as they show, or '' before the page can say.
function screenText() {
  return window.kemiTest ? window.kemiTest.screenLines().join('\n') : '';
}

// Resolves once the program waits with no input left and shows the text.
function shownWhenWaiting(text, timeoutMs) {
  const until = Date.now() + timeoutMs;
  return new Promise((resolve) => {
    const look = () => {
      const ready = window.kemiTest ? window.kemiTest.whenWaiting() : Promise.reject();
      ready.then(() => {
        const shown = window.kemiTest.screenLines().join('\n');
        if (shown.includes(text) || Date.now() > until) resolve(shown);
        else setTimeout(look, 50);
      }, () => (Date.now() > until ? resolve('') : setTimeout(look, 50)));
    };
    look();
  });
}

// A finger's tap on an element of the page, as a touch screen sends it: the
// press and the release, then the click a browser makes of a tap. It lands
// at the element's centre, on a cell of it as on the 80 x 25 screen
// (cell: [col, row], 1-based), or at a point of the page (at: {x, y}).
// True when the tap lands on the element, else what it landed on.
function tap(selector, { cell, at }) {
  const element = document.querySelector(selector);
  const box = element.getBoundingClientRect();
  let { x, y } = at || { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  if (cell) {
    x = box.left + ((cell[0] - 0.5) * box.width) / 80;
    y = box.top + ((cell[1] - 0.5) * box.height) / 25;
  }
  const target = document.elementFromPoint(x, y) || element;
  const touch = {
    bubbles: true, cancelable: true, composed: true, pointerId: 2, pointerType: 'touch', isPrimary: true,
    clientX: x, clientY: y, width: 12, height: 12,
  };
  // What runs while the finger's events are handled can tell (see noteFocus).
  window.journeyTap = 'pointerdown';
  target.dispatchEvent(new PointerEvent('pointerdown', { ...touch, pressure: 0.5, buttons: 1 }));
  window.journeyTap = 'pointerup';
  target.dispatchEvent(new PointerEvent('pointerup', { ...touch, pressure: 0, buttons: 0 }));
  window.journeyTap = 'click';
  target.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, composed: true, clientX: x, clientY: y, detail: 1 }));
  window.journeyTap = null;
  return target === element || element.contains(target) || target.id || target.tagName;
}

// Notes every focus() and blur() made on the answer field from now on: the
// event the page was handling (window.event) and the finger's event being
// dispatched by tap(), if any.
function noteFocus() {
  window.journeyFocus = [];
  for (const name of ['focus', 'blur']) {
    const own = HTMLElement.prototype[name];
    HTMLElement.prototype[name] = function (...args) {
      if (this.id === 'answer') {
        window.journeyFocus.push({ call: name, event: window.event ? window.event.type : null, tap: window.journeyTap || null });
      }
      return own.apply(this, args);
    };
  }
}

const focusNoted = () => window.journeyFocus.splice(0);

// A chart file of this text chosen in the page's picker (a File made in the
// page, as the picker hands over the person's). The page marks itself, to
// tell when it has opened again.
function chooseChartFile(text) {
  window.journeyBeforeCharts = true;
  const picker = document.getElementById('chart-file');
  const transfer = new DataTransfer();
  const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
  transfer.items.add(new File([bytes], 'charts-sample.txt', { type: 'text/plain' }));
  picker.files = transfer.files;
  picker.dispatchEvent(new Event('change', { bubbles: true }));
  return true;
}
const answerFocused = () => document.activeElement === document.getElementById('answer');

// ---- The journey -----------------------------------------------------------------

async function waitFor(driver, text) {
  const shown = await driver.evaluate(shownWhenWaiting, text, Timeout);
  assert.ok(shown.includes(text), `"${text}" never came on the screen:\n${shown}`);
  return shown.split('\n');
}

// Asks the page until fn says yes (within the time), and gives its answer.
async function pageSays(driver, what, fn, ...args) {
  const end = Date.now() + Timeout;
  for (;;) {
    const answer = await driver.evaluate(fn, ...args);
    if (answer) return answer;
    assert.ok(Date.now() < end, `the page never showed ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// Waits until the page has opened again by itself (its mark gone, the
// tests' interface there); the driver's opened() then, if it has one.
async function openedAgain(driver) {
  const end = Date.now() + Timeout;
  for (;;) {
    try {
      if (await driver.evaluate(() => window.journeyBeforeCharts === undefined && window.kemiTest !== undefined &&
        document.readyState === 'complete')) break;
    } catch (error) {
      // Between two documents the page cannot be asked.
    }
    assert.ok(Date.now() < end, 'the page opened again');
    await new Promise((done) => setTimeout(done, 50));
  }
  if (driver.opened) await driver.opened();
}

const tapCell = (driver, col, row) => driver.evaluate(tap, '#screen', { cell: [col, row] });
const tapOn = async (driver, selector, at) =>
  assert.equal(await driver.evaluate(tap, selector, { at }), true, `the tap lands on ${selector}`);

const impulseOf = (lines) => lines[8].slice(1, 11);
const markedSpeeds = (lines) => [...lines[10]].flatMap((ch, i) => (ch === '█' ? [(i + 1 - 13) / 2] : []));

export async function journey(driver, url, shotPath) {
  await driver.goto(`${url}?seed=5`);
  // The title first, then the speed entry of the first turn.
  const title = await driver.evaluate(() => new Promise((resolve) => {
    const until = Date.now() + 20000;
    const look = () => {
      const shown = window.kemiTest ? window.kemiTest.screenLines().join('\n') : '';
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

  // From the keyboard: Tab goes on from the screen to the page's controls,
  // a focused one takes its own keys (Enter on the Odds key opens the
  // panel, which takes the focus), and Esc gives the keys back to the screen.
  const focusedId = () => document.activeElement ? document.activeElement.id : '';
  await driver.press('Tab');
  assert.equal(await driver.evaluate(focusedId), 'odds-key', 'Tab reaches the first control');
  await driver.press('Enter');
  await pageSays(driver, 'the Odds panel opened from the keyboard', () => !document.getElementById('odds').hidden);
  assert.equal(await driver.evaluate(focusedId), 'odds-order', 'the panel takes the focus');
  await driver.press('Escape');
  await pageSays(driver, 'the Odds panel closed by Esc', () => document.getElementById('odds').hidden);
  assert.ok(['', 'screen-box'].includes(await driver.evaluate(focusedId)), 'the focus is back on the screen');
  lines = await waitFor(driver, 'IMPULSE  1');
  assert.equal(impulseOf(lines), 'IMPULSE  1', 'no key of the controls reached the screen');

  // A step by a tap on the legend's "→".
  assert.equal(await tapCell(driver, 7, 2), true, 'the tap lands on the screen');
  lines = await waitFor(driver, 'IMPULSE  2');
  assert.equal(impulseOf(lines), 'IMPULSE  2');
  if (shotPath) await driver.screenshot(shotPath);

  // A volley: the weapons page by a tap on "W = Weapons", the fire typed.
  // The tap focuses the hidden answer field inside its own handler (a
  // tablet raises its keyboard only for a focus made there).
  await driver.evaluate(noteFocus);
  await tapCell(driver, 70, 2);
  assert.equal(await driver.evaluate(answerFocused), true, 'the answer field has the focus after the tap');
  await waitFor(driver, 'Enter the range, and the weapons being fired.');
  const focusCalls = (await driver.evaluate(focusNoted)).filter((call) => call.call === 'focus');
  assert.ok(focusCalls.length >= 1, 'the tap focused the answer field');
  assert.deepEqual(focusCalls.filter((call) => call.tap !== 'pointerup' || call.event !== 'pointerup'), [],
    `every focus made while the tap's pointerup was handled: ${JSON.stringify(focusCalls)}`);
  assert.equal(await driver.evaluate(answerFocused), true, 'the field keeps the focus for the question');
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
  await tapCell(driver, 7, 2);
  lines = await waitFor(driver, 'IMPULSE  3');

  // A chart file chosen: the page opens again on the turn, and one of the
  // file's weapons fires.
  await driver.evaluate(chooseChartFile, readFileSync(Sample, 'latin1'));
  await openedAgain(driver);
  lines = await waitFor(driver, 'IMPULSE  3');
  await driver.type('w');
  await waitFor(driver, 'Enter the range, and the weapons being fired.');
  await driver.type('10 2IC');
  await driver.press('Enter');
  lines = await waitFor(driver, 'WEAPONRY');
  assert.ok(lines.some((line) => /2 IC +[0-9-]+ +[0-9-]+/.test(line)), `the added weapon fired:\n${lines.join('\n')}`);
  await driver.press('Enter');
  lines = await waitFor(driver, 'IMPULSE  3');

  // The Odds panel: opened by a tap on the key row's Odds key, the weapons
  // typed (one of the chart file's among them), a range tapped on the
  // chart: the figures of `kemi --odds` with the same file.
  const screenBehind = lines.join('\n');
  await tapOn(driver, '#odds-key');
  assert.equal(await driver.evaluate(() => !document.getElementById('odds').hidden), true, 'the panel opens');
  await driver.click('#odds-order');
  await driver.type('2P1 P2 4 DI IC');
  // The chart of the whole order (its title names the weapons) over ranges
  // 0 to 30: an answer for what was typed before may come first.
  await pageSays(driver, 'the chart of the order over ranges 0 to 30',
    () => document.querySelectorAll('#odds-plot svg circle').length === 31 &&
      / IC\b/.test(document.querySelector('#odds-plot svg').textContent));
  const range = 9;
  await tapOn(driver, '#odds-plot svg', await driver.evaluate(oddsRangeAt, range));
  await pageSays(driver, `the figures of range ${range}`, () => document.querySelector('#odds-range dd') !== null);
  const shown = await driver.evaluate(oddsFigures);
  const odds = JSON.parse(execFileSync(Program,
    ['--charts-file', Sample, '--odds', String(range), '2P1', 'P2', '4', 'DI', 'IC', '--json'],
    { encoding: 'utf8', env: programEnv(), stdio: ['ignore', 'pipe', 'ignore'] }));
  assert.ok(odds.entries.some((entry) => entry.code === 'IC'));
  assert.equal(shown.Range, String(range));
  assert.equal(shown['Expected damage'], odds.expected_damage.toFixed(2));
  assert.equal(shown['Standard deviation'], odds.sd.toFixed(2));
  assert.equal(shown['No damage'], percent(odds.no_damage));
  const amounts = Object.keys(shown).filter((name) => name.startsWith('At least ')).map((name) => name.slice(9));
  assert.ok(amounts.length > 0, JSON.stringify(shown));
  for (const amount of amounts) {
    assert.equal(shown[`At least ${amount}`], percent(odds.at_least[amount] ?? 0), `at least ${amount}`);
  }
  for (const entry of odds.entries) {
    assert.equal(shown[`${entry.count} ${entry.code}`], `hits ${percent(entry.hit_chance)}, ` +
      `${entry.expected_hits.toFixed(2)} expected, damage ${entry.expected_damage.toFixed(2)}`, entry.code);
  }
  // An order of more than a hundred shots, worked out in the panel's worker:
  // its figures are kemi's too.
  await driver.type(' 100TR');
  const heavy = JSON.parse(execFileSync(Program,
    ['--charts-file', Sample, '--odds', String(range), '2P1', 'P2', '4', 'DI', 'IC', '100TR', '--json'],
    { encoding: 'utf8', env: programEnv(), stdio: ['ignore', 'pipe', 'ignore'] }));
  const heavyDamage = heavy.expected_damage.toFixed(2);
  await pageSays(driver, `the expected damage of 108 shots at range ${range}, ${heavyDamage}`, (expected) => {
    const figures = [...document.querySelectorAll('#odds-range dl > *')].map((item) => item.textContent);
    return figures[figures.indexOf('Expected damage') + 1] === expected;
  }, heavyDamage);
  // The typing stayed in the panel: the screen behind is as it was.
  await waitFor(driver, 'IMPULSE  3');
  assert.equal(await driver.evaluate(screenText), screenBehind, 'the screen behind saw none of the typing');
  await tapOn(driver, '#odds-close');
  assert.equal(await driver.evaluate(() => document.getElementById('odds').hidden), true, 'the panel closes');
  assert.deepEqual(await driver.errors(), [], 'no error in the page');
}
