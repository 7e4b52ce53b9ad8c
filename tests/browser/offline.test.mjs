// Offline and installable: from localhost the service worker keeps every
// file and the page opens again with no network; from a plain http address
// (no secure context) it runs without one; kemi.html runs from a file and
// fetches nothing.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test as nodeTest } from 'node:test';

import { Site, Timeout, open, pastTitle, start } from './lib.mjs';

const test = (name, body) => nodeTest(name, Timeout, body);

let site;
before(async () => {
  site = await start();
});
after(() => site.close());

test('the manifest makes an installable full-screen landscape app with its icons', async () => {
  const manifest = JSON.parse(readFileSync(join(Site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  assert.deepEqual(manifest.icons.map((icon) => icon.sizes).sort(), ['192x192', '512x512']);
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
  await page.waitForFunction(() => document.getElementById('screen-text').textContent.includes('IMPULSE  1'));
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
  const page = await context.newPage();
  const fetched = [];
  page.on('request', (request) => fetched.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const file = `file://${join(Site, 'kemi.html')}`;
  await page.goto(file);
  await pastTitle(page);
  assert.deepEqual(fetched.filter((url) => url !== file && !url.startsWith('data:')), []);
  assert.deepEqual(errors, []);
  await context.close();
});

// The page keeps the turn in local storage once the core hands it over.
nodeTest.todo('a reload resumes the turn on its impulse');
