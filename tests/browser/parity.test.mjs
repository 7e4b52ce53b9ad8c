// Parity: the same script of keys, clicks and wheel steps run in the page
// and on the scripted console (kemi_screens) shows the same 80 x 25 text,
// colours and cursor on every screen a step is taken on, and at the end.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { Cols, Root, Rows, Timeout, idle, open, start, step } from './lib.mjs';

const Seed = 7;
const Script = join(Root, 'tests', 'browser', 'parity.keys');
const Screens = process.env.KEMI_SCREENS || join(Root, 'build', 'kemi_screens');

// The script's steps with each typed character a step of its own, as the
// scripted console takes them one at a time.
function steps() {
  const lines = readFileSync(Script, 'utf8').split('\n').filter((line) => line && !line.startsWith('#'));
  return lines.flatMap((line) => (line.startsWith('type ')
    ? [...line.slice(5)].map((ch) => (ch === ' ' ? 'key Space' : `key ${ch}`))
    : [line]));
}

// kemi_screens' output: { cursor: [col, row, shape], text: [25], colours: [25 x 80 numbers] }.
function nativeScreens() {
  const out = execFileSync(Screens, ['--seed', String(Seed), Script], { encoding: 'utf8' }).split('\n');
  const screens = [];
  for (let i = 0; i < out.length; ++i) {
    if (!out[i].startsWith('screen ')) continue;
    const cursor = out[i].split(' ').slice(1).map(Number);
    const text = out.slice(i + 1, i + 1 + Rows);
    const colours = out.slice(i + 1 + Rows, i + 1 + 2 * Rows)
      .map((row) => Array.from({ length: Cols }, (_, c) => parseInt(row.slice(2 * c, 2 * c + 2), 16)));
    screens.push({ cursor, text, colours });
    i += 2 * Rows;
  }
  return screens;
}

async function pageScreen(page) {
  await idle(page);
  return page.evaluate(([cols, rows]) => {
    const cells = window.kemiTest.cells();
    const cursor = window.kemiTest.cursor();
    const text = [];
    const colours = [];
    for (let r = 0; r < rows; ++r) {
      const row = cells.slice(r * cols, (r + 1) * cols);
      text.push(row.map((cell) => cell.ch).join(''));
      colours.push(row.map((cell) => cell.bg * 16 + cell.fg));
    }
    return { cursor: [cursor.col, cursor.row, cursor.shape], text, colours };
  }, [Cols, Rows]);
}

// The answer editor's cursor blinks on the clock: its cell is left out where
// either side shows one of its two glyphs there.
const BlinkGlyphs = ['◘', '◙'];
function masked(screen, other) {
  const [col, row] = screen.cursor;
  const at = (s) => [...s.text[row - 1]][col - 1];
  if (!BlinkGlyphs.includes(at(screen)) && !BlinkGlyphs.includes(at(other))) return screen;
  const text = screen.text.slice();
  const chars = [...text[row - 1]];
  chars[col - 1] = '*';
  text[row - 1] = chars.join('');
  const colours = screen.colours.map((r) => r.slice());
  colours[row - 1][col - 1] = -1;
  return { ...screen, text, colours };
}

let site;
before(async () => {
  assert.ok(existsSync(Screens), `no ${Screens} (make build)`);
  site = await start();
});
after(() => site?.close());

test('the page shows the screens of the scripted console, step by step', Timeout, async () => {
  const expected = nativeScreens();
  const page = await open(site.browser, `${site.url}?seed=${Seed}`);
  const shown = [];
  for (const line of steps()) {
    shown.push(await pageScreen(page));
    await step(page, line);
  }
  shown.push(await pageScreen(page));

  assert.equal(shown.length, expected.length, 'as many screens');
  for (let i = 0; i < shown.length; ++i) {
    const a = masked(shown[i], expected[i]);
    const b = masked(expected[i], shown[i]);
    const where = `screen ${i + 1} (before step ${i + 1} of the script)`;
    assert.deepEqual(a.text, b.text, `${where}: the text`);
    assert.deepEqual(a.colours, b.colours, `${where}: the colours`);
    assert.deepEqual(a.cursor, b.cursor, `${where}: the cursor`);
  }
  // The script passed the seeded volley's report and the help.
  assert.ok(shown.some((s) => s.text.some((row) => row.includes('TOTAL'))), 'a volley');
  assert.ok(shown.some((s) => s.text.some((row) => row.includes('The main screen'))), 'the help');
  assert.deepEqual(page.errors, []);
});
