// The page at the table: the high-contrast switch, the tablet's keyboard
// raised from inside a tap's own handler, clicks on the legend, the screen
// kept awake, the Esc slip undone, two tabs on one turn, and the small
// things a person notices.
import assert from 'node:assert/strict';
import { after, before, test as nodeTest } from 'node:test';

import { Timeout, cellCentre, idle, open, pastTitle, screenLines, start, step, waitForText, withTestInterface } from './lib.mjs';

const test = (name, body) => nodeTest(name, Timeout, body);

let site;
before(async () => {
  site = await start();
});
after(() => site?.close());

const impulse = async (page) => (await screenLines(page))[8].slice(1, 11).trim();

// Past the title, the speeds typed: the chart on impulse 1.
async function toChart(page, speeds) {
  await pastTitle(page);
  await page.keyboard.type(speeds);
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');
}

// ---- High contrast -----------------------------------------------------------

// The WCAG contrast ratio of two of the PC's colours.
const Rgb = ['000000', '0000aa', '00aa00', '00aaaa', 'aa0000', 'aa00aa', 'aa5500', 'aaaaaa',
  '555555', '5555ff', '55ff55', '55ffff', 'ff5555', 'ff55ff', 'ffff55', 'ffffff'];
function luminance(colour) {
  const [r, g, b] = [0, 2, 4].map((at) => {
    const c = parseInt(Rgb[colour].slice(at, at + 2), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function ratio(fg, bg) {
  const [light, dark] = [luminance(fg), luminance(bg)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// Every colour pair that shows a glyph, on every screen shown, with where it
// was first seen.
function notePairs() {
  window.kemiPairs = {};
  window.kemiTest.onFrame = () => {
    const cells = window.kemiTest.cells();
    cells.forEach((cell, i) => {
      if (cell.ch === ' ' || cell.ch === '\u00a0' || cell.fg === cell.bg) return;
      const pair = `${cell.fg} on ${cell.bg}`;
      if (!(pair in window.kemiPairs)) window.kemiPairs[pair] = `row ${Math.floor(i / 80) + 1}: ${cell.ch}`;
    });
  };
}

// Every screen: the title, the speed entry and its quit question, a bad
// speed, the chart, dice, internals, a volley with a bad code, a volley
// that fires nothing, the help, adding and removing speeds.
const EveryScreen = [
  'type 0', 'key Enter', 'key Enter', 'key Escape', 'key n', 'type 10 12 15 40', 'key Enter', 'key Enter',
  'key ArrowRight', 'key d', 'type 3', 'key Enter', 'key Enter', 'key i', 'type 2', 'key Enter', 'key Enter',
  'key w', 'type 10 2P1 P2 4 DI ZZ', 'key Enter', 'key Enter', 'key Enter',
  'key w', 'type 200', 'key Enter', 'key Enter',
  'key F1', 'key Space', 'key Space', 'key Space', 'key Escape', 'key Enter',
  'key Insert', 'type 5', 'key Enter', 'key Delete', 'type 12', 'key Enter',
];

test('under the high-contrast switch every text the screens draw reads at 4.5:1 at least', async () => {
  const page = await open(site.browser, `${site.url}?seed=7&contrast`, { init: notePairs });
  await pastTitle(page);
  for (const line of EveryScreen) {
    await step(page, line);
    await idle(page);
  }
  const pairs = await page.evaluate(() => window.kemiPairs);
  const table = Object.entries(pairs).map(([pair, where]) => {
    const [fg, bg] = pair.split(' on ').map(Number);
    return { pair, where, ratio: Number(ratio(fg, bg).toFixed(2)) };
  });
  console.table(table);
  assert.ok(table.length >= 12, `the screens were seen: ${table.length} pairs`);
  assert.deepEqual(table.filter((row) => row.ratio < 4.5), []);
  // The switch stands with the keys, on.
  assert.equal(await page.isVisible('#switches #contrast'), true);
  assert.equal(await page.isChecked('#contrast'), true);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the switch turns the screen shown at once, and is remembered like Quiet', async () => {
  const page = await open(site.browser, `${site.url}?seed=7`);
  await toChart(page, '10');
  const legend = async () => page.evaluate(() => { const c = window.kemiTest.cells()[80 + 6]; return [c.fg, c.bg]; });
  assert.deepEqual(await legend(), [9, 3], 'the legend: light blue on cyan');
  await page.click('#contrast');
  await idle(page);
  const [fg, bg] = await legend();
  assert.ok(ratio(fg, bg) >= 4.5, `the legend ${fg} on ${bg}`);
  assert.equal(bg, 3, 'the legend keeps its cyan');
  await page.reload();
  await waitForText(page, 'IMPULSE  1');
  assert.equal(await page.isChecked('#contrast'), true);
  assert.deepEqual(await legend(), [fg, bg]);
  await page.click('#contrast');
  await idle(page);
  assert.deepEqual(await legend(), [9, 3], 'off: the colours of old');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// ---- The tablet's keyboard ---------------------------------------------------

// Notes every focus and blur of the answer field, with the event being
// handled when it was made (none: outside any handler).
function noteFocus() {
  window.kemiFocusLog = [];
  for (const name of ['focus', 'blur']) {
    const own = HTMLElement.prototype[name];
    HTMLElement.prototype[name] = function (...args) {
      if (this.id === 'answer') window.kemiFocusLog.push({ call: name, during: window.event ? window.event.type : null });
      return own.apply(this, args);
    };
  }
}

test('the answer field is focused inside the tap that leads to a question', async () => {
  const page = await open(site.browser, `${site.url}?seed=2`, {
    touch: true, viewport: { width: 1180, height: 820 }, init: noteFocus,
  });
  const tap = async (col, row) => {
    const { x, y } = await cellCentre(page, col, row);
    await page.touchscreen.tap(x, y);
  };
  const log = () => page.evaluate(() => window.kemiFocusLog.splice(0));
  const focused = () => page.evaluate(() => document.activeElement === document.getElementById('answer'));
  await pastTitle(page);
  await log();
  // A tap on the speed entry raises the keyboard from its own handler.
  await tap(40, 14);
  assert.deepEqual((await log()).filter((e) => e.call === 'focus'), [{ call: 'focus', during: 'pointerup' }]);
  // A second tap, the field focused already: blurred first, then focused.
  await tap(40, 14);
  assert.deepEqual(await log(), [{ call: 'blur', during: 'pointerup' }, { call: 'focus', during: 'pointerup' }]);
  await page.keyboard.insertText('10 12');
  await page.tap('#keys button:text-is("Enter")');
  await waitForText(page, 'IMPULSE  1');
  await log();
  // Each legend command that asks: the focus is made in the tap's handler,
  // before the question is shown.
  for (const [col, row, question] of [
    [50, 2, 'Roll how many dice?'], [50, 3, 'How many points of internal damage?'],
    [70, 2, 'Enter the range, and the weapons being fired.'], [30, 2, 'Enter new speeds, separated by spaces.'],
    [30, 3, 'Enter the speeds you want to remove'],
  ]) {
    await tap(col, row);
    assert.equal(await focused(), true, question);
    await waitForText(page, question);
    const calls = (await log()).filter((e) => e.call === 'focus');
    assert.ok(calls.length >= 1 && calls.every((e) => e.during === 'pointerup'), `${question}: ${JSON.stringify(calls)}`);
    // Out with no answer (Esc on the added speeds' page would leave the turn).
    await page.tap(`#keys button:text-is("${col === 30 && row === 2 ? 'Enter' : 'Esc'}")`);
    await waitForText(page, 'IMPULSE  1');
    assert.equal(await focused(), false, `${question}: the keyboard goes with the question`);
    await log();
  }
  // A tap that asks nothing leaves the focus alone.
  await tap(7, 2);
  await idle(page);
  assert.deepEqual(await log(), []);
  // The on-screen Esc on the chart: the speed entry of a new turn, the field
  // focused in the key's own handler.
  await page.tap('#keys button:text-is("Esc")');
  await waitForText(page, 'Enter new speeds, separated by spaces.');
  assert.deepEqual((await log()).filter((e) => e.call === 'focus'), [{ call: 'focus', during: 'click' }]);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// ---- The mouse ---------------------------------------------------------------

test('a mouse click on each legend entry runs its command; elsewhere the buttons keep theirs', async () => {
  const page = await open(site.browser, `${site.url}?seed=2`);
  await toChart(page, '10 12');
  const click = async (col, row, button = 'left') => {
    const { x, y } = await cellCentre(page, col, row);
    await page.mouse.click(x, y, { button });
    await idle(page);
  };
  // Out with no answer (Esc on the added speeds' page would leave the turn).
  const back = async (key = 'Escape') => {
    await page.keyboard.press(key);
    await waitForText(page, 'Impulse');
  };
  await click(7, 2);
  assert.equal(await impulse(page), 'IMPULSE  2', '→');
  await click(5, 2);
  assert.equal(await impulse(page), 'IMPULSE  1', '←');
  await click(12, 3);
  assert.equal(await impulse(page), 'IMPULSE  3', 'Space Movement: on to speed 10\'s move');
  for (const [col, row, shows] of [
    [30, 2, 'Enter new speeds, separated by spaces.'], [30, 3, 'Enter the speeds you want to remove'],
    [50, 2, 'Roll how many dice?'], [50, 3, 'How many points of internal damage?'],
    [70, 2, 'Enter the range, and the weapons being fired.'],
  ]) {
    await click(col, row);
    await waitForText(page, shows);
    await back(col === 30 && row === 2 ? 'Enter' : 'Escape');
    assert.equal(await impulse(page), 'IMPULSE  3', shows);
  }
  await click(70, 3);
  await waitForText(page, 'KEMI  -  an aid for starship combat at the table');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  3');
  // Off the legend the left button rolls dice, the right one internals.
  await click(40, 13);
  await waitForText(page, 'Roll how many dice?');
  await back();
  await click(40, 13, 'right');
  await waitForText(page, 'How many points of internal damage?');
  await back();
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// ---- Awake -------------------------------------------------------------------

// A Screen Wake Lock of the test's own, noting what is asked of it.
function stubWakeLock() {
  window.kemiWakeLog = [];
  let held = 0;
  Object.defineProperty(navigator, 'wakeLock', {
    configurable: true,
    value: {
      request(type) {
        held += 1;
        window.kemiWakeLog.push(`request ${type}`);
        const sentinel = new EventTarget();
        sentinel.released = false;
        sentinel.release = () => {
          if (!sentinel.released) {
            sentinel.released = true;
            held -= 1;
            window.kemiWakeLog.push('release');
            sentinel.dispatchEvent(new Event('release'));
          }
          return Promise.resolve();
        };
        return Promise.resolve(sentinel);
      },
    },
  });
  window.kemiWakeHeld = () => held;
}

test('the screen is kept awake while a turn is on, and let go when hidden and at the farewell', async () => {
  const page = await open(site.browser, `${site.url}?seed=2`, { init: stubWakeLock });
  const held = () => page.evaluate(() => window.kemiWakeHeld());
  await pastTitle(page);
  assert.equal(await held(), 0, 'no turn yet');
  await page.keyboard.type('10');
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');
  await page.waitForFunction(() => window.kemiWakeHeld() === 1);
  // Hidden, then shown again.
  const visibility = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await visibility(true);
  await page.waitForFunction(() => window.kemiWakeHeld() === 0);
  await visibility(false);
  await page.waitForFunction(() => window.kemiWakeHeld() === 1);
  // The farewell lets it go.
  await page.keyboard.press('Escape');
  await waitForText(page, 'Enter new speeds');
  await page.keyboard.press('Escape');
  await waitForText(page, 'Do you really want to quit?');
  await page.keyboard.press('y');
  await page.waitForSelector('#ended', { state: 'visible' });
  await page.waitForFunction(() => window.kemiWakeHeld() === 0);
  assert.deepEqual(await page.evaluate(() => window.kemiWakeLog),
    ['request screen', 'release', 'request screen', 'release']);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('without a wake lock or full screen in the browser nothing breaks', async () => {
  const page = await open(site.browser, `${site.url}?seed=2`, {
    init: () => {
      Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: undefined });
      Element.prototype.requestFullscreen = undefined;
      Element.prototype.webkitRequestFullscreen = undefined;
    },
  });
  await toChart(page, '10');
  assert.equal(await page.isVisible('#full-screen'), false);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the full-screen button asks the browser for full screen in a tab', async () => {
  const page = await open(site.browser, `${site.url}?seed=2`);
  await pastTitle(page);
  assert.equal(await page.textContent('#full-screen'), 'Full screen');
  await page.click('#full-screen');
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
  // The label follows the browser's fullscreenchange, a moment after.
  await page.waitForFunction(() => document.getElementById('full-screen').textContent === 'Leave full screen');
  await page.click('#full-screen');
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// ---- Nothing lost ------------------------------------------------------------

test('a tap on the on-screen Esc at impulse 7, then "Back to the turn", lands on impulse 7', async () => {
  const page = await open(site.browser, `${site.url}?seed=2`, { touch: true, viewport: { width: 1180, height: 820 } });
  await toChart(page, '10 16');
  for (let i = 1; i < 7; ++i) await page.keyboard.press('ArrowRight');
  await waitForText(page, 'IMPULSE  7');
  const chart = await page.evaluate(() => window.kemiTest.cells());
  await page.tap('#keys button:text-is("Esc")');
  await waitForText(page, 'Enter new speeds, separated by spaces.');
  assert.equal(await page.textContent('#back-to-turn'), 'Back to the turn on impulse 7');
  assert.equal(await page.isVisible('#back-to-turn'), true);
  // A reload keeps the offer.
  await page.reload();
  await waitForText(page, 'Enter new speeds, separated by spaces.');
  assert.equal(await page.isVisible('#back-to-turn'), true);
  await page.tap('#back-to-turn');
  await page.waitForFunction(() => window.Module && window.Module.calledRun);
  await waitForText(page, 'IMPULSE  7');
  assert.deepEqual(await page.evaluate(() => window.kemiTest.cells()), chart, 'the same chart, speeds and moves');
  assert.equal(await page.isVisible('#back-to-turn'), false);
  await page.keyboard.press('ArrowRight');
  await waitForText(page, 'IMPULSE  8');
  // A new turn's speeds forget the turn left.
  await page.keyboard.press('Escape');
  await waitForText(page, 'Enter new speeds, separated by spaces.');
  assert.equal(await page.textContent('#back-to-turn'), 'Back to the turn on impulse 8');
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');
  await page.keyboard.press('Escape');
  await waitForText(page, 'Enter new speeds, separated by spaces.');
  assert.equal(await page.textContent('#back-to-turn'), 'Back to the turn on impulse 1');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('two tabs on the same site keep one turn: the newer keeps it, the older says so', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 900 } });
  await withTestInterface(context);
  // A tab of the same browser: the same local storage.
  const tab = async () => {
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.goto(`${site.url}?seed=2`);
    return page;
  };
  const first = await tab();
  await toChart(first, '10 16');
  await first.keyboard.press('ArrowRight');
  await first.keyboard.press('ArrowRight');
  await waitForText(first, 'IMPULSE  3');

  const second = await tab();
  await waitForText(second, 'IMPULSE  3');
  await first.waitForSelector('#elsewhere', { state: 'visible' });
  assert.match(await first.textContent('#elsewhere'), /open in another tab/);
  // The first takes no keys and keeps nothing.
  await first.keyboard.press('ArrowRight');
  await second.keyboard.press('ArrowRight');
  await second.keyboard.press('ArrowRight');
  await waitForText(second, 'IMPULSE  5');
  await first.keyboard.press('Escape');
  const kept = () => second.evaluate(() => JSON.parse(window.localStorage.getItem('kemi.turn')).impulse);
  assert.equal(await kept(), 5);
  // "Go on here": the first takes the turn where the second left it.
  await first.click('#here');
  await waitForText(first, 'IMPULSE  5');
  await second.waitForSelector('#elsewhere', { state: 'visible' });
  await first.keyboard.press('ArrowRight');
  await waitForText(first, 'IMPULSE  6');
  assert.equal(await kept(), 6);
  assert.deepEqual([...first.errors, ...second.errors], []);
  await context.close();
});

// ---- The small things --------------------------------------------------------

test('the small things: one line to start again, a heading, the dark scheme, a reader copy without frames', async () => {
  const page = await open(site.browser, `${site.url}?seed=2`, { viewport: { width: 1024, height: 768 } });
  await pastTitle(page);
  assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).colorScheme), 'dark');
  assert.equal(await page.$eval('#quiet', (box) => getComputedStyle(box).colorScheme), 'dark');
  assert.equal(await page.locator('h1').count(), 1);
  assert.match(await page.textContent('h1'), /kemi/);
  await page.keyboard.type('10 12');
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');
  // The reader's copy: the rows' words, no frames, and only rows whose
  // words change are touched at a step.
  const mirror = async () => (await page.textContent('#screen-text')).split('\n');
  const before = await mirror();
  assert.equal(before[1].trim().replace(/\s+/g, ' '), '← → Impulse Ins = Add speeds D = Dice W = Weapons');
  assert.ok(before.every((line) => !/[─│┌┐└┘├┤┬┴┼]/.test(line)), before.join('\n'));
  await page.evaluate(() => {
    window.kemiRowsTouched = new Set();
    const rows = [...document.getElementById('screen-text').childNodes];
    new MutationObserver((records) => records.forEach((r) => window.kemiRowsTouched.add(rows.indexOf(r.target) + 1)))
      .observe(document.getElementById('screen-text'), { characterData: true, subtree: true });
  });
  await page.keyboard.press('ArrowRight');
  await waitForText(page, 'IMPULSE  2');
  const touched = await page.evaluate(() => [...window.kemiRowsTouched].sort((a, b) => a - b));
  const after = await mirror();
  const changed = after.flatMap((line, i) => (line !== before[i] ? [i + 1] : []));
  assert.deepEqual(touched, changed);
  assert.ok(changed.includes(9) && changed.length <= 6, `rows touched: ${changed}`);
  // An answer's cursor is no part of the copy.
  await page.keyboard.press('d');
  await waitForText(page, 'Roll how many dice?');
  await page.waitForTimeout(300);
  const cursorRow = (await page.evaluate(() => window.kemiTest.cursor())).row;
  assert.doesNotMatch((await mirror())[cursorRow - 1], /[◘◙]/);
  await page.keyboard.press('Escape');
  // The farewell: "Start again" on one line.
  await page.keyboard.press('Escape');
  await waitForText(page, 'Enter new speeds');
  await page.keyboard.press('Escape');
  await page.keyboard.press('y');
  await page.waitForSelector('#ended', { state: 'visible' });
  const lines = await page.$eval('#again', (button) => {
    const range = document.createRange();
    range.selectNodeContents(button);
    return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
  });
  assert.equal(lines, 1);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
