// The journey in Firefox: Debian's firefox-esr, headless, driven over
// WebDriver BiDi by puppeteer-core.
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { artefacts, journey, nodeModule, serveSite, skipWithout } from './engine_journey.mjs';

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
  browser = await puppeteer.launch({
    browser: 'firefox', executablePath: Firefox, headless: true,
    defaultViewport: { width: 1280, height: 900 },
  });
  page = await browser.newPage();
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
