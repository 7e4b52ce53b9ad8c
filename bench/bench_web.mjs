// The web site's figures (make bench-web), each against its aim, beside a
// floor measured in the same run where one is meant: the bytes of the site
// gzipped and as web/serve.mjs sends them; the time from navigation to the
// first screen in headless chromium (as it is, and with its CPU slowed 4
// times as a cheap tablet's: on a first visit, against a blank page's first
// frame, and from the service worker); a key to its painted frame; the
// Odds panel, a key to its chart and the page's thread for a key of a
// heavy order, against a key that does nothing; the CPU of all the
// browser's processes while the page idles at the speed entry and at the
// main chart, against a blank page's (and a page that only blinks a cell).
//   node bench/bench_web.mjs [SITE] [--against OTHER_SITE]
// --against times another build of the site (an older one, say) in turns
// with this one for the slowed first screen, so that both meet the same
// load of a shared machine.
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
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
const IdleRounds = 5;
const IdleSeconds = 5;
const SiteAimBytes = 120_000;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const ms = (value) => `${value.toFixed(1)} ms`;
const spread = (values) =>
  `median ${ms(median(values))}, least ${ms(Math.min(...values))}, most ${ms(Math.max(...values))}`;
const verdict = (met) => (met ? 'meets it' : '**misses it**');

// ---- The bytes --------------------------------------------------------------
function siteFiles(dir) {
  return readdirSync(dir).filter((name) => !name.startsWith('.')).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? siteFiles(path) : [path];
  });
}
const gzipped = (path) => gzipSync(readFileSync(path), { level: 9 }).length;
const files = siteFiles(Site);
// The page's site: what its service worker keeps, and the worker itself;
// the rest but kemi.html is the follower's page at the table.
const kept = JSON.parse(readFileSync(join(Site, 'sw.js'), 'utf8').match(/const Files = (\[[^\]]*\]);/)[1]);
const served = files.filter((path) => kept.includes(relative(Site, path)) || relative(Site, path) === 'sw.js');
const follower = files.filter((path) => !served.includes(path) && !path.endsWith('kemi.html'));
console.log('site files, gzipped (-9):');
for (const path of served) console.log(`  ${relative(Site, path).padEnd(24)} ${String(gzipped(path)).padStart(7)} bytes`);
const siteBytes = served.reduce((sum, path) => sum + gzipped(path), 0);
console.log('the follower\'s page at the table, gzipped (-9):');
for (const path of follower) console.log(`  ${relative(Site, path).padEnd(24)} ${String(gzipped(path)).padStart(7)} bytes`);
const followerBytes = follower.reduce((sum, path) => sum + gzipped(path), 0);
const singleBytes = gzipped(join(Site, 'kemi.html'));

// ---- The floors: pages that do nothing, or blink a cell alone ------------------
const floorDir = mkdtempSync(join(tmpdir(), 'kemi-bench-floors-'));
writeFileSync(join(floorDir, 'blank.html'), '<!doctype html>\n<html lang="en"><title>blank</title><body></body></html>\n');
// A cell of the screen's size turned every 125 ms by a timer, as the page
// blinks the answer cursor: the least such a blink costs this browser.
writeFileSync(join(floorDir, 'blink.html'), `<!doctype html>
<html lang="en"><title>a blinking cell</title>
<body style="margin: 0; background: #000">
<div id="cell" style="position: absolute; left: 100px; top: 200px; width: 16px; height: 32px; background: #aaa"></div>
<script>
const cell = document.getElementById('cell');
setInterval(() => { cell.hidden = !cell.hidden; }, 125);
</script></body></html>
`);
const floorServer = await serve(floorDir, { port: 0, host: '127.0.0.1' });
const floorUrl = `http://localhost:${floorServer.address().port}/`;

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

// Notes when the first screen is drawn, and the frame it is painted in:
// the frame's time, and when its callbacks ran (after the first screen was
// drawn on the canvas).
function noteFirstFrame() {
  window.kemiTest.onFrame = () => {
    window.kemiTest.onFrame = null;
    window.firstShownAt = performance.now();
    requestAnimationFrame((at) => {
      window.firstFrameRan = performance.now();
      window.firstFrameAt = at;
    });
  };
}
// The same for a page without the program: its first frame once parsed.
function noteBlankFrame() {
  document.addEventListener('DOMContentLoaded', () => {
    requestAnimationFrame((at) => {
      window.firstFrameRan = performance.now();
      window.firstFrameAt = at;
    });
  });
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
// keeps the site, a visit served from the worker; and a blank page's
// first frame, slowed alike, in turns with them. In a browser of their
// own, whose workers and caches are gone before the idle figures below.
const slowSite = await start();
const otherServer = against ? await serve(against, { port: 0, host: '127.0.0.1' }) : null;
const otherUrl = otherServer ? `http://localhost:${otherServer.address().port}/` : null;
async function slowFirstScreen(context, url, note = noteFirstFrame) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: Slowdown });
  await withTestInterface(page);
  await page.addInitScript(note);
  // Whether the worker served the page itself (it takes the page over later
  // on a first visit).
  await page.addInitScript(() => { window.servedByWorker = navigator.serviceWorker.controller !== null; });
  await page.goto(url);
  await page.waitForFunction(() => window.firstFrameAt !== undefined);
  const { at, shown, ran, fromWorker } = await page.evaluate(() => ({ at: window.firstFrameAt,
    shown: window.firstShownAt, ran: window.firstFrameRan, fromWorker: window.servedByWorker }));
  return { page, at, shown, ran, fromWorker };
}
// A first visit, then one from the worker, in a new profile; pushed to times.
async function slowVisits(url, times) {
  const context = await slowSite.browser.newContext({ viewport: { width: 1280, height: 900 } });
  const first = await slowFirstScreen(context, url);
  if (first.fromWorker) throw new Error('a first visit came from a service worker');
  times.firstVisit.push(first.at);
  times.firstShown.push(first.shown);
  times.firstRan.push(first.ran);
  await first.page.evaluate(() => navigator.serviceWorker.ready);
  await first.page.close();
  const again = await slowFirstScreen(context, url);
  if (!again.fromWorker) throw new Error('the second visit did not come from the service worker');
  times.fromWorker.push(again.at);
  await context.close();
}
async function slowBlank(times) {
  const context = await slowSite.browser.newContext({ viewport: { width: 1280, height: 900 } });
  const blank = await slowFirstScreen(context, `${floorUrl}blank.html`, noteBlankFrame);
  times.firstVisit.push(blank.at);
  times.firstRan.push(blank.ran);
  await context.close();
}
const slow = { firstVisit: [], firstShown: [], firstRan: [], fromWorker: [] };
const slowOther = { firstVisit: [], firstShown: [], firstRan: [], fromWorker: [] };
const slowBlankFrame = { firstVisit: [], firstRan: [] };
for (let i = 0; i < SlowStarts; ++i) {
  if (otherUrl) await slowVisits(otherUrl, slowOther);
  await slowVisits(slowSite.url, slow);
  await slowBlank(slowBlankFrame);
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
await page.context().close();

// ---- The Odds panel ---------------------------------------------------------------
const { OddsKeys, measureOddsPanel, measureOddsThread, HeavyOrder } = await import('./bench_web_odds.mjs');
const oddsPanel = await measureOddsPanel(site);
const oddsThread = await measureOddsThread(site);

// ---- Idle ----------------------------------------------------------------------
// CPU time of the processes of this run's browser (the descendants of this
// process: other browsers on the machine do not count), to the nanosecond
// the scheduler keeps for each thread; a thread that ends in the window is
// not counted.
function browserProcesses() {
  const parents = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      parents.set(pid, readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
    } catch {
      // the process has gone
    }
  }
  const self = String(process.pid);
  const descends = (pid) => {
    for (let at = parents.get(pid), depth = 0; at && depth < 64; at = parents.get(at), ++depth) if (at === self) return true;
    return false;
  };
  return [...parents.keys()].filter(descends);
}
function threadSeconds(pid) {
  const seconds = new Map();
  try {
    for (const tid of readdirSync(`/proc/${pid}/task`)) {
      try {
        seconds.set(tid, Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]) / 1e9);
      } catch {
        // the thread has ended
      }
    }
  } catch {
    // the process has gone
  }
  return seconds;
}
// Per cent of a core that the browser's processes use over IdleSeconds,
// once the page has settled.
async function idleCpu(idlePage) {
  await idlePage.waitForTimeout(2000);
  const pids = browserProcesses();
  const before = pids.map(threadSeconds);
  const wall = performance.now();
  await idlePage.waitForTimeout(IdleSeconds * 1000);
  const seconds = (performance.now() - wall) / 1000;
  const after = pids.map(threadSeconds);
  let used = 0;
  after.forEach((threads, i) => {
    for (const [tid, now] of threads) if (before[i].has(tid)) used += now - before[i].get(tid);
  });
  return (100 * used) / seconds;
}
// In turns, each in a page of its own: a blank page, the blinking cell, kemi
// at the speed entry and at the main chart.
const idleOf = { blank: [], blink: [], speedEntry: [], mainChart: [] };
for (let round = 0; round < IdleRounds; ++round) {
  for (const [name, url] of [['blank', 'blank.html'], ['blink', 'blink.html']]) {
    const floorPage = await open(site.browser, `${floorUrl}${url}`);
    idleOf[name].push(await idleCpu(floorPage));
    await floorPage.context().close();
  }
  const kemi = await open(site.browser, `${site.url}?seed=1`);
  await pastTitle(kemi);
  idleOf.speedEntry.push(await idleCpu(kemi));
  await kemi.keyboard.type('5 10');
  await kemi.keyboard.press('Enter');
  await waitForText(kemi, 'IMPULSE  1');
  idleOf.mainChart.push(await idleCpu(kemi));
  await kemi.context().close();
}
await site.close();
await new Promise((done) => floorServer.close(done));
rmSync(floorDir, { recursive: true, force: true });

const percent = (value) => `${value.toFixed(2)} %`;
const idleFigure = (values) => `${percent(median(values))} (${percent(Math.min(...values))} to ${percent(Math.max(...values))})`;
const aboveBlank = (values) => median(values) - median(idleOf.blank);
const IdleAim = 0.3;
const kb = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;
const oddsBusy = median(oddsThread.busy);
const noopBusy = median(oddsThread.noop);
const mostOddsBusy = Math.max(...oddsThread.busy);

console.log(`
| figure | aim | measured | |
|---|---|---|---|
| the site gzipped (every file the page's service worker keeps, and the worker) | below ${kb(SiteAimBytes)} | ${siteBytes} bytes, ${kb(siteBytes)} | ${verdict(siteBytes < SiteAimBytes)} |
| the follower's page at the table, gzipped (beside it in the folder) | | ${followerBytes} bytes, ${kb(followerBytes)} | |
| the same as web/serve.mjs sends it (gzip accepted) | | ${sentBytes} bytes | |
| kemi.html gzipped | | ${singleBytes} bytes | |
| navigation to the first screen painted (${Starts} starts) | below 300 ms | ${spread(firstScreen)} | ${verdict(median(firstScreen) < 300)} |
| the same, CPU slowed ${Slowdown}x, first visit (${SlowStarts} starts): the time of the frame after the first screen is drawn | below 150 ms median | ${spread(slow.firstVisit)}; a blank page's first frame ${spread(slowBlankFrame.firstVisit)}, ${ms(median(slow.firstVisit) - median(slowBlankFrame.firstVisit))} more | ${verdict(median(slow.firstVisit) < 150)} |
| the same: the screen drawn on the canvas; that frame's work begun (it can begin before what it shows is drawn: its time is the frame's, set while the page was busy) | | median ${ms(median(slow.firstShown))}; median ${ms(median(slow.firstRan))}, the blank page's ${ms(median(slowBlankFrame.firstRan))}, ${ms(median(slow.firstRan) - median(slowBlankFrame.firstRan))} more | |
| the same, CPU slowed ${Slowdown}x, from the service worker (${SlowStarts} starts) | below 300 ms | ${spread(slow.fromWorker)} | ${verdict(median(slow.fromWorker) < 300)} |${against ? `
| the same for ${against} in turns with these: first visit | | ${spread(slowOther.firstVisit)}; drawn after ${ms(median(slowOther.firstShown))}, the frame's work begun after ${ms(median(slowOther.firstRan))} | |
| and from its service worker | | ${spread(slowOther.fromWorker)} | |` : ''}
| a key to its painted frame (${Keys} keys) | below 16 ms | median ${ms(median(keyToFrame))}, most ${ms(Math.max(...keyToFrame))} | ${verdict(median(keyToFrame) < 16)} |
| a key to its screen drawn on the canvas | | median ${ms(median(keyToDrawn))}, most ${ms(Math.max(...keyToDrawn))} | |
| a key in the Odds panel to its chart's frame, 50 shots over ranges 0 to 30 (${OddsKeys} keys) | below 16 ms | median ${ms(median(oddsPanel.toFrame))}, most ${ms(Math.max(...oddsPanel.toFrame))}; chart in the page after median ${ms(median(oddsPanel.toDrawn))} | ${verdict(median(oddsPanel.toFrame) < 16)} |
| the page's thread busy for a digit typed into the Odds panel's range with the order \`${HeavyOrder}\` (${oddsThread.busy.length} keys, spans of 2 to 101 ranges), from the key to its chart's frame, against a key typed into a field that does nothing | at most 16 ms more than the key that does nothing | median ${ms(oddsBusy)}, most ${ms(mostOddsBusy)}; the key that does nothing median ${ms(noopBusy)}: ${ms(mostOddsBusy - noopBusy)} more at most; the chart came ${ms(median(oddsThread.toChart))} after the key (median) | ${verdict(mostOddsBusy - noopBusy <= 16)} |
| all of the browser's processes idle at the speed entry (the answer cursor blinking), ${IdleSeconds} s, median of ${IdleRounds} | within ${IdleAim} % of a core of a blank page's | ${idleFigure(idleOf.speedEntry)}: ${percent(aboveBlank(idleOf.speedEntry))} above the blank page's ${idleFigure(idleOf.blank)}; a page that only blinks a cell as often ${idleFigure(idleOf.blink)}, ${percent(aboveBlank(idleOf.blink))} above it | ${verdict(aboveBlank(idleOf.speedEntry) <= IdleAim)} |
| the same at the main chart | within ${IdleAim} % of a core of a blank page's | ${idleFigure(idleOf.mainChart)}: ${percent(aboveBlank(idleOf.mainChart))} above the blank page's | ${verdict(aboveBlank(idleOf.mainChart) <= IdleAim)} |`);
