// The table's figures (make bench-table): a key on the host to each of 50
// followers (47 plain WebSocket clients and 3 follower pages in headless
// chromium), as percentiles; the host's own key-to-frame time (and its own
// thread's CPU a key) without followers and with them, in turns in one run,
// and their ratio; and the host's CPU while the table is idle with the 50
// followers on it. The rounds with followers take turns between the 50 of
// the table (the pages' browser at work on the same machine as the host)
// and 50 plain clients (what serving them costs the host alone).
//   node bench/bench_table.mjs [SITE]
// The host is the built kemi (build/kemi, or KEMI_PROGRAM) on a
// pseudo-terminal of 80 x 25 (util-linux's script), with --table-at on a
// loopback port and scratch state and configuration folders; its key is
// the byte written to the terminal, its frame the first bytes it writes
// back after it.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';

const args = process.argv.slice(2);
if (args[0]) process.env.KEMI_WEB_SITE = resolve(args[0]);
const { Root, Site, launchChromium } = await import('../tests/browser/lib.mjs');
const { Program } = await import('../tests/browser/site.mjs');
const { freePort, until } = await import('../tests/browser/table_host.mjs');
const { default: WebSocket } = await import(join(Root, 'node_modules', 'ws', 'index.js'));

const Followers = Number(process.env.KEMI_BENCH_FOLLOWERS ?? 50);
const Pages = Number(process.env.KEMI_BENCH_PAGES ?? 3);
const Rounds = 8;           // without, with 50 plain, without, with the 50 of the table ...
const KeysPerRound = 50;
const IdleSeconds = 10;

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
const ms = (value) => `${value.toFixed(2)} ms`;
const spread = (values) => values.length === 0 ? 'none' : `p50 ${ms(percentile(values, 50))}, p90 ${ms(percentile(values, 90))}, ` +
  `p99 ${ms(percentile(values, 99))}, most ${ms(Math.max(...values))} (${values.length})`;

// ---- The host -----------------------------------------------------------------
const dir = mkdtempSync(join(tmpdir(), 'kemi-bench-table-'));
const port = await freePort();
const pidFile = join(dir, 'pid');
const command = `stty rows 25 cols 80; echo $$ > '${pidFile}'; exec '${Program}' C --quiet --table-at 127.0.0.1:${port}`;
const host = spawn('script', ['-qfec', command, '/dev/null'], {
  env: { ...process.env, XDG_STATE_HOME: join(dir, 'state'), XDG_CONFIG_HOME: join(dir, 'config'),
    KEMI_WEB_SITE: Site, TERM: 'xterm-256color', LANG: 'C.UTF-8' },
  stdio: ['pipe', 'pipe', 'inherit'],
});
let output = '';
let written = 0;           // bytes the host has written to its terminal
let frameAt = null;        // when the first bytes after the last key came
host.stdout.on('data', (chunk) => {
  if (frameAt === null) frameAt = performance.now();
  written += chunk.length;
  output = (output + chunk.toString('latin1')).slice(-65536);
});
// Until the host has written nothing for a while: its frame is whole.
async function settled() {
  for (;;) {
    const before = written;
    await new Promise((done) => setTimeout(done, 15));
    if (written === before) return;
  }
}
const cleanup = () => {
  try { host.kill('SIGTERM'); } catch (error) { /* gone */ }
  rmSync(dir, { recursive: true, force: true });
};
process.on('exit', cleanup);

await until('the link', () => /\/t\/[a-z0-9]+\//.test(output));
const code = output.match(/\/t\/([a-z0-9]+)\//)[1];
const link = `http://127.0.0.1:${port}/t/${code}/`;
const hostPid = Number(readFileSync(pidFile, 'utf8'));
host.stdin.write('\r');
await until('the speed entry', () => output.includes('Enter new speeds'));
host.stdin.write('5 10 31\r');

// ---- The followers ----------------------------------------------------------------
// Each plain follower notes when each impulse reached it.
function plainFollower() {
  return new Promise((resolveOpen, reject) => {
    const socket = new WebSocket(`ws://127.0.0.1:${port}/t/${code}/feed`, { origin: `http://127.0.0.1:${port}` });
    socket.impulse = null;
    socket.seenAt = null;
    socket.on('message', (data) => {
      const message = JSON.parse(String(data));
      if (message.type === 'turn') {
        socket.impulse = message.impulse;
        socket.seenAt = performance.now();
      }
    });
    socket.on('open', () => resolveOpen(socket));
    socket.on('error', reject);
  });
}
const probe = await plainFollower();
await until('the chart', () => probe.impulse === 1);
probe.close();
await settled();

const browser = await launchChromium();
// A page notes, on the wall clock, when each impulse was drawn.
async function pageFollower() {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true });
  const page = await context.newPage();
  await page.goto(link);
  await page.waitForFunction(() => window.kemiFollow && window.kemiFollow.state() === 'live');
  await page.evaluate(() => {
    window.drawnAt = {};
    new MutationObserver(() => {
      window.drawnAt[document.getElementById('impulse').textContent] = Date.now();
    }).observe(document.getElementById('impulse'), { childList: true, characterData: true, subtree: true });
  });
  return page;
}

let followers = [];
let pages = [];
async function joinTable(pagesToo) {
  const pageCount = pagesToo ? Pages : 0;
  followers = [];
  for (let i = 0; i < Followers - pageCount; ++i) followers.push(await plainFollower());
  pages = [];
  for (let i = 0; i < pageCount; ++i) pages.push(await pageFollower());
}
async function leave() {
  for (const socket of followers) socket.close();
  for (const page of pages) await page.context().close();
  followers = [];
  pages = [];
}

// The CPU time of the host's own thread (its main one, which draws and
// reads the keys), in ms, from the scheduler's count in nanoseconds.
const mainThreadMs = () => Number(readFileSync(`/proc/${hostPid}/task/${hostPid}/schedstat`, 'utf8').split(' ')[0]) / 1e6;

// ---- The keys ------------------------------------------------------------------------
const frames = { without: [], plain: [], table: [] };
const cpu = { without: { ms: 0, keys: 0 }, plain: { ms: 0, keys: 0 }, table: { ms: 0, keys: 0 } };
const plainLatency = [];
const pageLatency = [];
let impulse = 1;

async function keys(frames, spent) {
  for (let i = 0; i < KeysPerRound; ++i) {
    const cpuBefore = mainThreadMs();
    const key = impulse === 1 ? 'x' : 'l';
    const wanted = impulse === 1 ? 2 : 1;
    const wallAt = Date.now();
    frameAt = null;
    const sentAt = performance.now();
    host.stdin.write(key);
    await until('the frame', () => frameAt !== null);
    frames.push(frameAt - sentAt);
    if (followers.length > 0) {
      await until('every follower', () => followers.every((socket) => socket.impulse === wanted));
      for (const socket of followers) plainLatency.push(socket.seenAt - sentAt);
      for (const page of pages) {
        const drawn = await page.waitForFunction((n) => window.drawnAt[n], String(wanted));
        pageLatency.push((await drawn.jsonValue()) - wallAt);
        // The page's own work done (painted, then idle) before the next key:
        // the host's time is its own, not the browser's beside it.
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() =>
          (window.requestIdleCallback || setTimeout)(() => { window.drawnAt = {}; done(); })))));
      }
    }
    impulse = wanted;
    await settled();
    spent.ms += mainThreadMs() - cpuBefore;
    spent.keys += 1;
  }
}

for (let round = 0; round < Rounds; ++round) {
  const kind = round % 2 === 0 ? 'plain' : 'table';
  await keys(frames.without, cpu.without);
  await joinTable(kind === 'table');
  await keys(frames[kind], cpu[kind]);
  if (round === Rounds - 1) break;
  await leave();
}

// The table idle with its followers: the host's CPU from /proc.
const cpuTicks = () => {
  const fields = readFileSync(`/proc/${hostPid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
};
const ticksBefore = cpuTicks();
const idleFrom = performance.now();
await new Promise((done) => setTimeout(done, IdleSeconds * 1000));
const idleCpu = ((cpuTicks() - ticksBefore) / 100) / ((performance.now() - idleFrom) / 1000);
await leave();
await browser.close();

console.log(`kemi --table-at on loopback, ${Followers} followers (${Followers - Pages} WebSocket clients, ${Pages} pages in chromium)`);
console.log(`a key on the host to a plain follower's message: ${spread(plainLatency)}`);
console.log(`a key on the host to a page's drawn impulse:     ${spread(pageLatency)}`);
const all = [...plainLatency, ...pageLatency];
console.log(`every follower:                                  ${spread(all)}`);
const perKey = (spent) => spent.ms / spent.keys;
const ratio = (values) => percentile(values, 50) / percentile(frames.without, 50);
for (const [kind, what] of [['without', 'without followers:'], ['plain', `with ${Followers} plain clients:`],
  ['table', `with the ${Followers} of the table:`]]) {
  console.log(`the host's key to its frame, ${what.padEnd(28)} ${spread(frames[kind])}; its thread's CPU ` +
    `${ms(perKey(cpu[kind]))} a key` + (kind === 'without' ? '' :
    `; ratios ${ratio(frames[kind]).toFixed(3)} (frame, medians), ${(perKey(cpu[kind]) / perKey(cpu.without)).toFixed(3)} (CPU)`));
}
console.log(`the host's CPU while the table is idle with ${Followers} followers: ${(100 * idleCpu).toFixed(2)} % of a core over ${IdleSeconds} s`);
cleanup();
process.exit(0);
