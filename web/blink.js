// The answer cursor's blink. While the program waits for an answer it
// sleeps; the page turns the answer cursor's cell between the cursor's two
// glyphs by itself, repainting that one cell each phase, with no frame of
// the program. The program hands over the glyphs and the phase once
// (useAnswerBlink); each screen it shows starts the blink again from the
// glyph it drew there.
import { Cols, cellChar } from './frame.js';
import { isEnded } from './end.js';
import { paintCell } from './screen.js';
import { answerCursor } from './view.js';

let glyphs = [];  // the cursor's two glyphs, as bytes
let phaseMs = 0;
let timer = 0;

export function useAnswerBlink(first, second, ms) {
  glyphs = [first, second];
  phaseMs = ms;
}

// The screen just shown: while the view asks a question and its answer
// cursor's cell shows one of the cursor's glyphs, that cell turns to the
// other and back every phase until the next screen.
export function blinkAnswerCursor() {
  stopBlink();
  const at = answerCursor();
  if (at === null || isEnded() || phaseMs <= 0) return;
  const drawn = cellChar((at.row - 1) * Cols + (at.col - 1));
  if (!glyphs.includes(drawn)) return;
  const other = drawn === glyphs[0] ? glyphs[1] : glyphs[0];
  let turned = false;
  timer = setInterval(() => {
    turned = !turned;
    paintCell(at.col, at.row, turned ? other : drawn);
  }, phaseMs);
}

export function stopBlink() {
  clearInterval(timer);
  timer = 0;
}
