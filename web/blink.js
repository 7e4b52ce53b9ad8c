// The answer cursor's blink. While the program waits for an answer it
// sleeps; the page turns the answer cursor's cell between the cursor's two
// glyphs by itself, repainting that one cell each phase, with no frame of
// the program. The program hands over the glyphs and the phase once
// (useAnswerBlink); each screen it shows starts the blink again from the
// glyph it drew there. A hidden page does not blink.
import { Cols, cellChar } from './frame.js';
import { isEnded } from './end.js';
import { paintCell } from './screen.js';
import { answerCursor } from './view.js';

let glyphs = [];  // the cursor's two glyphs, as bytes
let phaseMs = 0;
let timer = 0;
let blinking = null;  // the cell that blinks: { col, row, drawn, turned }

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
  if (at === null || isEnded() || phaseMs <= 0 || document.hidden) return;
  const drawn = cellChar((at.row - 1) * Cols + (at.col - 1));
  if (!glyphs.includes(drawn)) return;
  const other = drawn === glyphs[0] ? glyphs[1] : glyphs[0];
  const cell = { col: at.col, row: at.row, drawn, turned: false };
  blinking = cell;
  timer = setInterval(() => {
    cell.turned = !cell.turned;
    paintCell(cell.col, cell.row, cell.turned ? other : drawn);
  }, phaseMs);
}

// The blink stopped, its cell as the screen has it.
export function stopBlink() {
  clearInterval(timer);
  timer = 0;
  if (blinking && blinking.turned) paintCell(blinking.col, blinking.row, blinking.drawn);
  blinking = null;
}

document.addEventListener('visibilitychange', () => {
  if (document.hidden) stopBlink();
  else blinkAnswerCursor();
});
