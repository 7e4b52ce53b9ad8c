// A group's own weapons on the page: a chart file chosen beside the
// switches, kept, and used by the weapons page and the Odds panel as by
// `kemi --charts-file`; a file that does not read refused whole with every
// problem's place, as `kemi --check-charts` gives them; "Built-in charts
// only" to go back.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test as nodeTest } from 'node:test';

import { Timeout, idle, open, pastTitle, screenHas, screenLines, start, waitForText } from './lib.mjs';
import { Program, Sample, programEnv } from './site.mjs';

const test = (name, body) => nodeTest(name, Timeout, body);
const scratch = mkdtempSync(join(tmpdir(), 'kemi-charts-'));

// Two problems: a seventh result, and a last bracket short of range 100.
const Bad = 'P1  Phaser 1: one die, damage per roll\n     range 1 2 3 4 5 6\n 0 9 9 9 9 9 9 9\n';

let site;
let page;
before(async () => {
  site = await start();
  page = await open(site.browser, `${site.url}?seed=3&new`);
});
after(async () => {
  rmSync(scratch, { recursive: true, force: true });
  await site.close();
});

// The problem lines `kemi --check-charts NAME` gives for a file of that text.
function checkedProblems(name, text) {
  writeFileSync(join(scratch, name), text);
  const run = spawnSync(Program, ['--check-charts', name], { cwd: scratch, encoding: 'utf8', env: programEnv() });
  assert.equal(run.status, 1, run.stderr);
  return run.stderr.split('\n').filter((line) => line.startsWith(`${name}:`));
}

// Chooses the file in the picker; resolves once the page has opened again
// with it.
async function choose(path) {
  await Promise.all([page.waitForEvent('load'), page.setInputFiles('#chart-file', path)]);
  await page.waitForFunction(() => window.kemiTest !== undefined);
}

const notice = () => page.textContent('#notice');
const problemsShown = () => page.$$eval('#charts-problems li', (items) => items.map((item) => item.textContent));

async function oddsOf(order, from = 0, to = 30) {
  await page.click('#odds-key');
  await page.fill('#odds-order', order);
  await page.fill('#odds-from', String(from));
  await page.fill('#odds-to', String(to));
  const odds = await page.evaluate(() => window.kemiTest.odds());
  await page.click('#odds-close');
  return odds;
}

test("a chart file chosen: its weapons fire on the weapons page and in the Odds panel, as --charts-file's", async () => {
  await pastTitle(page);
  await choose(Sample);
  await waitForText(page, 'Enter new speeds, separated by spaces.');
  assert.match(await notice(), /P3: the chart from charts-sample\.txt replaces the built-in one/);
  assert.equal(await page.textContent('#chart-file-name'), 'Chart file: charts-sample.txt');
  assert.equal(await page.isVisible('#built-in-charts'), true);
  assert.equal(await page.isChecked('#built-in-charts'), false);

  await page.keyboard.type('10');
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');
  await page.keyboard.press('w');
  await waitForText(page, 'Enter the range, and the weapons being fired.');
  assert.equal(await screenHas(page, 'Ion cannon'), true, 'the added weapon in the legend');
  await page.keyboard.type('10 2IC QS P3');
  await page.keyboard.press('Enter');
  await waitForText(page, 'TOTAL');
  const report = (await screenLines(page)).map((line) => line.replace(/[║│]/g, ' ').trim());
  const answer = (args) => execFileSync(Program, ['--charts-file', Sample, ...args],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], env: programEnv() });
  const fired = answer(['--fire', '10', '2IC', 'QS', 'P3', '--seed', '3']).split('\n')
    .filter((line) => /^\d+ (IC|QS|P3) |^TOTAL/.test(line));
  assert.equal(fired.length, 4);
  // The same rolls: the screen's report is the answer's without its dice.
  for (const line of fired.map((l) => l.slice(0, 24).trim())) {
    assert.ok(report.includes(line), `the report shows "${line}":\n${report.join('\n')}`);
  }
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');

  const odds = await oddsOf('2IC QS P3');
  assert.deepEqual(odds.problems, []);
  const expected = JSON.parse(answer(['--odds', '9', '2IC', 'QS', 'P3', '--json']));
  assert.equal(odds.ranges[9].expected_damage, expected.expected_damage, 'the same odds, to the last digit');
  assert.equal(odds.ranges[9].sd, expected.sd);
  assert.deepEqual(page.errors, []);
});

test('a file that does not read is refused whole, every problem with its place; the charts in force stay', async () => {
  const loaded = await page.evaluate(() => performance.timeOrigin);
  writeFileSync(join(scratch, 'bad.txt'), Bad);
  await page.setInputFiles('#chart-file', join(scratch, 'bad.txt'));
  await page.waitForSelector('#charts-refused:not([hidden])');
  const expected = checkedProblems('bad.txt', Bad);
  assert.equal(expected.length, 2);
  assert.deepEqual(await problemsShown(), expected);
  assert.match(await page.textContent('#charts-refused-text'), /bad\.txt are not used \(2 problems\)/);
  // OK has the focus: Enter closes the box, and the keys are the screen's.
  await page.keyboard.press('Enter');
  assert.equal(await page.isHidden('#charts-refused'), true);
  assert.equal(await page.evaluate(() => performance.timeOrigin), loaded, 'the page did not open again');
  assert.equal(await page.textContent('#chart-file-name'), 'Chart file: charts-sample.txt');
  assert.deepEqual((await oddsOf('IC')).problems, [], 'the charts in force are the sample\'s still');

  // A file past 64 KB is refused as the command line refuses it.
  const large = '#'.repeat(64 * 1024 + 10) + '\n';
  writeFileSync(join(scratch, 'large.txt'), large);
  await page.setInputFiles('#chart-file', join(scratch, 'large.txt'));
  await page.waitForSelector('#charts-refused:not([hidden])');
  assert.deepEqual(await problemsShown(), checkedProblems('large.txt', large));
  await page.click('#charts-ok');
  assert.deepEqual(page.errors, []);
});

test('"Built-in charts only" leaves the file unused, and keeps it to go back to', async () => {
  await Promise.all([page.waitForEvent('load'), page.click('#built-in-charts')]);
  await waitForText(page, 'IMPULSE  1');
  assert.equal(await page.isChecked('#built-in-charts'), true);
  assert.doesNotMatch(await notice(), /P3/);
  assert.equal((await oddsOf('IC')).problems[0].text, 'IC', 'IC is no weapon of the built-in charts');
  await page.keyboard.press('w');
  await waitForText(page, 'Enter the range, and the weapons being fired.');
  assert.equal(await screenHas(page, 'Ion cannon'), false);
  await page.keyboard.press('Escape');
  await waitForText(page, 'IMPULSE  1');

  await Promise.all([page.waitForEvent('load'), page.click('#built-in-charts')]);
  await waitForText(page, 'IMPULSE  1');
  assert.deepEqual((await oddsOf('IC')).problems, []);
  assert.deepEqual(page.errors, []);
});

test('a kept file that no longer reads: the built-in charts, and why, before the first screen', async () => {
  const kept = JSON.stringify({ name: 'old.txt', text: Bad });
  const other = await open(site.browser, `${site.url}?seed=3`,
    { init: `window.localStorage.setItem('kemi.charts', ${JSON.stringify(kept)});` });
  await other.waitForSelector('#charts-refused:not([hidden])');
  assert.equal(await other.textContent('#charts-refused-text'),
    'The charts of old.txt are not used (2 problems): the built-in charts alone are in force.');
  assert.deepEqual(await other.$$eval('#charts-problems li', (items) => items.map((item) => item.textContent)),
    checkedProblems('old.txt', Bad));
  await other.click('#charts-ok');
  await pastTitle(other);
  await other.context().close();

  const broken = await open(site.browser, `${site.url}?seed=3`, {
    init: () => window.localStorage.setItem('kemi.charts', '{"name": "x.txt", "te'),
  });
  await pastTitle(broken);
  assert.match(await broken.textContent('#notice'), /chart file kept by the page could not be read/);
  assert.equal(await broken.evaluate(() => window.localStorage.getItem('kemi.charts')), null);
  await broken.context().close();
});
