// The journey in WebKit: Debian's WebKitGTK (its MiniBrowser) driven over
// WebDriver by WebKitWebDriver, on a virtual X display (Xvfb, which picks a
// free display number itself: test runs side by side do not collide).
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { canFollow, followJourney } from './follow_journey.mjs';
import { artefacts, freePort, journey, nodeModule, serveSite, skipWithout, started } from './engine_journey.mjs';

const Driver = '/usr/bin/WebKitWebDriver';
const Browser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
skipWithout([
  [nodeModule('selenium-webdriver', 'index.js'), 'the node modules (npm ci)'],
  [Driver, "Debian's webkit2gtk-driver"],
  [Browser, "WebKitGTK's MiniBrowser (libwebkit2gtk-4.1-0)"],
  ['/usr/bin/Xvfb', "Debian's xvfb"],
]);
const { Builder, By, Key } = await import(nodeModule('selenium-webdriver', 'index.js'));

let site;
let processes = [];
let driver;

// A virtual display of its own; resolves to its name (":N").
function startDisplay() {
  const display = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  processes.push(display);
  return new Promise((resolve, reject) => {
    let said = '';
    let errors = '';
    display.stderr.on('data', (chunk) => { errors += chunk; });
    display.stdio[3].on('data', (chunk) => {
      said += chunk;
      if (said.includes('\n')) resolve(`:${said.trim()}`);
    });
    display.once('exit', (status) => reject(new Error(`Xvfb stopped (${status}): ${errors}`)));
  });
}

before(async () => {
  site = await serveSite();
  const display = await startDisplay();
  const port = await freePort();
  // What the driver and the browser it starts write, kept to be named if
  // the browser cannot start (and passed on as before).
  let said = '';
  const webDriver = spawn(Driver, [`--port=${port}`],
    { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, DISPLAY: display } });
  processes.push(webDriver);
  webDriver.stderr.on('data', (chunk) => {
    said = (said + chunk).slice(-8192);
    process.stderr.write(chunk);
  });
  const server = `http://127.0.0.1:${port}`;
  const stopped = new Promise((_, reject) => webDriver.once('exit', (status) => reject(new Error(`WebKitWebDriver stopped (${status})`))));
  stopped.catch(() => {});
  const session = (async () => {
    for (let tries = 0; ; ++tries) {
      try {
        await fetch(`${server}/status`);
        break;
      } catch (error) {
        if (tries > 100) throw new Error(`WebKitWebDriver did not answer: ${error.message}`);
        await new Promise((done) => setTimeout(done, 100));
      }
    }
    const made = await new Builder().disableEnvironmentOverrides().usingServer(server).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: Browser, args: ['--automation'] },
    }).build();
    await made.manage().window().setRect({ width: 1280, height: 900 });
    return made;
  })();
  driver = await started('WebKitGTK (MiniBrowser)', Promise.race([session, stopped]), () => said);
});
after(async () => {
  if (driver) await driver.quit().catch(() => {});
  // The driver first, then the display it shows on.
  for (const child of processes.reverse()) {
    if (child.exitCode === null && child.signalCode === null) {
      const ended = new Promise((done) => child.once('exit', done));
      child.kill();
      await ended;
    }
  }
  if (site) await site.close();
});

const keys = { Enter: Key.ENTER, Tab: Key.TAB, Escape: Key.ESCAPE };
// Errors are seen from when the page has loaded (WebDriver has no script
// that runs before the page's own).
const noteErrors = () => driver.executeScript(`
  window.journeyErrors = window.journeyErrors || [];
  window.addEventListener('error', (event) => window.journeyErrors.push(String(event.message)));
  window.addEventListener('unhandledrejection', (event) => window.journeyErrors.push(String(event.reason)));`);

const webdriver = {
  async goto(url) {
    await driver.get(url);
    await noteErrors();
  },
  async reload() {
    await driver.navigate().refresh();
    await noteErrors();
  },
  type: (text) => driver.actions().sendKeys(text).perform(),
  press: (key) => driver.actions().sendKeys(keys[key]).perform(),
  click: async (selector) => (await driver.findElement(By.css(selector))).click(),
  async evaluate(fn, ...args) {
    const answer = await driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error) }));`, ...args);
    if (answer.error) throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  },
  errors: () => driver.executeScript('return window.journeyErrors || []'),
  opened: noteErrors,
  screenshot: async (path) => writeFileSync(path, Buffer.from(await driver.takeScreenshot(), 'base64')),
};

test('WebKit: the title, speeds typed, a step by a tap, a volley, a reload that goes on, a chart file, and the Odds panel', { timeout: 60_000 },
  async () => {
    await driver.manage().setTimeouts({ script: 30_000 });
    await journey(webdriver, site.url, join(artefacts(), 'webkit-main-screen.png'));
  });

test('WebKit: a follower at the table sees the host step, and comes back by itself when the host starts again',
  { timeout: 90_000, skip: !canFollow() && 'no built kemi or no tmux' }, async () => {
    await followJourney(webdriver, join(artefacts(), 'webkit-follower.png'));
  });
