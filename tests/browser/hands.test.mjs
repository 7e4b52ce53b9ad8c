// kemi with fingers alone, on a touch screen: taps on the legend, the row of
// on-screen keys, the tablet's own keyboard for answers, taps on the pages;
// and the browser's own shortcuts kept off kemi's keys.
import assert from 'node:assert/strict';
import { after, before, test as nodeTest } from 'node:test';

import { Timeout, cellCentre, idle, open, pastTitle, screenLines, start, waitForText } from './lib.mjs';

const test = (name, body) => nodeTest(name, Timeout, body);

let site;
let page;
before(async () => {
  site = await start();
  page = await open(site.browser, `${site.url}?seed=11`, { touch: true, viewport: { width: 1024, height: 768 } });
});
after(() => site?.close());

async function tap(col, row) {
  const { x, y } = await cellCentre(page, col, row);
  await page.touchscreen.tap(x, y);
  await idle(page);
}
const onScreenKey = (name) => page.tap(`#keys button:text-is("${name}")`).then(() => idle(page));
const impulse = async () => (await screenLines(page))[8].slice(1, 11);
const answerFocused = () => page.evaluate(() => document.activeElement === document.getElementById('answer'));

test('an answer brings up the tablet keyboard, whose typing becomes keys', async () => {
  await pastTitle(page);
  await tap(40, 14);  // on the speed entry: the keyboard comes up
  assert.equal(await answerFocused(), true);
  // A soft keyboard sends input events, not key codes.
  await page.keyboard.insertText('10 12 157');
  await page.evaluate(() => {
    const field = document.getElementById('answer');
    field.value = field.value.slice(0, -1);
    field.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
  });
  await onScreenKey('Enter');
  await waitForText(page, 'IMPULSE  1');
  const marked = [...(await screenLines(page))[10]].flatMap((ch, i) => (ch === '█' ? [(i + 1 - 13) / 2] : []));
  assert.deepEqual(marked, [10, 12, 15]);
  assert.equal(await answerFocused(), false, 'the keyboard goes once the answer is in');
});

test('taps on the legend run its commands; elsewhere on the chart a tap does nothing', async () => {
  await tap(7, 2);   // "→"
  assert.equal(await impulse(), 'IMPULSE  2');
  await tap(14, 1);  // "Impulse"
  assert.equal(await impulse(), 'IMPULSE  3');
  await tap(5, 2);   // "←"
  assert.equal(await impulse(), 'IMPULSE  2');
  await tap(40, 12);
  assert.equal(await impulse(), 'IMPULSE  2');
  await tap(10, 3);  // "Space  Movement": on to the next impulse that moves a speed
  assert.equal(await impulse(), 'IMPULSE  3');
});

test('the on-screen keys give Esc, the arrows, Space, Backspace and Enter', async () => {
  await onScreenKey('→');
  assert.equal(await impulse(), 'IMPULSE  4');
  await onScreenKey('←');
  assert.equal(await impulse(), 'IMPULSE  3');
  await onScreenKey('↓');  // next movement: speed 10 moves on 4
  assert.equal(await impulse(), 'IMPULSE  4');
  await onScreenKey('↑');  // previous impulse
  assert.equal(await impulse(), 'IMPULSE  3');
  await onScreenKey('Space');
  assert.equal(await impulse(), 'IMPULSE  4');
  await page.tap('#keys button[aria-label="Backspace"]');  // Backspace: the previous impulse
  await idle(page);
  assert.equal(await impulse(), 'IMPULSE  3');
  await onScreenKey('Esc');
  await waitForText(page, 'Enter new speeds, separated by spaces.');
  await page.keyboard.insertText('20');
  await onScreenKey('Enter');
  await waitForText(page, 'IMPULSE  1');
});

test('dice and the help by taps, and the keyboard at any time', async () => {
  await tap(50, 2);  // "D = Dice"
  await waitForText(page, 'Roll how many dice?');
  assert.equal(await answerFocused(), true);
  await page.keyboard.insertText('2');
  await onScreenKey('Enter');
  await waitForText(page, '2 Die Rolls');
  await tap(40, 12);  // any key goes on: a tap is the Space bar
  await waitForText(page, 'IMPULSE  1');
  await tap(75, 3);   // "F1 = Help"
  await waitForText(page, 'KEMI  -  an aid for starship combat at the table');
  await tap(40, 12);
  await waitForText(page, 'The main screen');
  await onScreenKey('Esc');
  await tap(40, 12);
  await waitForText(page, 'IMPULSE  1');
  // The keyboard key brings the tablet's keyboard up at any time, and down.
  await page.tap('#keyboard');
  assert.equal(await answerFocused(), true);
  await page.keyboard.insertText('x');
  await idle(page);
  assert.equal(await impulse(), 'IMPULSE  2');
  await page.tap('#keyboard');
  assert.equal(await answerFocused(), false);
  assert.deepEqual(page.errors, []);
});

test("kemi's keys are kept from the browser, its chords are left to it", async () => {
  const prevented = await page.evaluate(() => ['F1', 'F5', 'Backspace', 'ArrowDown', ' ', 'PageDown'].map((key) => {
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
    document.body.dispatchEvent(event);
    return event.defaultPrevented;
  }));
  assert.deepEqual(prevented, [true, true, true, true, true, true]);
  const chord = await page.evaluate(() => {
    const event = new KeyboardEvent('keydown', { key: 'r', ctrlKey: true, bubbles: true, cancelable: true });
    document.body.dispatchEvent(event);
    return event.defaultPrevented;
  });
  assert.equal(chord, false);
});

test('the page is told what each frame shows, and reads no glyph for it', async () => {
  const other = await open(site.browser, `${site.url}?seed=3&new`);
  await pastTitle(other);
  const view = () => other.evaluate(() => window.kemiTest.view());
  const entry = await view();
  assert.equal(entry.showing, 'speed entry');
  assert.deepEqual(entry.question, { width: 64, allowed: '1234567890 ', upperCase: false, col: 9, row: 14 });
  await other.keyboard.type('5 10');
  await other.keyboard.press('Enter');
  await waitForText(other, 'IMPULSE  1');
  await idle(other);
  assert.deepEqual(await view(),
    { showing: 'main chart', question: null, turn: { impulse: 1, speeds: [5, 10], ended: false }, leftTurn: null });
  // The answer cursor stands where the view says, and the screen's text for
  // screen readers leaves its cell out.
  await other.keyboard.press('w');
  await idle(other);
  const weapons = await view();
  assert.equal(weapons.showing, 'weapons');
  assert.deepEqual([weapons.question.col, weapons.question.row], [18, 20]);
  const row20 = await other.evaluate(() => document.getElementById('screen-text').textContent.split('\n')[19]);
  assert.equal(row20.trim(), '');
  await other.context().close();
});
