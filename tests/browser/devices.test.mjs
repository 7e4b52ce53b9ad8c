// The page on the tablets and phones at the table, held both ways, with
// and without the soft keyboard: the screen in sight, and while an answer
// is typed the rows its question needs above the keyboard. The keyboard is
// played by a visual viewport of the test's own, as tall as the window less
// the keyboard. Each state leaves a screenshot among the test artefacts.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test as nodeTest } from 'node:test';

import { Rows, Timeout, artefacts, cellCentre, idle, open, pastTitle, screenLines, start, waitForText } from './lib.mjs';

const test = (name, body) => nodeTest(name, Timeout, body);

let site;
before(async () => {
  site = await start();
});
after(() => site?.close());

// A visual viewport whose height the test sets: window.kemiKeyboard(px)
// raises a keyboard that tall (0 puts it down).
function fakeViewport() {
  const view = new EventTarget();
  let keyboard = 0;
  Object.defineProperties(view, {
    width: { get: () => window.innerWidth },
    height: { get: () => window.innerHeight - keyboard },
    offsetTop: { get: () => 0 },
    offsetLeft: { get: () => 0 },
    pageTop: { get: () => 0 },
    pageLeft: { get: () => 0 },
    scale: { get: () => 1 },
  });
  Object.defineProperty(window, 'visualViewport', { value: view, configurable: true });
  window.kemiKeyboard = (px) => {
    keyboard = px;
    view.dispatchEvent(new Event('resize'));
  };
}

// CSS pixels, pixel ratio, the keyboard's height.
const Devices = [
  { name: 'ipad-landscape', viewport: { width: 1180, height: 820 }, pixelRatio: 2, keyboard: 400 },
  { name: 'ipad-portrait', viewport: { width: 820, height: 1180 }, pixelRatio: 2, keyboard: 320 },
  { name: 'android-tablet', viewport: { width: 1280, height: 800 }, pixelRatio: 1.5, keyboard: 350 },
  { name: 'phone-landscape', viewport: { width: 844, height: 390 }, pixelRatio: 3, keyboard: 180 },
  { name: 'phone-portrait', viewport: { width: 390, height: 844 }, pixelRatio: 3, keyboard: 300 },
];

// Where the screen stands and what of it is in sight above the keyboard.
async function placement(page) {
  return page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return {
      box: { x: box.x, y: box.y, width: box.width, height: box.height },
      sight: window.visualViewport.height,
      width: window.innerWidth,
      cursorRow: window.kemiTest.cursor().row,
    };
  });
}

// The rows first..last of the screen lie wholly in sight.
function assertRowsInSight(at, first, last, what) {
  const rowHeight = at.box.height / Rows;
  const top = at.box.y + (first - 1) * rowHeight;
  const bottom = at.box.y + last * rowHeight;
  assert.ok(top >= -0.5 && bottom <= at.sight + 0.5,
    `${what}: rows ${first} to ${last} at ${top.toFixed(1)}..${bottom.toFixed(1)}, in sight 0..${at.sight}`);
  assert.ok(at.box.x >= -0.5 && at.box.x + at.box.width <= at.width + 0.5, `${what}: the screen's width in sight`);
}

async function shoot(page, name) {
  await page.screenshot({ path: join(artefacts(), `device-${name}.png`) });
}

async function tap(page, col, row) {
  const { x, y } = await cellCentre(page, col, row);
  await page.touchscreen.tap(x, y);
}

const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// Each key of the row: its size, and how far its label stands from its edges.
const keySizes = (page) => page.evaluate(() => [...document.querySelectorAll('#keys button')].map((key) => {
  const box = key.getBoundingClientRect();
  const range = document.createRange();
  range.selectNodeContents(key);
  const label = range.getBoundingClientRect();
  return { label: key.innerText.replace(/\s+/g, ' '), width: box.width, height: box.height,
    room: Math.min(label.left - box.left, box.right - label.right), clipped: key.scrollWidth > key.clientWidth };
}));

// The smallest text of the Odds panel's chart, in CSS pixels.
const smallestChartText = (page) => page.evaluate(() => Math.min(
  ...[...document.querySelectorAll('#odds-plot svg text')].map((text) => {
    const m = text.getScreenCTM();
    return Math.hypot(m.a, m.b) * parseFloat(getComputedStyle(text).fontSize);
  })));

const focused = (page) => page.evaluate(() => document.activeElement === document.getElementById('answer'));
const firstRowWith = async (page, text) => (await screenLines(page)).findIndex((line) => line.includes(text)) + 1;

for (const device of Devices) {
  test(`${device.name}: the screen in sight, and the question above the keyboard`, async () => {
    const page = await open(site.browser, `${site.url}?seed=5`, {
      touch: true, viewport: device.viewport, pixelRatio: device.pixelRatio, init: fakeViewport,
    });
    await pastTitle(page);
    const what = (state) => `${device.name} ${state}`;

    // The speed entry, no keyboard: the whole screen in sight, and a target
    // that raises the keyboard.
    let at = await placement(page);
    assertRowsInSight(at, 1, Rows, what('speed entry'));
    assert.equal(await page.isVisible('#tap-to-type'), true, what('Tap to type'));
    const offer = await page.locator('#tap-to-type').boundingBox();
    assert.ok(!overlap(offer, at.box),
      what(`Tap to type ${JSON.stringify(offer)} stands off the screen ${JSON.stringify(at.box)}`));
    await shoot(page, `${device.name}-speeds`);
    // Every key a finger's size, its label whole and clear of its edges.
    for (const key of await keySizes(page)) {
      assert.ok(key.width >= 44 && key.height >= 44, what(`the key ${key.label}: ${key.width} x ${key.height}`));
      assert.ok(key.room >= 3 && !key.clipped,
        what(`the label of ${key.label}: ${key.room.toFixed(1)} px from the edge`));
    }

    // The target focuses the field inside its own handler; the keyboard
    // comes up and the target goes.
    await page.tap('#tap-to-type');
    assert.equal(await focused(page), true);
    await page.evaluate((px) => window.kemiKeyboard(px), device.keyboard);
    await idle(page);
    assert.equal(await page.isVisible('#tap-to-type'), false, what('no target while the keyboard is up'));
    at = await placement(page);
    const prompt = await firstRowWith(page, 'Enter new speeds, separated by spaces.');
    assertRowsInSight(at, prompt, at.cursorRow, what('speed entry, keyboard up'));
    await shoot(page, `${device.name}-speeds-keyboard`);

    await page.keyboard.insertText('10 12 15');
    await page.tap('#keys button:text-is("Enter")');
    await waitForText(page, 'IMPULSE  1');
    await page.evaluate(() => window.kemiKeyboard(0));
    await idle(page);
    at = await placement(page);
    assertRowsInSight(at, 1, Rows, what('main screen'));
    if (device.name === 'phone-landscape') {
      // The width it has: the screen as tall as the window (the keys beside it).
      assert.ok(at.box.height >= 0.9 * device.viewport.height, `phone landscape: ${at.box.height} of ${device.viewport.height}`);
    }
    await shoot(page, `${device.name}-chart`);

    // The weapons page: the code table and the answer row above the keyboard.
    await tap(page, 70, 2);
    await waitForText(page, 'Enter the range, and the weapons being fired.');
    assert.equal(await focused(page), true, what('the tap on Weapons focused the field'));
    await page.evaluate((px) => window.kemiKeyboard(px), device.keyboard);
    await idle(page);
    at = await placement(page);
    const answerRow = at.cursorRow;
    assert.ok(answerRow >= 15, `the answer row (${answerRow}) is under the code table`);
    assertRowsInSight(at, 1, answerRow, what('weapons, keyboard up'));
    await shoot(page, `${device.name}-weapons-keyboard`);
    await page.evaluate(() => window.kemiKeyboard(0));
    await idle(page);
    at = await placement(page);
    assertRowsInSight(at, 1, Rows, what('weapons, keyboard down'));
    await shoot(page, `${device.name}-weapons`);

    assert.equal(await page.isVisible('#turn-hint'), device.name === 'phone-portrait', what('the hint to turn'));

    // The Odds panel: its chart's text readable; held upright, the keys in sight below it.
    await page.tap('#odds-key');
    await page.tap('#odds-order');
    await page.keyboard.type('2P1');
    await page.waitForFunction(() => document.querySelectorAll('#odds-plot svg circle').length === 31);
    const smallest = await smallestChartText(page);
    assert.ok(smallest >= 11, what(`the chart's smallest text: ${smallest.toFixed(1)} px`));
    if (device.viewport.height > device.viewport.width) {
      const panel = await page.locator('#odds').boundingBox();
      const keys = await page.locator('#keys').boundingBox();
      assert.ok(panel.y + panel.height <= keys.y + 0.5, what(`the panel (to ${panel.y + panel.height}) leaves the keys (from ${keys.y})`));
    }
    await shoot(page, `${device.name}-odds`);
    await page.tap('#odds-close');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

test('a browser that shrinks the page for the keyboard: the rows down to the answer fill what is left', async () => {
  const page = await open(site.browser, `${site.url}?seed=5`, {
    touch: true, viewport: { width: 1180, height: 820 }, pixelRatio: 2,
  });
  await pastTitle(page);
  await page.keyboard.type('10');
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');
  await tap(page, 70, 2);
  await waitForText(page, 'Enter the range, and the weapons being fired.');
  await page.setViewportSize({ width: 1180, height: 420 });
  await idle(page);
  await page.waitForFunction(() => document.body.classList.contains('keyboard-up'));
  const at = await placement(page);
  assertRowsInSight(at, 1, at.cursorRow, 'weapons, page shrunk');
  // Larger than the whole screen squeezed into what is left.
  assert.ok(at.box.height / Rows > 420 / Rows, `rows ${(at.box.height / Rows).toFixed(1)} px high`);
  await shoot(page, 'ipad-landscape-weapons-page-shrunk');
  await page.context().close();
});

test('a window made lower is no keyboard: the page keeps its switches and its whole screen', async () => {
  const page = await open(site.browser, `${site.url}?seed=5`, { viewport: { width: 1180, height: 820 }, init: fakeViewport });
  await pastTitle(page);
  await page.evaluate(() => window.kemiKeyboard(400));
  await idle(page);
  assert.equal(await page.isVisible('#switches'), true);
  assert.equal(await page.evaluate(() => document.body.classList.contains('keyboard-up')), false);
  await page.context().close();
});

test('the screen is not a pinch-zoom trap, and Esc stands a finger apart from the arrows', async () => {
  for (const device of [Devices[0], Devices[3]]) {
    const page = await open(site.browser, site.url, { touch: true, viewport: device.viewport, pixelRatio: device.pixelRatio });
    await pastTitle(page);
    assert.notEqual(await page.$eval('#screen', (canvas) => getComputedStyle(canvas).touchAction), 'none');
    assert.doesNotMatch(await page.$eval('meta[name="viewport"]', (meta) => meta.content), /user-scalable=no|maximum-scale=1\b/);
    const apart = await page.evaluate(() => {
      const esc = document.getElementById('esc').getBoundingClientRect();
      return Math.min(...['Left', 'Up', 'Down', 'Right'].map((name) => {
        const arrow = document.querySelector(`#keys button[aria-label="${name}"]`).getBoundingClientRect();
        const dx = Math.max(0, arrow.left - esc.right, esc.left - arrow.right);
        const dy = Math.max(0, arrow.top - esc.bottom, esc.top - arrow.bottom);
        return Math.hypot(dx, dy);
      }));
    });
    assert.ok(apart >= 40, `${device.name}: Esc ${apart.toFixed(1)} px from the nearest arrow`);
    await page.context().close();
  }
});
