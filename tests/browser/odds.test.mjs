// The Odds panel with fingers alone: opened from the key row, the weapons
// typed, a range tapped on the chart; its figures are those of
// `kemi --odds RANGE ORDER`, and the screen behind sees none of it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { after, before, test as nodeTest } from 'node:test';

import { Timeout, idle, open, pastTitle, screenLines, start } from './lib.mjs';
import { Program, oddsFigures, oddsRangeAt, percent, programEnv } from './site.mjs';

const test = (name, body) => nodeTest(name, Timeout, body);

let site;
before(async () => { site = await start(); });
after(() => site?.close());

// Taps the chart over a range, as a finger does.
async function tapRange(page, range) {
  const at = await page.evaluate(oddsRangeAt, range);
  await page.touchscreen.tap(at.x, at.y);
}

// The screen without its blinking answer cursor.
const screenText = async (page) => (await screenLines(page)).map((line) => line.replace('◘', ' '));

const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

test('on a landscape tablet: opened by a tap beside the screen, typed, a range tapped: the numbers of kemi --odds',
  async () => {
    const page = await open(site.browser, `${site.url}?seed=3`, { touch: true, viewport: { width: 1280, height: 800 } });
    await pastTitle(page);
    const before = await screenText(page);

    await page.tap('#odds-key');
    await page.waitForSelector('#odds:not([hidden])');
    await page.tap('#odds-order');
    await page.keyboard.type('2p1 p2 4 di');
    await page.waitForFunction(() => document.querySelectorAll('#odds-plot svg circle').length === 31);

    const panel = await page.locator('#odds').boundingBox();
    const screen = await page.locator('#screen').boundingBox();
    assert.ok(!overlap(panel, screen), 'the panel stands beside the screen');
    assert.ok(screen.width >= 640, `the screen keeps a useful size: ${screen.width}`);

    await tapRange(page, 9);
    await page.waitForFunction(() => document.querySelector('#odds-range dd'));
    const shown = await page.evaluate(oddsFigures);
    const odds = JSON.parse(execFileSync(Program, ['--odds', '9', '2P1', 'P2', '4', 'DI', '--json'],
      { encoding: 'utf8', env: programEnv() }));
    assert.equal(shown.Range, '9');
    assert.equal(shown['Expected damage'], odds.expected_damage.toFixed(2));
    assert.equal(shown['Standard deviation'], odds.sd.toFixed(2));
    assert.equal(shown['No damage'], percent(odds.no_damage));
    const answer = await page.evaluate(() => window.kemiTest.odds());
    for (const [i, amount] of answer.amounts.entries()) {
      assert.equal(shown[`At least ${amount}`], percent(odds.at_least[amount] ?? 0), `at least ${amount}`);
      assert.equal(answer.ranges[9].at_least[i], odds.at_least[amount] ?? 0);
    }
    for (const entry of odds.entries) {
      assert.match(shown[`${entry.count} ${entry.code}`], new RegExp(`^hits ${percent(entry.hit_chance).replace('.', '\\.')}, ` +
        `${entry.expected_hits.toFixed(2)} expected, damage ${entry.expected_damage.toFixed(2)}$`));
    }
    assert.equal(answer.ranges[9].expected_damage, odds.expected_damage, 'the same engine, to the last digit');
    assert.equal(answer.ranges[9].sd, odds.sd);

    // A narrower span: the chart redrawn for it.
    await page.tap('#odds-to');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('12');
    await page.waitForFunction(() => document.querySelectorAll('#odds-plot svg circle').length === 13);

    // None of the typing reached the program.
    await idle(page);
    assert.deepEqual(await screenText(page), before);
    await page.tap('#odds-close');
    assert.equal(await page.locator('#odds').isHidden(), true);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

test('on a phone the panel stands over the screen, and shows what it refuses', async () => {
  const page = await open(site.browser, site.url, { touch: true, viewport: { width: 390, height: 844 } });
  await pastTitle(page);
  await page.tap('#odds-key');
  await page.tap('#odds-order');
  await page.keyboard.type('P1 XX');
  await page.waitForFunction(() => document.getElementById('odds-problems').textContent.includes('XX'));
  assert.equal(await page.textContent('#odds-problems'), 'Unrecognized weapon in firing list: "XX"');
  const panel = await page.locator('#odds').boundingBox();
  assert.ok(panel.width >= 380, `the panel takes the phone's width: ${panel.width}`);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('typing never waits for a chart: the newest request wins, the chart shown is the last one typed', async () => {
  // Counts the requests handed to the panel's worker.
  const page = await open(site.browser, site.url, { viewport: { width: 1280, height: 800 }, init: () => {
    window.oddsRequests = 0;
    const { postMessage } = Worker.prototype;
    Worker.prototype.postMessage = function (message, ...rest) {
      if (message && message.id !== undefined) window.oddsRequests += 1;
      return postMessage.call(this, message, ...rest);
    };
  } });
  await pastTitle(page);
  await page.click('#odds-key');
  await page.click('#odds-order');
  await page.keyboard.type('999TR 1D');
  await page.click('#odds-to');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  // Each of these a heavy chart of 999 shots: those asked for while the
  // worker works on one are dropped for the newest.
  const sentBefore = await page.evaluate(() => window.oddsRequests);
  let keys = 0;
  for (const key of [...'10203040', ...Array(8).fill('Backspace'), '2', '5']) {
    await page.keyboard.press(key);
    keys += 1;
  }
  await page.waitForFunction(() => document.querySelectorAll('#odds-plot svg circle').length === 26);
  const sent = (await page.evaluate(() => window.oddsRequests)) - sentBefore;
  const answer = await page.evaluate(() => window.kemiTest.odds());
  assert.equal(answer.to, 25);
  assert.equal(answer.shots, 999);
  const [shown, expected] = await page.evaluate((svg) => {
    const drawn = document.querySelector('#odds-plot svg');
    const holder = document.createElement('div');
    holder.innerHTML = svg;
    return [drawn.outerHTML, holder.firstElementChild.outerHTML];
  }, answer.svg);
  assert.equal(shown, expected, 'the chart of the last request');
  assert.ok(sent < keys, `${sent} requests for the ${keys} keys of the span: those overtaken were dropped`);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the panel is kept for offline use with the rest of the site', async () => {
  const page = await open(site.browser, site.url);
  const worker = await (await page.request.get(`${site.url}sw.js`)).text();
  for (const file of ['odds.js', 'odds.css']) assert.ok(worker.includes(`"${file}"`), file);
  await page.context().close();
});

if (!existsSync(Program)) console.log(`note: ${Program} is missing; the comparison test will fail`);
