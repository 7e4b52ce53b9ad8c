// The web site's figures (make bench-web): the bytes of the site gzipped
// and as web/serve.mjs sends them, the time from navigation to the first
// screen in headless chromium (as it is, and with its CPU slowed 4 times as
// a cheap tablet's: on a first visit and from the service worker), a key to
// its painted frame, and the CPU of the page idle at the main screen.
//   node bench/bench_web.mjs [SITE] [--against OTHER_SITE]
// --against times another build of the site (an older one, say) in turns
// with this one, so that both meet the same load of a shared machine.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { get } from 'node:http';
import { join, relative, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const args = process.argv.slice(2);
const againstAt = args.indexOf('--against');
const against = againstAt >= 0 ? resolve(args.splice(againstAt, 2)[1]) : null;
if (args[0]) process.env.KEMI_WEB_SITE = resolve(args[0]);
const { Site, idle, open, pastTitle, start, waitForText, withTestInterface } = await import('../tests/browser/lib.mjs');
const { serve } = await import('../web/serve.mjs');

const Starts = 15;
const SlowStarts = 9;
const Slowdown = 4;
const Keys = 60;
const IdleSeconds = 10;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const ms = (value) => `${value.toFixed(1)} ms`;
const spread = (values) =>
  `median ${ms(median(values))}, least ${ms(Math.min(...values))}, most ${ms(Math.max(...values))}`;

// ---- The bytes --------------------------------------------------------------
function siteFiles(dir) {
  return readdirSync(dir).filter((name) => !name.startsWith('.')).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? siteFiles(path) : [path];
  });
}
const gzipped = (path) => gzipSync(readFileSync(path), { level: 9 }).length;
const files = siteFiles(Site);
const served = files.filter((path) => !path.endsWith('kemi.html'));
console.log('site files, gzipped (-9):');
for (const path of served) console.log(`  ${relative(Site, path).padEnd(24)} ${String(gzipped(path)).padStart(7)} bytes`);
const siteBytes = served.reduce((sum, path) => sum + gzipped(path), 0);
const singleBytes = gzipped(join(Site, 'kemi.html'));

// ---- The times ---------------------------------------------------------------
const site = await start();

// The bytes each file takes on the wire from the site's server, as a
// browser asks for it (gzip accepted), and how it was sent.
function sent(path) {
  return new Promise((resolveSent, reject) => {
    get(`${site.url}${relative(Site, path)}`, { headers: { 'Accept-Encoding': 'gzip, deflate, br' } }, (response) => {
      let bytes = 0;
      response.on('data', (chunk) => { bytes += chunk.length; });
      response.on('end', () => resolveSent({ bytes, encoding: response.headers['content-encoding'] || 'none' }));
    }).on('error', reject);
  });
}
console.log('\nsent by web/serve.mjs:');
let sentBytes = 0;
for (const path of served) {
  const { bytes, encoding } = await sent(path);
  sentBytes += bytes;
  console.log(`  ${relative(Site, path).padEnd(24)} ${String(bytes).padStart(7)} bytes  ${encoding}`);
}

// Notes when the first screen is drawn, and the frame it is painted in.
function noteFirstFrame() {
  window.kemiTest.onFrame = () => {
    window.kemiTest.onFrame = null;
    window.firstShownAt = performance.now();
    requestAnimationFrame((at) => { window.firstFrameAt = at; });
  };
}

const firstScreen = [];
for (let i = 0; i < Starts; ++i) {
  const page = await open(site.browser, site.url, { init: noteFirstFrame });
  await page.waitForFunction(() => window.firstFrameAt !== undefined);
  firstScreen.push(await page.evaluate(() => window.firstFrameAt));
  await page.context().close();
}

// The same with the page's CPU slowed down: a first visit (a new profile,
// nothing cached) and then, in the same profile once its service worker
// keeps the site, a visit served from the worker. In a browser of their
// own, whose workers and caches are gone before the idle figures below.
const slowSite = await start();
const otherServer = against ? await serve(against, { port: 0, host: '127.0.0.1' }) : null;
const otherUrl = otherServer ? `http://localhost:${otherServer.address().port}/` : null;
async function slowFirstScreen(context, url) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: Slowdown });
  await withTestInterface(page);
  await page.addInitScript(noteFirstFrame);
  // Whether the worker served the page itself (it takes the page over later
  // on a first visit).
  await page.addInitScript(() => { window.servedByWorker = navigator.serviceWorker.controller !== null; });
  await page.goto(url);
  await page.waitForFunction(() => window.firstFrameAt !== undefined);
  const at = await page.evaluate(() => window.firstFrameAt);
  const fromWorker = await page.evaluate(() => window.servedByWorker);
  return { page, at, fromWorker };
}
// A first visit, then one from the worker, in a new profile; pushed to times.
async function slowVisits(url, times) {
  const context = await slowSite.browser.newContext({ viewport: { width: 1280, height: 900 } });
  const first = await slowFirstScreen(context, url);
  if (first.fromWorker) throw new Error('a first visit came from a service worker');
  times.firstVisit.push(first.at);
  await first.page.evaluate(() => navigator.serviceWorker.ready);
  await first.page.close();
  const again = await slowFirstScreen(context, url);
  if (!again.fromWorker) throw new Error('the second visit did not come from the service worker');
  times.fromWorker.push(again.at);
  await context.close();
}
const slow = { firstVisit: [], fromWorker: [] };
const slowOther = { firstVisit: [], fromWorker: [] };
for (let i = 0; i < SlowStarts; ++i) {
  if (otherUrl) await slowVisits(otherUrl, slowOther);
  await slowVisits(slowSite.url, slow);
}
if (otherServer) await new Promise((done) => otherServer.close(done));
await slowSite.close();

// A key to the frame its screen is painted in, from the key event's own time.
const page = await open(site.browser, `${site.url}?seed=1`);
await pastTitle(page);
await page.keyboard.type('5 10 16 24 32');
await page.keyboard.press('Enter');
await waitForText(page, 'IMPULSE  1');
await page.evaluate(() => {
  window.keyAt = 0;
  window.keyToDrawn = [];
  window.keyToFrame = [];
  window.addEventListener('keydown', (event) => { window.keyAt = event.timeStamp; }, { capture: true });
  window.kemiTest.onFrame = () => {
    const keyAt = window.keyAt;
    window.keyToDrawn.push(performance.now() - keyAt);
    requestAnimationFrame((at) => window.keyToFrame.push(at - keyAt));
  };
});
for (let i = 0; i < Keys; ++i) {
  await page.keyboard.press(i % 2 === 0 ? 'ArrowRight' : 'ArrowLeft');
  await idle(page);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
}
const keyToFrame = await page.evaluate(() => window.keyToFrame);
const keyToDrawn = await page.evaluate(() => window.keyToDrawn);

// ---- Idle ----------------------------------------------------------------------
// CPU time of every process of the browser, from /proc (utime + stime).
function browserProcesses() {
  const found = [];
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (cmdline.includes('playwright_chromiumdev_profile')) {
        found.push({ pid, renderer: cmdline.includes('--type=renderer') });
      }
    } catch {
      // the process has gone
    }
  }
  return found;
}
const TicksPerSecond = 100;
function cpuSeconds(pid) {
  try {
    const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(fields[11]) + Number(fields[12])) / TicksPerSecond;
  } catch {
    return null;  // gone (a closed page's renderer): not counted
  }
}
const processes = browserProcesses();
const cdp = await page.context().newCDPSession(page);
await cdp.send('Performance.enable');
const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
  .find((metric) => metric.name === 'TaskDuration').value;

// Per cent of a core over IdleSeconds: the page's main thread, its renderer
// process, every process of the browser.
async function idleCpu() {
  await page.waitForTimeout(1000);
  const before = { task: await taskSeconds(), cpu: processes.map((p) => cpuSeconds(p.pid)) };
  const wall = Date.now();
  await page.waitForTimeout(IdleSeconds * 1000);
  const seconds = (Date.now() - wall) / 1000;
  const after = { task: await taskSeconds(), cpu: processes.map((p) => cpuSeconds(p.pid)) };
  const percent = (value) => `${((100 * value) / seconds).toFixed(2)} %`;
  const spent = (which) => processes.reduce((sum, p, i) =>
    sum + (which(p) && before.cpu[i] !== null && after.cpu[i] !== null ? after.cpu[i] - before.cpu[i] : 0), 0);
  return [percent(after.task - before.task), percent(spent((p) => p.renderer)), percent(spent(() => true))];
}
// ---- The Odds panel ---------------------------------------------------------------
const { OddsKeys, measureOddsPanel } = await import('./bench_web_odds.mjs');
const oddsPanel = await measureOddsPanel(site);

const atMainScreen = await idleCpu();
await page.keyboard.press('Insert');
await waitForText(page, 'Enter new speeds');
const inLineEditor = await idleCpu();
await site.close();

console.log(`
| figure | aim | measured |
|---|---|---|
| the site gzipped (every file but kemi.html) | below 150 KB | ${siteBytes} bytes |
| the same as web/serve.mjs sends it (gzip accepted) | below 150 KB | ${sentBytes} bytes |
| kemi.html gzipped | | ${singleBytes} bytes |
| navigation to the first screen painted (${Starts} starts) | below 300 ms | ${spread(firstScreen)} |
| the same, CPU slowed ${Slowdown}x, first visit (${SlowStarts} starts) | below 300 ms | ${spread(slow.firstVisit)} |
| the same, CPU slowed ${Slowdown}x, from the service worker (${SlowStarts} starts) | below 300 ms | ${spread(slow.fromWorker)} |${against ? `
| the same for ${against} in turns with these: first visit | | ${spread(slowOther.firstVisit)} |
| and from its service worker | | ${spread(slowOther.fromWorker)} |` : ''}
| a key to its painted frame (${Keys} keys) | below 16 ms | median ${ms(median(keyToFrame))}, most ${ms(Math.max(...keyToFrame))} |
| a key to its screen drawn on the canvas | | median ${ms(median(keyToDrawn))}, most ${ms(Math.max(...keyToDrawn))} |
| a key in the Odds panel to its chart's frame, 50 shots over ranges 0 to 30 (${OddsKeys} keys) | below 16 ms | median ${ms(median(oddsPanel.toFrame))}, most ${ms(Math.max(...oddsPanel.toFrame))}; chart in the page after median ${ms(median(oddsPanel.toDrawn))} |
| the page idle at the main screen, ${IdleSeconds} s: its main thread | below 0.5 % of a core | ${atMainScreen[0]} |
| the same: the page's renderer process; every process of the browser | | ${atMainScreen[1]}; ${atMainScreen[2]} |
| the page idle in the line editor (its blinking cursor): main thread; renderer; browser | | ${inLineEditor.join('; ')} |`);
