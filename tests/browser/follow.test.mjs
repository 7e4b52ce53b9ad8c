// Followers at the table in Chromium: the host (kemi --table-at on a
// loopback port, in tmux) steps the turn, and phones held either way open
// the link it printed. A step shows on each, with who moves and when each
// speed moves next as the host's chart has them; the text is large enough
// on a phone; the host's screen is mirrored; the Odds panel answers from
// the site's own core; a follower closed and opened again, one whose
// network drops (a pausable proxy) and the host killed and started again
// all come back to the turn as it is; the farewell ends the table.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test as nodeTest } from 'node:test';

import { artefacts, launchChromium, open } from './lib.mjs';
import { TableHost, Tmux, freePort, hostImpulse, pausableProxy } from './table_host.mjs';
import { Program, skipWithout } from './site.mjs';

skipWithout([[Program, 'the built kemi (make build)'], [Tmux, "Debian's tmux"]]);

const test = (name, body) => nodeTest(name, { timeout: 90_000 }, body);
const Phone = { width: 390, height: 844 };
const Sideways = { width: 844, height: 390 };
const Args = (port) => ['C', '--table-at', `127.0.0.1:${port}`];

let host;
let port;
let link;
let proxy;
let browser;
before(async () => {
  port = await freePort();
  host = new TableHost();
  await host.start(Args(port));
  link = await host.link();
  await host.toChart('5 10 31');
  proxy = await pausableProxy(port);
  browser = await launchChromium();
});
after(async () => {
  if (browser) await browser.close();
  if (proxy) await proxy.close();
  if (host) host.close();
});

function openFollower(viewport = Phone, address = link) {
  return open(browser, address, { viewport, mobile: true, touch: true, pixelRatio: 2 });
}

// Waits until the follower is live and shows this impulse.
function showsImpulse(page, impulse) {
  return page.waitForFunction((wanted) => {
    const follow = window.kemiFollow;
    return follow && follow.state() === 'live' && follow.turn() && follow.turn().impulse === wanted &&
      document.getElementById('impulse').textContent === String(wanted);
  }, impulse, { timeout: 20_000 });
}

const waitForState = (page, state) =>
  page.waitForFunction((wanted) => window.kemiFollow && window.kemiFollow.state() === wanted, state, { timeout: 20_000 });

// The movers the host's own chart lists: the speeds and their move numbers.
function hostMovers() {
  const rows = host.screen().split('\n');
  const numbers = (row) => (row.match(/[0-9]+/g) || []).map(Number);
  const speeds = numbers(rows[18].replace(' MOVING', ''));
  const moves = numbers(rows[21].replace(' # MOVES', ''));
  return speeds.map((speed, i) => [speed, moves[i]]);
}

// The turn's chart as kemi --schedule answers it: for each impulse, each
// mover's speed and move.
function scheduleOf(speeds) {
  const answer = JSON.parse(execFileSync(Program, ['--schedule', ...speeds.map(String), '--json'],
    { encoding: 'utf8', env: host.env }));
  return answer.impulses.map(({ moves }) => Object.fromEntries(moves.map(({ speed, move }) => [speed, move])));
}

test('a step on the host shows on every follower, with the movers, the next moves and the chart of the schedule', async () => {
  const phones = [await openFollower(Phone), await openFollower(Sideways)];
  for (const page of phones) await showsImpulse(page, 1);
  await host.step('x', 2);
  await host.step('x', 3);
  const schedule = scheduleOf([5, 10, 31]);
  // When each speed moves next after impulse 3, and which move it is.
  const next = [5, 10, 31].map((speed) => {
    const at = schedule.findIndex((moves, i) => i + 1 > 3 && moves[speed] !== undefined);
    return `${speed}${at + 1}${schedule[at][speed]}`;
  });
  for (const page of phones) {
    await showsImpulse(page, 3);
    const shown = await page.evaluate(() => ({
      moving: [...document.querySelectorAll('#moving li:not(.none)')].map((li) => li.textContent),
      next: [...document.querySelectorAll('#next tbody tr')].map((tr) => tr.textContent),
      speeds: [...document.querySelectorAll('#chart thead th')].slice(1).map((th) => Number(th.textContent)),
      chart: [...document.querySelectorAll('#chart tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent)),
      current: document.querySelector('#chart tr.current th').textContent,
    }));
    assert.deepEqual(shown.moving, hostMovers().map(([speed, move]) => `Speed ${speed}move ${move}`));
    assert.deepEqual(shown.next, next);
    assert.deepEqual(shown.speeds, [5, 10, 31]);
    assert.deepEqual(shown.chart, schedule.map((moves, i) =>
      [String(i + 1), ...shown.speeds.map((speed) => (moves[speed] === undefined ? '' : String(moves[speed])))]));
    assert.equal(shown.current, '3');
    assert.deepEqual(page.errors, []);
  }
  for (const page of phones) await page.context().close();
});

test('readable on a phone held either way: the impulse large, no text under 14 px, nothing wider than the screen', async () => {
  for (const viewport of [Phone, Sideways, { width: 820, height: 1180 }]) {
    const page = await openFollower(viewport);
    await showsImpulse(page, hostImpulse(host.screen()));
    const sizes = await page.evaluate(() => {
      const small = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      while (walker.nextNode()) {
        const node = walker.currentNode;
        const element = node.parentElement;
        if (!node.textContent.trim() || element.closest('[hidden], .visually-hidden, #odds')) continue;
        const size = parseFloat(getComputedStyle(element).fontSize);
        if (size < 14) small.push(`${node.textContent.trim()} (${size} px)`);
      }
      return {
        small,
        impulse: parseFloat(getComputedStyle(document.getElementById('impulse')).fontSize),
        wide: document.scrollingElement.scrollWidth - window.innerWidth,
      };
    });
    assert.ok(sizes.impulse >= 32, `the impulse is ${sizes.impulse} px`);
    assert.deepEqual(sizes.small, [], `${viewport.width} x ${viewport.height}`);
    assert.ok(sizes.wide <= 0, `${sizes.wide} px wider than the screen`);
    await page.screenshot({ path: join(artefacts(), `follow-${viewport.width}x${viewport.height}.png`) });
    await page.context().close();
  }
});

test('the switch mirrors the host\'s screen, read only, its rows at least 14 px held sideways', async () => {
  const page = await openFollower(Sideways);
  await showsImpulse(page, hostImpulse(host.screen()));
  await page.click('#show-screen');
  const sameAsHost = () => page.waitForFunction((row) => window.kemiFollow.screenLines()[8].trimEnd() === row,
    host.screen().split('\n')[8].trimEnd(), { timeout: 20_000 });
  await sameAsHost();
  const impulse = hostImpulse(host.screen());
  await host.step('x', impulse + 1);
  await sameAsHost();
  const rowHeight = await page.evaluate(() => document.getElementById('mirror-screen').getBoundingClientRect().height / 25);
  assert.ok(rowHeight >= 14, `rows of ${rowHeight} px`);
  // Keys on the follower change nothing on the host.
  await page.keyboard.press('x');
  await page.mouse.click(100, 100);
  await page.click('#show-turn');
  await showsImpulse(page, impulse + 1);
  assert.equal(hostImpulse(host.screen()), impulse + 1);
  await page.screenshot({ path: join(artefacts(), 'follow-mirror.png') });
  await page.context().close();
});

test('the Odds panel answers from the site\'s own core in its worker, as kemi --odds does', async () => {
  const page = await openFollower(Phone);
  await waitForState(page, 'live');
  await page.click('#odds-key');
  await page.fill('#odds-order', 'P1');
  // The panel's answer for its fields, asked of the page's own module.
  const answer = await page.waitForFunction(async () => {
    const { askOdds } = await import(new URL('odds.js', document.baseURI).href);
    const field = (id) => document.getElementById(id).value;
    const odds = await askOdds(field('odds-order'), field('odds-from'), field('odds-to'));
    return odds && odds.ranges.length === 31 && odds.ranges[10];
  });
  const row = await answer.jsonValue();
  const expected = JSON.parse(execFileSync(Program, ['--odds', '10', 'P1', '--json'], { encoding: 'utf8', env: host.env }));
  assert.equal(row.expected_damage, expected.expected_damage);
  assert.equal(row.no_damage, expected.no_damage);
  // The program itself never started: no screen, no kept turn of its own.
  assert.equal(await page.evaluate(() => localStorage.getItem('kemi.turn')), null);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the Odds panel of a host with its own weapons uses the host\'s charts', async () => {
  // A chart file with an added weapon alone (nothing replaced: no notice to
  // pass before the first screen).
  const charts = join(host.dir, 'ion-cannon.txt');
  writeFileSync(charts, 'IC   Ion cannon: one die, damage per roll\n' +
    '     range        1   2   3   4   5   6\n     0-9          4   3   2   1   0   0\n' +
    '     10-100       1   0   0   0   0   0\n');
  const own = new TableHost();
  try {
    const ownPort = await freePort();
    await own.start(['C', '--table-at', `127.0.0.1:${ownPort}`, '--charts-file', charts]);
    const page = await openFollower(Phone, await own.link());
    await waitForState(page, 'live');
    assert.match(await page.evaluate(() => window.kemiFollow.hostCharts()), /^IC +Ion cannon:/m);
    await page.click('#odds-key');
      await page.fill('#odds-order', '2IC');
    const answer = await page.waitForFunction(async () => {
      const { askOdds } = await import(new URL('odds.js', document.baseURI).href);
      const field = (id) => document.getElementById(id).value;
      const hostCharts = new TextEncoder().encode(window.kemiFollow.hostCharts());
      const odds = await askOdds(field('odds-order'), field('odds-from'), field('odds-to'), hostCharts);
      return odds && odds.problems.length === 0 && odds.ranges[5];
    });
    const expected = JSON.parse(execFileSync(Program, ['--charts-file', charts, '--odds', '5', '2IC', '--json'],
      { encoding: 'utf8', env: own.env }));
    assert.equal((await answer.jsonValue()).expected_damage, expected.expected_damage);
    // The panel itself shows the same: no problem with the code IC.
    assert.equal(await page.textContent('#odds-problems'), '');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  } finally {
    own.close();
  }
});

test('a follower closed and opened again, and one whose network drops, come back to the turn as it is', async () => {
  let impulse = hostImpulse(host.screen());
  const closed = await openFollower(Phone);
  await showsImpulse(closed, impulse);
  await closed.context().close();
  await host.step('x', ++impulse);
  const again = await openFollower(Phone);
  await showsImpulse(again, impulse);
  await again.context().close();

  // Through the proxy: cut, the host steps meanwhile, restored.
  const through = await openFollower(Phone, link.replace(`:${port}/`, `:${proxy.port}/`));
  await showsImpulse(through, impulse);
  proxy.cut();
  await waitForState(through, 'reconnecting');
  assert.equal(await through.textContent('#impulse'), String(impulse), 'the last turn known stays');
  assert.match(await through.textContent('#status'), /Reconnecting/);
  await host.step('x', ++impulse);
  await host.step('x', ++impulse);
  proxy.restore();
  await showsImpulse(through, impulse);
  await through.context().close();
});

test('the host killed, started again and resumed: the followers are back on the same link', async () => {
  const impulse = hostImpulse(host.screen());
  const phones = [await openFollower(Phone), await openFollower(Sideways)];
  for (const page of phones) await showsImpulse(page, impulse);
  await host.kill();
  for (const page of phones) await waitForState(page, 'reconnecting');
  await host.start(Args(port));
  assert.equal(await host.link(), link);
  await host.waitForText('Press a key to start.');
  host.keys('Enter');
  await host.waitForText(`Go on with the turn left on impulse ${impulse}`);
  host.keys('y');
  await host.waitForText(`IMPULSE ${String(impulse).padStart(2)} `);
  for (const page of phones) await showsImpulse(page, impulse);
  await host.step('x', impulse + 1);
  for (const page of phones) await showsImpulse(page, impulse + 1);
  for (const page of phones) await page.context().close();
});

test('the farewell: the followers say the table has ended, and try no more', async () => {
  const page = await openFollower(Phone);
  await showsImpulse(page, hostImpulse(host.screen()));
  host.keys('Escape');
  await host.waitForText('Enter new speeds, separated by spaces.');
  host.keys('Escape');
  await host.waitForText('Do you really want to quit?');
  host.keys('y');
  await host.waitForEnd();
  assert.equal(host.status(), 0);
  await waitForState(page, 'ended');
  assert.equal(await page.textContent('#status'), 'The table has ended.');
  await page.context().close();
});
