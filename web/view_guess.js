// What the program is showing and doing, as the page guesses it from the
// screen's glyphs (frame.js) and from the kept turn's text. Every such
// guess of the page is here and nowhere else, so that it can give way to
// what the program says of its screen.
import { screenLines } from './frame.js';

const Impulses = 32;
const MaxSpeed = 32;

// The keys whose commands ask a question at once: Dice, Internals,
// Weapons, Ins and Del (add and remove speeds); and Esc on the main screen
// (the speed entry of a new turn).
const AskingKeys = new Set([68, 73, 87, 210, 211]);
const EscKey = 27;

// The answer cursor's two glyphs (the editor turns between them).
const AnswerCursorGlyphs = [8, 10];

export function mainScreenShown() {
  return screenLines()[1].includes('Ins = Add speeds');
}

export function speedEntryShown() {
  return screenLines().some((line) => line.includes('Enter new speeds, separated by spaces.'));
}

// Whether the character byte ch is the answer cursor's glyph.
export function isAnswerCursorGlyph(ch) {
  return AnswerCursorGlyphs.includes(ch);
}

// Whether the KeyCode's command asks a question at once.
export function asks(code) {
  return AskingKeys.has(code) || (code === EscKey && mainScreenShown());
}

// The speeds and impulse of a kept turn's text (the program's format,
// src/movement/kept_turn.h), or null when it does not read as one (broken
// JSON, wrong sizes, numbers out of range).
function readTurn(text) {
  let turn;
  try { turn = JSON.parse(text); } catch (e) { return null; }
  if (turn === null || typeof turn !== 'object') return null;
  const within = (n, low, high) => Number.isInteger(n) && n >= low && n <= high;
  const { speeds, impulse } = turn;
  if (!within(impulse, 0, Impulses)) return null;
  if (!Array.isArray(speeds) || speeds.length > MaxSpeed || !speeds.every((s) => within(s, 1, MaxSpeed))) return null;
  return { speeds, impulse };
}

const under = (turn) => turn !== null && turn.speeds.length > 0 && turn.impulse >= 1;

// Whether the kept turn's text is a turn under way: speeds entered, on an
// impulse.
export function turnUnderWay(text) {
  return under(readTurn(text));
}

// Whether the turn kept before (text or null) was left before its end (Esc
// on the chart) now that this one is kept: the one before was under way,
// short of its last impulse, and this one is a new turn's speed entry.
export function leftBehind(before, now) {
  const turn = before === null ? null : readTurn(before);
  const next = readTurn(now);
  return under(turn) && turn.impulse < Impulses && next !== null && next.impulse === 0;
}

// The impulse of a turn left (its kept text, or null), or null when it is
// no turn under way.
export function leftImpulse(text) {
  const turn = text === null ? null : readTurn(text);
  return under(turn) ? turn.impulse : null;
}
