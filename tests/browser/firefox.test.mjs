// The journey in Firefox: Debian's firefox-esr, headless, driven over
// WebDriver BiDi by puppeteer-core.
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { canFollow, followJourney } from './follow_journey.mjs';
import { StartTimeout, artefacts, journey, nodeModule, serveSite, skipWithout, started } from './engine_journey.mjs';

const Firefox = '/usr/bin/firefox-esr';
const Puppeteer = nodeModule('puppeteer-core', 'lib/esm/puppeteer/puppeteer-core.js');
skipWithout([[Puppeteer, 'the node modules (npm ci)'], [Firefox, "Debian's firefox-esr"]]);
const { default: puppeteer } = await import(Puppeteer);

let site;
let browser;
let page;
const errors = [];
before(async () => {
  site = await serveSite();
  // What Firefox writes, kept to be named if it cannot start or open a page
  // (its content processes may fail where the parent started).
  let said = '';
  const launching = puppeteer.launch({
    browser: 'firefox', executablePath: Firefox, headless: true,
    defaultViewport: { width: 1280, height: 900 }, timeout: StartTimeout,
  }).then((launched) => {
    browser = launched;
    launched.process()?.stderr?.on('data', (chunk) => { said = (said + chunk).slice(-8192); });
    return launched.newPage();
  });
  page = await started('Firefox', launching, () => said);
  page.on('pageerror', (error) => errors.push(error.message));
});
after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

const bidi = {
  goto: (url) => page.goto(url),
  reload: () => page.reload(),
  type: (text) => page.keyboard.type(text),
  press: (key) => page.keyboard.press(key),
  click: (selector) => page.click(selector),
  evaluate: (fn, ...args) => page.evaluate(fn, ...args),
  errors: async () => errors,
  screenshot: (path) => page.screenshot({ path }),
};

test('Firefox: the title, speeds typed, a step by a tap, a volley, a reload that goes on, a chart file, and the Odds panel', { timeout: 60_000 },
  async () => {
    await journey(bidi, site.url, join(artefacts(), 'firefox-main-screen.png'));
  });

test('Firefox: a follower at the table sees the host step, and comes back by itself when the host starts again',
  { timeout: 90_000, skip: !canFollow() && 'no built kemi or no tmux' }, async () => {
    await followJourney(bidi, join(artefacts(), 'firefox-follower.png'));
  });
