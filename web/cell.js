// One cell of the 80 x 25 screen on a canvas, as the page's screen
// (screen.js) and the follower's copy of the host's (follow.mjs) draw it:
// the screen font's metrics and the cell's painter. No page element here.

export const CellWidth = 8;   // the font's pixels
export const CellHeight = 16;
export const Baseline = 12;   // the font's ascent, in its pixels

// The screen font on the canvas, scale canvas pixels a font pixel.
export function useFont(context, scale) {
  context.font = CellHeight * scale + 'px "kemi-vga", monospace';
  context.textBaseline = 'alphabetic';
}

// Whether the character shown with the attribute leaves its cell blank: a
// space, or a glyph in the background's colour.
export function blankCell(shown, attr) {
  return shown === ' ' || shown === '\u00a0' || (attr & 15) === attr >> 4;
}

// One cell at (x, y) of the canvas, in its pixels: its background, then the
// character shown (a glyph at the font's baseline) unless the cell is
// blank, in colour(n) for colour number n.
export function drawCell(context, x, y, scale, shown, attr, colour) {
  context.fillStyle = colour(attr >> 4);
  context.fillRect(x, y, CellWidth * scale, CellHeight * scale);
  if (!blankCell(shown, attr)) {
    context.fillStyle = colour(attr & 15);
    context.fillText(shown, x, y + Baseline * scale);
  }
}
