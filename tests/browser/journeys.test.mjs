// Journeys through the page with a keyboard and a mouse: the title, the
// speeds, the impulses by keys and the wheel, dice by a click, the end and
// a new start, the help, and the monitor question of ?mono.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test as nodeTest } from 'node:test';

import { Timeout, artefacts, cellCentre, idle, open, pastTitle, screenHas, screenLines, start, waitForText } from './lib.mjs';

let site;
let page;
before(async () => {
  site = await start();
  // Notes at the first frame whether the screen font was there for it.
  page = await open(site.browser, `${site.url}?seed=3`, {
    init: () => {
      window.kemiTest.onFrame = () => {
        window.fontAtFirstFrame = document.fonts.check('16px "kemi-vga"');
        window.kemiTest.onFrame = null;
      };
    },
  });
});
after(() => site?.close());

const test = (name, body) => nodeTest(name, Timeout, body);
const cell = (cells, col, row) => cells[(row - 1) * 80 + (col - 1)];
const impulse = async () => (await screenLines(page))[8].slice(1, 11);

test('the page shows the title in its colours, in the screen font, then the speed entry', async () => {
  await page.waitForFunction(() => window.kemiTest.screenLines().join('\n').includes('░░'));
  const cells = await page.evaluate(() => window.kemiTest.cells());
  assert.equal(cells.length, 2000);
  assert.equal(cell(cells, 1, 1).bg, 4, 'the red page');
  assert.deepEqual(cell(cells, 7, 2), { ch: '░', fg: 11, bg: 6 }, 'the banner, light cyan on brown');
  assert.equal(await page.evaluate(() => window.fontAtFirstFrame), true);
  const lines = await screenLines(page);
  assert.equal(lines.length, 25);
  assert.ok(lines.every((line) => [...line].length === 80));
  // The screen reader's copy has the rows' words, without the banner's
  // shading and frame.
  const mirror = (await page.textContent('#screen-text')).split('\n');
  assert.equal(mirror.length, 25);
  assert.ok(mirror.every((line) => !/[░▒▓─│┌┐└┘═║]/.test(line)), mirror.join('\n'));
  assert.equal(await page.getAttribute('#screen-text', 'aria-live'), 'polite');
  await pastTitle(page);
});

test('the answer cursor blinks on the page by itself: the program sleeps while it waits', async () => {
  await idle(page);
  await page.evaluate(() => {
    window.framesShown = 0;
    window.waitsBefore = window.kemiTest.waits();
    window.kemiTest.onFrame = () => { window.framesShown += 1; };
  });
  await page.waitForTimeout(600);  // the cursor's glyph turns every 125 ms
  assert.equal(await page.evaluate(() => window.framesShown), 0, 'no screen shown');
  assert.equal(await page.evaluate(() => window.kemiTest.waits() - window.waitsBefore), 0, 'the program never woke');
  // The cursor's cell turns between its two glyphs on the screen.
  const { col, row } = await page.evaluate(() => window.kemiTest.cursor());
  const at = await cellCentre(page, col, row);
  const box = await page.locator('#screen').boundingBox();
  const clip = { x: at.x - box.width / 160, y: at.y - box.height / 50, width: box.width / 80, height: box.height / 25 };
  const pictures = new Set();
  for (let i = 0; i < 12; ++i) {
    pictures.add((await page.screenshot({ clip })).toString('base64'));
    await page.waitForTimeout(40);
  }
  assert.equal(pictures.size, 2, 'two glyphs in turn');
  // A key ends it: the screen is drawn again, the key's character in the
  // cell, which blinks no more.
  await page.keyboard.type('1');
  await idle(page);
  assert.ok(await page.evaluate(() => window.framesShown) > 0);
  assert.equal(await page.evaluate(([c, r]) => window.kemiTest.cells()[(r - 1) * 80 + c - 1].ch, [col, row]), '1');
  const typed = (await page.screenshot({ clip })).toString('base64');
  await page.waitForTimeout(300);
  assert.equal((await page.screenshot({ clip })).toString('base64'), typed, 'the cell stays');
  // Keys typed at any moment of the blink: each cell shows its character
  // as the one typed before it does.
  const next = { ...clip, x: clip.x + clip.width };
  for (let i = 0; i < 6; ++i) {
    await page.waitForTimeout(23 * i);
    await page.keyboard.type('1');
    await idle(page);
    assert.equal((await page.screenshot({ clip: next })).toString('base64'), typed, `key ${i + 1}: the cell of the key`);
    await page.keyboard.press('Backspace');
    await idle(page);
  }
  await page.keyboard.press('Backspace');
  await idle(page);
});

test('speeds typed make the chart, and the main screen is kept as a picture', async () => {
  await page.keyboard.type('10 12 15');
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');
  const lines = await screenLines(page);
  assert.equal(lines[1], '│   ← →   Impulse   │  Ins = Add speeds     │  D = Dice       │  W  = Weapons  │');
  // Speed k's cell ends on column 13 + 2k.
  const marked = [...lines[10]].flatMap((ch, i) => (ch === '█' ? [(i + 1 - 13) / 2] : []));
  assert.deepEqual(marked, [10, 12, 15]);
  await page.locator('#screen').screenshot({ path: join(artefacts(), 'main-screen.png') });
});

test('impulses step with the keys and with the wheel', async () => {
  for (const [key, shown] of [['ArrowRight', 'IMPULSE  2'], ['x', 'IMPULSE  3'], ['ArrowLeft', 'IMPULSE  2'],
    ['End', 'IMPULSE 32'], ['Home', 'IMPULSE  1']]) {
    await page.keyboard.press(key);
    await idle(page);
    assert.equal(await impulse(), shown, key);
  }
  const { x, y } = await cellCentre(page, 40, 12);
  await page.mouse.move(x, y);
  await page.mouse.wheel(0, 100);
  await idle(page);
  assert.equal(await impulse(), 'IMPULSE  2', 'wheel down');
  await page.mouse.wheel(0, -100);
  await idle(page);
  assert.equal(await impulse(), 'IMPULSE  1', 'wheel up');
  // The page itself never scrolls.
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  // A step draws the cells that change (the impulse's row and the movers), not the screen.
  await page.evaluate(() => {
    window.cellsDrawn = 0;
    const { fillRect } = CanvasRenderingContext2D.prototype;
    CanvasRenderingContext2D.prototype.fillRect = function (...args) {
      window.cellsDrawn += 1;
      return fillRect.apply(this, args);
    };
  });
  await page.keyboard.press('ArrowRight');
  await idle(page);
  const drawn = await page.evaluate(() => window.cellsDrawn);
  assert.ok(drawn > 0 && drawn < 200, `${drawn} cells drawn`);
  await page.keyboard.press('ArrowLeft');
  await idle(page);
  assert.equal(await impulse(), 'IMPULSE  1');
});

test('a click of the left button rolls dice', async () => {
  const { x, y } = await cellCentre(page, 40, 20);
  await page.mouse.click(x, y);
  await waitForText(page, 'Roll how many dice?');
  await page.keyboard.type('4');
  await page.keyboard.press('Enter');
  await waitForText(page, '4 Die Rolls');
  const lines = await screenLines(page);
  const faces = lines.join('\n').match(/(\d+) x [1-6]/g).map((entry) => Number(entry.split(' ')[0]));
  assert.equal(faces.reduce((a, b) => a + b, 0), 4, 'four dice counted');
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');
});

test('the end leaves the farewell and a way to start again', async () => {
  await page.keyboard.press('Escape');
  await waitForText(page, 'Enter new speeds');
  await page.keyboard.press('Escape');
  await waitForText(page, 'Do you really want to quit?');
  // The cursor waits on the answer, blinking.
  const shown = new Set();
  for (let i = 0; i < 14; ++i) {
    shown.add(await page.evaluate(() => getComputedStyle(document.getElementById('cursor')).opacity));
    await page.waitForTimeout(80);
  }
  assert.deepEqual([...shown].sort(), ['0', '1'], 'the cursor blinks');
  await page.keyboard.press('y');
  await page.waitForSelector('#ended', { state: 'visible' });
  assert.equal(await page.textContent('#ended-text'), 'kemi has ended.');
  assert.ok((await screenLines(page))[0].startsWith('Live long and prosper.'));
  assert.deepEqual(cell(await page.evaluate(() => window.kemiTest.cells()), 1, 1), { ch: 'L', fg: 15, bg: 1 });
  await page.click('#again');
  await page.waitForSelector('#ended', { state: 'hidden' });
  await pastTitle(page);
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');
});

test('F1 shows the help, page after page, and the chart comes back on its impulse', async () => {
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('F1');
  await waitForText(page, 'KEMI  -  an aid for starship combat at the table');
  await page.keyboard.press('Space');
  await waitForText(page, 'The main screen');
  await page.keyboard.press('Escape');
  await idle(page);
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  2');
  assert.deepEqual(page.errors, []);
});

test('?mono asks the monitor question, and N gives the monochrome screens', async () => {
  const mono = await open(site.browser, `${site.url}?mono`);
  await waitForText(mono, 'Can your monitor display color?');
  await mono.keyboard.press('n');
  await pastTitle(mono);
  const colours = new Set((await mono.evaluate(() => window.kemiTest.cells())).flatMap((c) => [c.fg, c.bg]));
  assert.ok([...colours].every((c) => c === 0 || c === 7), `only black and light grey: ${[...colours]}`);
  assert.deepEqual(mono.errors, []);
});

test('the screen fills the window, at whole pixels where they come close, landscape and portrait', async () => {
  const windows = [
    // width, height, pixel ratio; canvas pixels per font pixel; whole or not
    [1280, 900, 1, 2, true],      // a laptop: twice the font's pixels
    [1366, 1024, 2, 4, true],     // a tablet held across: 4 canvas pixels a font pixel
    [800, 1280, 2, 3, false],     // the same upright: 2.5 would fill, so 3 shown smaller
    [390, 844, 3, 2, false],      // a phone upright
  ];
  for (const [width, height, pixelRatio, scale, whole] of windows) {
    const at = `${width} x ${height} at ${pixelRatio}`;
    const shown = await open(site.browser, site.url, { viewport: { width, height }, pixelRatio });
    await shown.waitForFunction(() => window.kemiTest.screenLines().join('\n').includes('░'));
    const size = await shown.evaluate(() => {
      const canvas = document.getElementById('screen');
      const room = document.getElementById('frame').getBoundingClientRect();
      return { pixels: [canvas.width, canvas.height], shown: [canvas.clientWidth, canvas.clientHeight],
        room: [room.width, room.height] };
    });
    assert.deepEqual(size.pixels, [640 * scale, 400 * scale], at);
    // The 80 x 25 cells keep their shape and fill the room's width or height.
    assert.ok(Math.abs(size.shown[0] / size.shown[1] - 1.6) < 0.01, at);
    const fills = size.shown[0] / size.room[0] > 0.999 || size.shown[1] / size.room[1] > 0.999;
    if (whole) assert.equal(size.shown[0] * pixelRatio, 640 * scale, `${at}: whole pixels`);
    else assert.ok(fills, `${at}: fills the room`);
    assert.ok(whole || size.shown[0] * pixelRatio < 640 * scale, at);
    await shown.context().close();
  }
});

