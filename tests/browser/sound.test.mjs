// The sounds: each one handed over whole (kemiTest.tones, the tests' interface),
// silent until a key or a tap starts the audio, then scheduled note by note
// on the audio clock as a square wave, a new sound cutting the one before,
// the audio suspended between sounds; the quiet switch, remembered, and
// ?quiet.
import assert from 'node:assert/strict';
import { after, before, test as nodeTest } from 'node:test';

import { Timeout, idle, open, pastTitle, start, waitForText } from './lib.mjs';

const test = (name, body) => nodeTest(name, Timeout, body);

// Records every sound and what the page asks of Web Audio.
function recordSounds() {
  window.audioLog = [];
  const log = (what) => window.audioLog.push(what);
  const { start, stop } = OscillatorNode.prototype;
  OscillatorNode.prototype.start = function (when) {
    this.serial = this.serial || window.audioLog.length;
    log({ osc: this.serial, start: when, type: this.type });
    return start.call(this, when);
  };
  OscillatorNode.prototype.stop = function (when) {
    log({ osc: this.serial, stop: when === undefined ? 'now' : when });
    return stop.call(this, when);
  };
  const pitches = new WeakSet();
  const { createOscillator } = BaseAudioContext.prototype;
  BaseAudioContext.prototype.createOscillator = function () {
    const wave = createOscillator.call(this);
    pitches.add(wave.frequency);
    return wave;
  };
  const { suspend } = AudioContext.prototype;
  AudioContext.prototype.suspend = function () {
    log({ suspend: true });
    return suspend.call(this);
  };
  const { setValueAtTime } = AudioParam.prototype;
  AudioParam.prototype.setValueAtTime = function (value, when) {
    if (pitches.has(this)) log({ hertz: value, at: when });
    return setValueAtTime.call(this, value, when);
  };
}

let site;
let page;
before(async () => {
  site = await start();
  page = await open(site.browser, `${site.url}?seed=5`, { init: recordSounds });
});
after(() => site?.close());

const tones = () => page.evaluate(() => window.kemiTest.tones);
const audioLog = () => page.evaluate(() => window.audioLog);

test('the title fanfare is handed over whole, and is silent before any key', async () => {
  await pastTitle(page);
  const [fanfare] = await tones();
  assert.equal(fanfare.notes.length, 13);
  assert.deepEqual(fanfare.notes.slice(0, 4), [{ hertz: 1500, ms: 25 }, { hertz: 0, ms: 9 },
    { hertz: 1250, ms: 25 }, { hertz: 0, ms: 9 }]);
  assert.equal(fanfare.notes[12].ms, 45);
  assert.equal(fanfare.heard, false);
  assert.deepEqual(await audioLog(), []);
});

test('after a key the movement noise plays, each note on the millisecond', async () => {
  await page.keyboard.type('10');
  await page.keyboard.press('Enter');
  await waitForText(page, 'IMPULSE  1');
  await page.evaluate(() => { window.kemiTest.tones.length = 0; window.audioLog.length = 0; });
  await page.keyboard.press('ArrowRight');
  await idle(page);
  const [noise] = await tones();
  assert.equal(noise.heard, true);
  assert.equal(noise.notes.length, 50);
  assert.ok(noise.notes.every((n) => n.ms === 1 && n.hertz >= 501 && n.hertz < 1001), 'the burst of impulse 1');
  const log = await audioLog();
  const begin = log.find((entry) => 'start' in entry);
  const pitches = log.filter((entry) => 'hertz' in entry);
  assert.deepEqual(pitches.map((p) => p.hertz), noise.notes.map((n) => n.hertz));
  pitches.forEach((p, i) => assert.ok(Math.abs(p.at - (begin.start + i / 1000)) < 1e-9, `note ${i} on its millisecond`));
  const end = log.find((entry) => 'stop' in entry);
  assert.ok(Math.abs(end.stop - (begin.start + 0.05)) < 1e-9, 'silence after the last note');
  // Once the sound is over no audio runs until the next.
  await page.waitForFunction(() => window.audioLog.some((entry) => entry.suspend));
});

test('a new sound cuts what is left of the one before', async () => {
  await page.evaluate(() => { window.audioLog.length = 0; });
  // Two steps at once: the second noise starts before the first has ended.
  await page.evaluate(() => {
    for (const key of ['ArrowRight', 'ArrowRight']) {
      window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    }
  });
  await idle(page);
  const log = await audioLog();
  const starts = log.filter((entry) => 'start' in entry);
  assert.equal(starts.length, 2);
  const cut = log.findIndex((entry) => entry.osc === starts[0].osc && entry.stop === 'now');
  assert.ok(cut >= 0 && cut < log.indexOf(starts[1]), 'the first wave stopped before the second starts');
  assert.equal(starts[1].type, 'square');
});

test('the quiet switch silences kemi, and the page remembers it; ?quiet too', async () => {
  await page.click('#quiet');
  await page.evaluate(() => { window.kemiTest.tones.length = 0; });
  await page.keyboard.press('ArrowLeft');
  await idle(page);
  assert.equal((await tones())[0].heard, false);
  assert.equal(await page.evaluate(() => window.localStorage.getItem('kemi.quiet')), '1');
  await page.reload();
  assert.equal(await page.isChecked('#quiet'), true);
  await page.click('#quiet');
  assert.equal(await page.evaluate(() => window.localStorage.getItem('kemi.quiet')), '0');

  const quiet = await open(site.browser, `${site.url}?quiet`, { init: recordSounds });
  assert.equal(await quiet.isChecked('#quiet'), true);
  await pastTitle(quiet);
  await quiet.keyboard.type('5');
  await quiet.keyboard.press('Enter');
  await waitForText(quiet, 'IMPULSE  1');
  await quiet.keyboard.press('ArrowRight');
  await idle(quiet);
  assert.ok((await quiet.evaluate(() => window.kemiTest.tones)).every((t) => !t.heard));
  assert.deepEqual(await quiet.evaluate(() => window.audioLog), []);
});
