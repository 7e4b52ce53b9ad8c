// Offline and installable: from localhost the service worker keeps every
// file and the page opens again with no network; from a plain http address
// (no secure context) it runs without one; kemi.html runs from a file and
// fetches nothing. The Odds panel's worker runs in each. Nothing lost: a reload goes on with the turn and its
// colours, until the farewell or ?new.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test as nodeTest } from 'node:test';

import { Site, Timeout, idle, open, pastTitle, screenHas, start, waitForText, withTestInterface } from './lib.mjs';

const test = (name, body) => nodeTest(name, Timeout, body);

// The Odds panel opened and an order typed: its chart, worked out by the
// panel's worker (an order of more than 100 shots), comes.
async function oddsChartComes(page) {
  await page.click('#odds-key');
  await page.click('#odds-order');
  await page.keyboard.type('101p1');
  await page.waitForFunction(() => document.querySelectorAll('#odds-plot svg circle').length === 31);
}

let site;
before(async () => {
  site = await start();
});
after(() => site?.close());

test('the manifest makes an installable full-screen landscape app with its icons', async () => {
  const manifest = JSON.parse(readFileSync(join(Site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  assert.deepEqual(manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose || 'any'}`).sort(),
    ['192x192 any', '512x512 any', '512x512 maskable']);
  // iOS takes its home screen icon from the page, not the manifest.
  const index = readFileSync(join(Site, 'index.html'), 'utf8');
  const touchIcon = index.match(/<link rel="apple-touch-icon" sizes="(\d+x\d+)" href="([^"]+)">/);
  assert.ok(touchIcon, 'an apple-touch-icon');
  const touchPng = readFileSync(join(Site, touchIcon[2]));
  assert.equal(`${touchPng.readUInt32BE(16)}x${touchPng.readUInt32BE(20)}`, touchIcon[1]);
  for (const icon of manifest.icons) {
    const png = readFileSync(join(Site, icon.src));
    const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(`${width}x${height}`, icon.sizes, icon.src);
  }
});

test('once opened from localhost the page opens and runs with no network', async () => {
  const page = await open(site.browser, site.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const browser = await page.context().newCDPSession(page);
  const { installabilityErrors } = await browser.send('Page.getInstallabilityErrors');
  // The test's browser profile is a private one, where nothing installs.
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), [],
    'the browser would install it');
  // Every file of the site is kept, the worker's list among them.
  const kept = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((name) => name.startsWith('kemi-')));
    return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
  });
  for (const file of ['/', '/index.html', '/kemi.js', '/kemi.wasm', '/page.js', '/kemi.css',
    '/font/kemi-vga.woff2', '/manifest.webmanifest', '/icons/kemi-192.png', '/icons/kemi-512.png']) {
    assert.ok(kept.includes(file), `${file} is kept`);
  }
  await page.context().setOffline(true);
  await page.goto(`${site.url}?seed=9`);
  await pastTitle(page);
  await page.keyboard.type('8');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.kemiTest.screenLines().join('\n').includes('IMPULSE  1'));
  await oddsChartComes(page);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('from a plain http address the page runs without a service worker', async () => {
  const page = await open(site.browser, site.plainUrl);
  await pastTitle(page);
  assert.equal(await page.evaluate(() => window.isSecureContext), false);
  assert.equal(await page.evaluate(() => 'serviceWorker' in navigator &&
    navigator.serviceWorker.controller !== null), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('kemi.html opened from a file runs and fetches nothing', async () => {
  const context = await site.browser.newContext();
  await withTestInterface(context);
  const page = await context.newPage();
  const fetched = [];
  page.on('request', (request) => fetched.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const file = `file://${join(Site, 'kemi.html')}`;
  await page.goto(file);
  await pastTitle(page);
  // The panel's worker starts from the page's own scripts.
  await oddsChartComes(page);
  assert.deepEqual(fetched.filter((url) => url !== file && !/^(data|blob):/.test(url)), []);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a program that does not load says so, and offers a reload', async () => {
  const context = await site.browser.newContext();
  await withTestInterface(context);
  await context.route('**/kemi.wasm', (route) => route.fulfill({ status: 404, body: 'not found\n' }));
  const page = await context.newPage();
  await page.goto(site.plainUrl);
  await page.waitForSelector('#ended', { state: 'visible' });
  assert.match(await page.textContent('#ended-text'), /^kemi stopped: ./);
  assert.equal(await page.textContent('#again'), 'Reload');
  await context.close();
});

// ---- Nothing lost ------------------------------------------------------------

// Notes whether the title's banner is shown after the page was (re)loaded.
function noteTitle() {
  window.titleShown = false;
  window.kemiTest.onFrame = () => {
    if (window.kemiTest.screenLines().join('\n').includes('░'.repeat(67))) window.titleShown = true;
  };
}
const titleShown = (page) => page.evaluate(() => window.titleShown);
const waitForTitle = (page) => page.waitForFunction(() => window.titleShown);
const cells = (page) => page.evaluate(() => window.kemiTest.cells());

// A turn of speeds 6 and 16 on impulse 3.
async function playTo3(page) {
  await pastTitle(page);
  await page.keyboard.type('6 16');
  await page.keyboard.press('Enter');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await waitForText(page, 'IMPULSE  3');
}

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => window.Module.calledRun);
  await idle(page);
}

test('a reload resumes the turn on its impulse, served and from the single file', async () => {
  for (const address of [site.url, `file://${join(Site, 'kemi.html')}`]) {
    const page = await open(site.browser, address, { init: noteTitle });
    await playTo3(page);
    const before = await cells(page);
    await reload(page);
    await waitForText(page, 'IMPULSE  3');
    assert.deepEqual(await cells(page), before, address);
    assert.equal(await titleShown(page), false, address);
    // And the chart goes on from there.
    await page.keyboard.press('ArrowRight');
    await waitForText(page, 'IMPULSE  4');
    assert.deepEqual(page.errors, [], address);
    await page.context().close();
  }
});

test('a turn left stays left: a reload at the speed entry asks for speeds, after the farewell kemi starts afresh', async () => {
  const page = await open(site.browser, site.url, { init: noteTitle });
  await playTo3(page);
  await page.keyboard.press('Escape');  // a new turn
  await waitForText(page, 'Enter new speeds');
  await reload(page);
  await waitForText(page, 'Enter new speeds');
  assert.equal(await titleShown(page), false);
  await page.keyboard.press('Escape');
  await waitForText(page, 'Do you really want to quit?');
  await page.keyboard.press('y');
  await page.waitForSelector('#ended', { state: 'visible' });
  await reload(page);
  await waitForTitle(page);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('?new forgets the kept turn, once', async () => {
  const page = await open(site.browser, site.url, { init: noteTitle });
  await playTo3(page);
  await page.goto(`${site.url}?seed=4&new`);
  await waitForTitle(page);
  assert.equal(new URL(page.url()).search, '?seed=4');
  await playTo3(page);
  await reload(page);
  await waitForText(page, 'IMPULSE  3');
  assert.equal(await titleShown(page), false);
  await page.context().close();
});

test('a kept turn that does not read as one starts kemi afresh, without an error', async () => {
  const page = await open(site.browser, site.url, { init: noteTitle });
  await playTo3(page);
  const kept = JSON.parse(await page.evaluate(() => localStorage.getItem('kemi.turn')));
  assert.deepEqual({ speeds: kept.speeds, impulse: kept.impulse }, { speeds: [6, 16], impulse: 3 });
  const spoilt = (change) => JSON.stringify({ ...kept, ...change });
  const broken = [
    '{"speeds": [6, 16], "imp', 'null', '[6, 16]', '"impulse 3"',
    spoilt({ impulse: 33 }), spoilt({ impulse: -1 }), spoilt({ impulse: 2.5 }), spoilt({ impulse: '3' }),
    spoilt({ speeds: [0, 6] }), spoilt({ speeds: [6, 40] }), spoilt({ speeds: Array(33).fill(6) }), spoilt({ speeds: 6 }),
    spoilt({ version: 3 }), spoilt({ movesMade: Array(32).fill(0) }), spoilt({ tableCode: 'x' }),
  ];
  for (const text of broken) {
    await page.evaluate((value) => localStorage.setItem('kemi.turn', value), text);
    // The title is enough to see a fresh start; its hold need not be waited out.
    await page.reload();
    await waitForTitle(page);
    assert.match(await page.textContent('#notice'), /could not be read/, text);
    assert.equal(await page.isVisible('#ended'), false, text);
  }
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a turn kept before the kept turn had a version still goes on, in its colours', async () => {
  const page = await open(site.browser, `${site.url}?mono`, { init: noteTitle });
  await waitForText(page, 'Can your monitor display color?');
  // The earlier shape: no version, the colour choice in an entry of its own.
  const moves = [0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3];
  await page.evaluate((movesMade) => {
    localStorage.setItem('kemi.turn', JSON.stringify({ speeds: [6, 16], impulse: 3, movesMade }));
    localStorage.setItem('kemi.colour', 'colour');
  }, moves);
  await reload(page);
  await waitForText(page, 'IMPULSE  3');
  assert.equal(await titleShown(page), false);
  const colours = new Set((await cells(page)).flatMap((c) => [c.fg, c.bg]));
  assert.ok([...colours].some((c) => c !== 0 && c !== 7), 'in colour, as the kept choice says');
  // Kept again in the one format, the colour in it.
  await page.keyboard.press('ArrowRight');
  await waitForText(page, 'IMPULSE  4');
  const kept = JSON.parse(await page.evaluate(() => localStorage.getItem('kemi.turn')));
  assert.deepEqual({ version: kept.version, speeds: kept.speeds, impulse: kept.impulse, colour: kept.colour },
    { version: 2, speeds: [6, 16], impulse: 4, colour: 'colour' });
  assert.equal(await page.evaluate(() => localStorage.getItem('kemi.colour')), null);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the colour choice survives a reload: ?mono answered N stays monochrome', async () => {
  const page = await open(site.browser, `${site.url}?mono`);
  await waitForText(page, 'Can your monitor display color?');
  await page.keyboard.press('n');
  await playTo3(page);
  await reload(page);
  await waitForText(page, 'IMPULSE  3');
  assert.equal(await screenHas(page, 'Can your monitor display color?'), false);
  const colours = new Set((await cells(page)).flatMap((c) => [c.fg, c.bg]));
  assert.ok([...colours].every((c) => c === 0 || c === 7), `only black and light grey: ${[...colours]}`);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
