// What the browser tests share: the built site served on this machine,
// Debian's chromium driven by playwright-core (never a downloaded browser),
// and ways to type at the page and read its screen, through the tests'
// interface to the page (test_interface.js: window.kemiTest), loaded into
// every page a test opens.
import { join } from 'node:path';

import { Root, Site, StartTimeout, TestInterface, artefacts, skipWithout, started } from './site.mjs';

export { Root, Site, artefacts };
export const Chromium = '/usr/bin/chromium';
export const Cols = 80;
// No test waits for ever: a page that stops answering fails its test.
export const Timeout = { timeout: 60_000 };
export const Rows = 25;

// A test file without what it needs is skipped (status 77), with the reason.
export function needSite() {
  skipWithout([
    [join(Root, 'node_modules', 'playwright-core'), 'the node modules (npm ci)'],
    [Chromium, "Debian's chromium (apt-get install chromium)"],
  ]);
}
needSite();

const { chromium } = await import(join(Root, 'node_modules', 'playwright-core', 'index.mjs'));
const { serve } = await import(join(Root, 'web', 'serve.mjs'));

// The machine's network is closed: nothing of chromium's own reaches out.
const ChromiumArgs = [
  '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--host-resolver-rules=MAP kemi.test 127.0.0.1',
];

// What chromium itself wrote, from the launch's log ("[pid=N][err] ...").
const chromiumSaid = (error) => String(error && error.message).split('\n')
  .filter((line) => /\]\[err\] /.test(line)).map((line) => line.replace(/^.*?\]\[err\] /, '').replace(/\x1b\[[0-9;]*m/g, ''))
  .join('\n');

// Debian's chromium, sandboxed unless run as root. One that cannot start
// fails within StartTimeout, with its own words.
export async function launchChromium() {
  let failed;
  const launching = chromium.launch({
    executablePath: Chromium,
    chromiumSandbox: process.getuid && process.getuid() !== 0,
    args: ChromiumArgs,
    timeout: StartTimeout,
  }).catch((error) => {
    failed = error;
    throw error;
  });
  return started('chromium', launching, () => chromiumSaid(failed));
}

// The site on a free port of this machine and a browser; close() ends both.
// A browser that cannot start fails at once with its own words, and leaves
// nothing running (the server would keep the test's process alive).
export async function start() {
  const server = await serve(Site, { port: 0, host: '127.0.0.1' });
  const port = server.address().port;
  let browser;
  try {
    browser = await launchChromium();
  } catch (error) {
    await new Promise((done) => server.close(done));
    throw error;
  }
  return {
    browser,
    port,
    url: `http://localhost:${port}/`,
    // The same site by a name that is no secure context (as a plain http
    // address on the local network is).
    plainUrl: `http://kemi.test:${port}/`,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// The tests' interface in every page of a browser context (or in one page)
// from its next navigation on, before the page's own scripts.
export async function withTestInterface(contextOrPage) {
  await contextOrPage.addInitScript({ path: TestInterface });
}

// A new page (in a context of its own, so nothing is shared) at the address;
// errors of the page fail the test that reads them. init runs in the page
// before its own scripts, after the tests' interface; mobile makes it a
// phone's browser (its meta viewport in force).
export async function open(browser, address,
  { touch = false, mobile = false, viewport = { width: 1280, height: 900 }, pixelRatio = 1, init } = {}) {
  const context = await browser.newContext({ viewport, hasTouch: touch, isMobile: mobile, deviceScaleFactor: pixelRatio });
  await withTestInterface(context);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  if (init) await page.addInitScript(init);
  await page.goto(address);
  return page;
}

// Waits until the program waits for input with none left to take.
export async function idle(page) {
  // A page that is navigating has no interface until its next document.
  await page.waitForFunction(() => window.kemiTest !== undefined);
  await page.evaluate(() => window.kemiTest.whenWaiting());
}

// The screen as 25 lines of text, 80 characters each, as it shows.
export async function screenLines(page) {
  return page.evaluate(() => window.kemiTest.screenLines());
}

export async function screenHas(page, text) {
  return (await screenLines(page)).some((line) => line.includes(text));
}

// Waits for the program to wait, and for this text on its screen.
export async function waitForText(page, text, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    try {
      await idle(page);
      if (await screenHas(page, text)) return;
    } catch (error) {
      // A page that reloads (a tap that hands the turn over does) cannot be
      // asked until its new document is there: look again, within the time.
      if (!/context was destroyed|is not a function|navigation/i.test(error.message)) throw error;
    }
    if (Date.now() > until) {
      throw new Error(`"${text}" never came on the screen:\n${(await screenLines(page)).join('\n')}`);
    }
    await page.waitForTimeout(50);
  }
}

// The title, then the speed entry of the first turn.
export async function pastTitle(page) {
  await waitForText(page, 'Enter new speeds, separated by spaces.');
}

// The centre of a cell of the screen, in the page's pixels.
export async function cellCentre(page, col, row) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + ((col - 0.5) * box.width) / Cols, y: box.y + ((row - 0.5) * box.height) / Rows };
}

// One step of a key script (see tests/browser/screens.cpp): a key by its
// value, text typed, a click or a wheel step over the screen.
export async function step(page, line) {
  const [verb, ...words] = line.split(' ');
  const rest = words.join(' ');
  if (verb === 'type') {
    await page.keyboard.type(rest);
  } else if (verb === 'key') {
    await page.keyboard.press(rest);
  } else if (verb === 'click') {
    const { x, y } = await cellCentre(page, 40, 13);
    await page.mouse.click(x, y, { button: rest });
  } else if (verb === 'wheel') {
    const { x, y } = await cellCentre(page, 40, 13);
    await page.mouse.move(x, y);
    await page.mouse.wheel(0, rest === 'up' ? -100 : 100);
  } else {
    throw new Error(`not a step: ${line}`);
  }
}
