// The page from a keyboard alone: on the screen every key is kemi's but
// Tab, which goes on to the page's controls; among them Tab and Shift-Tab
// move as on any page and back to the screen; a focused control takes its
// own keys (Space ticks a switch, Enter presses a button) and Esc there
// comes back to the screen; the Odds panel opens by its shortcut.
import assert from 'node:assert/strict';
import { after, before, test as nodeTest } from 'node:test';

import { Timeout, cellCentre, idle, open, pastTitle, screenLines, start, waitForText } from './lib.mjs';

const test = (name, body) => nodeTest(name, Timeout, body);

let site;
let page;
before(async () => {
  site = await start();
  page = await open(site.browser, `${site.url}?seed=4&new`);
});
after(() => site.close());

// What has the focus: the screen, or a control by its id (the licence link
// by its address).
const focused = () => page.evaluate(() => {
  const element = document.activeElement;
  if (!element || element === document.body || element.id === 'screen-box') return 'screen';
  return element.id || element.getAttribute('href');
});
const press = async (key) => {
  await page.keyboard.press(key);
  await idle(page);
};
const impulse = async () => (await screenLines(page))[8].slice(1, 11);
// The sounds handed over so far: a key kemi takes but has no command for
// chirps.
const sounds = () => page.evaluate(() => window.kemiTest.tones.length);

test('Tab goes on from the screen to each control, Shift-Tab back; Shift-Tab on the screen rubs out', async () => {
  await pastTitle(page);
  await page.keyboard.type('10 12');
  await idle(page);
  const visited = [];
  for (let i = 0; i < 6; ++i) {
    await press('Tab');
    visited.push(await focused());
  }
  assert.deepEqual(visited, ['odds-key', 'quiet', 'contrast', 'full-screen', 'chart-file',
    'https://creativecommons.org/licenses/by-sa/4.0/'], 'the controls in the page\'s order');
  for (let i = 0; i < 6; ++i) await press('Shift+Tab');
  assert.equal(await focused(), 'screen', 'Shift-Tab from the first control is back on the screen');
  // On the screen Shift-Tab is the line editor's rub-out.
  await press('Shift+Tab');
  const row = (await screenLines(page)).find((line) => line.includes('10 1'));
  assert.ok(row && !row.includes('10 12'), `one character rubbed out: ${row}`);
  await page.keyboard.type('5');
  await press('Enter');
  await waitForText(page, 'IMPULSE  1');
  // Esc on a control goes back to the screen, and leaves no turn.
  await press('Tab');
  await press('Escape');
  assert.equal(await focused(), 'screen');
  assert.equal(await impulse(), 'IMPULSE  1');
});

test('a focused control takes its own keys: Space ticks a switch, Enter goes nowhere else', async () => {
  assert.equal(await impulse(), 'IMPULSE  1');
  await press('Tab');
  await press('Tab');
  await press('Tab');
  assert.equal(await focused(), 'contrast');
  await press('Space');
  assert.equal(await page.isChecked('#contrast'), true, 'Space ticks High contrast');
  assert.equal(await focused(), 'contrast', 'the switch keeps the focus');
  assert.equal(await impulse(), 'IMPULSE  1', 'the turn did not move on');
  await press('Space');
  assert.equal(await page.isChecked('#contrast'), false);
  const before = await sounds();
  await press('Shift+Tab');
  assert.equal(await focused(), 'quiet');
  await press('Enter');
  assert.equal(await sounds(), before, 'Enter on a switch reached no program');
  assert.equal(await page.isChecked('#quiet'), false);
  // Esc on the control: back on the screen, whose keys are kemi's again.
  await press('Escape');
  assert.equal(await focused(), 'screen');
  await press('ArrowRight');
  assert.equal(await impulse(), 'IMPULSE  2');
});

test('the Odds key and its shortcut: the panel takes the focus, Esc gives it back to the screen', async () => {
  const key = page.locator('#odds-key');
  assert.equal(await key.getAttribute('aria-keyshortcuts'), 'Alt+O');
  assert.match(await key.innerText(), /Odds\s*Alt\+O/, 'the key names its shortcut');
  const open = () => page.evaluate(() => !document.getElementById('odds').hidden);

  // Enter on the focused key opens the panel, which takes the focus.
  await press('Tab');
  assert.equal(await focused(), 'odds-key');
  const before = await sounds();
  await press('Enter');
  assert.equal(await open(), true);
  assert.equal(await focused(), 'odds-order');
  await page.keyboard.type('2p1');
  await page.waitForFunction(() => document.querySelectorAll('#odds-plot svg circle').length === 31);
  await press('Escape');
  assert.equal(await open(), false);
  assert.equal(await focused(), 'screen');
  assert.equal(await sounds(), before, 'no key reached the program');
  assert.equal(await impulse(), 'IMPULSE  2');

  // Alt+O from the screen, and again from inside the panel.
  await press('Alt+O');
  assert.equal(await open(), true);
  assert.equal(await focused(), 'odds-order');
  await press('Alt+O');
  assert.equal(await open(), false);
  assert.equal(await focused(), 'screen');
  await press('ArrowRight');
  assert.equal(await impulse(), 'IMPULSE  3');
});

test('a click on the screen takes the focus back from a control', async () => {
  await press('Tab');
  assert.equal(await focused(), 'odds-key');
  const { x, y } = await cellCentre(page, 7, 2);  // the legend's "→"
  await page.mouse.click(x, y);
  await idle(page);
  assert.equal(await focused(), 'screen');
  assert.equal(await impulse(), 'IMPULSE  4');
  await press('ArrowLeft');
  assert.equal(await impulse(), 'IMPULSE  3');
  assert.deepEqual(page.errors, []);
});
