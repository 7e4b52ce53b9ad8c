// The program's screen as it shows it now: its 80 x 25 cells (a character
// of code page 437 and an attribute each), the cursor, and the character
// each byte stands for. The canvas console (screen.js) draws it.

export const Cols = 80;
export const Rows = 25;

let glyphs = null;                       // code page 437 byte -> character
const cells = new Uint8Array(Cols * Rows * 2);
let cursor = { col: 1, row: 1, shape: 0 };

// The program's characters for the 256 bytes, as code points.
export function useGlyphs(codePoints) {
  glyphs = glyphsOf(codePoints);
}

// The characters of code points: code page 437 byte -> character.
export function glyphsOf(codePoints) {
  return Array.from(codePoints, (point) => String.fromCodePoint(point));
}

export function hasGlyphs() {
  return glyphs !== null;
}

// The program's screen: 2000 cells of two bytes (the character, the
// attribute), the cursor's column and row from 1, its shape (0 hidden).
export function setFrame(shown, col, row, shape) {
  cells.set(shown);
  cursor = { col, row, shape };
}

// The character that byte ch stands for.
export function glyph(ch) {
  return glyphs[ch];
}

// Cell i (row by row from 0): its character's byte and its attribute
// (background * 16 + foreground).
export function cellChar(i) {
  return cells[2 * i];
}

export function cellAttr(i) {
  return cells[2 * i + 1];
}

// The cursor: column and row from 1, and its shape (0 hidden, 1 normal).
export function cursorAt() {
  return { ...cursor };
}

// The 25 rows of a screen's cells (two bytes each) as they show, 80
// characters each, with these glyphs (none yet: blanks).
export function linesOf(screenCells, screenGlyphs) {
  const lines = [];
  for (let row = 0; row < Rows; ++row) {
    let line = '';
    for (let col = 0; col < Cols; ++col) {
      line += screenGlyphs ? screenGlyphs[screenCells[2 * (row * Cols + col)]] : ' ';
    }
    lines.push(line);
  }
  return lines;
}
