// The canvas console: the program's screen (frame.js) drawn on the canvas,
// the cursor's box over it, and the same screen as text for screen
// readers. Layout (layout.js) says how large the canvas stands; the answer
// cursor's blink (blink.js) repaints its cell through paintCell.
import { Cols, Rows, cellAttr, cellChar, cursorAt, glyph, hasGlyphs } from './frame.js';
import { colour } from './palette.js';
import { isEnded } from './end.js';
import { isAnswerCursorCell } from './view.js';
import { Baseline, CellHeight, CellWidth, blankCell, drawCell, useFont } from './cell.js';

const CursorTop = 14;         // the cursor is the cell's two lowest lines
const CursorBlinkMs = 530;    // the cursor's box shown this long, then hidden as long

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const cursorBox = document.getElementById('cursor');
const screenText = document.getElementById('screen-text');

let painted = null;           // the cells on the canvas, or null: paint all
let scale = 1;                // canvas pixels per font pixel
let cursorPlace = '';         // the cursor box's place and colour as set, '' hidden
let cursorBlink = 0;          // the timer that blinks the cursor's box while it shows

// The frame as it stands now, on the canvas and in the text.
export function drawFrame() {
  paint();
  placeCursor();
  showText();
}

// The canvas shown width x height CSS pixels, scale canvas pixels a font
// pixel, pixelated when the scale is whole.
export function fitScreen({ width, height, scale: newScale, pixelated }) {
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
  canvas.style.imageRendering = pixelated ? 'pixelated' : 'auto';
  if (newScale !== scale || canvas.width !== Cols * CellWidth * newScale) {
    scale = newScale;
    canvas.width = Cols * CellWidth * scale;
    canvas.height = Rows * CellHeight * scale;
    painted = null;
  }
  paint();
  placeCursor();
}

// The cell under a point of the page (client pixels), within the screen.
export function cellAt(clientX, clientY) {
  const box = canvas.getBoundingClientRect();
  const col = Math.floor(((clientX - box.left) / box.width) * Cols) + 1;
  const row = Math.floor(((clientY - box.top) / box.height) * Rows) + 1;
  return { col: Math.min(Math.max(col, 1), Cols), row: Math.min(Math.max(row, 1), Rows) };
}

// The cell (col, row) painted with the glyph ch in the colours the screen
// has there, until the next screen or layout paints it again.
export function paintCell(col, row, ch) {
  if (!hasGlyphs() || painted === null) return;
  const i = (row - 1) * Cols + (col - 1);
  const attr = cellAttr(i);
  useFont(context, scale);
  drawCell(context, (col - 1) * CellWidth * scale, (row - 1) * CellHeight * scale, scale, glyph(ch), attr, colour);
  painted[2 * i] = ch;
  painted[2 * i + 1] = attr;
}

// Draws the cells that differ from what the canvas holds, a stretch of a
// row at a time.
function paint() {
  if (!hasGlyphs()) return;
  useFont(context, scale);
  const all = painted === null;
  if (all) painted = new Uint8Array(Cols * Rows * 2);
  const differs = (i) => all || painted[2 * i] !== cellChar(i) || painted[2 * i + 1] !== cellAttr(i);
  // Every glyph of the screen font advances one cell: a run of glyphs is
  // drawn as one text, but in another font (the screen font has not come).
  const runs = !document.fonts || document.fonts.check(context.font);
  for (let row = 0; row < Rows; ++row) {
    for (let col = 0; col < Cols; ++col) {
      if (!differs(row * Cols + col)) continue;
      let end = col + 1;
      while (end < Cols && differs(row * Cols + end)) ++end;
      paintStretch(row, col, end, runs);
      col = end;
    }
  }
}

// Cells from..to-1 of a row (from 0): their backgrounds, a rectangle for
// each run of one colour, then their glyphs, a text for each run of one
// colour when runs are drawn so.
function paintStretch(row, from, to, runs) {
  const w = CellWidth * scale;
  const h = CellHeight * scale;
  const y = row * h;
  const at = (col) => row * Cols + col;
  for (let col = from; col < to;) {
    const back = cellAttr(at(col)) >> 4;
    let end = col + 1;
    while (end < to && cellAttr(at(end)) >> 4 === back) ++end;
    context.fillStyle = colour(back);
    context.fillRect(col * w, y, (end - col) * w, h);
    col = end;
  }
  for (let col = from; col < to;) {
    const ch = cellChar(at(col));
    const attr = cellAttr(at(col));
    const shown = glyph(ch);
    if (blankCell(shown, attr)) {
      ++col;
      continue;
    }
    let text = shown;
    let end = col + 1;
    for (; runs && end < to && (cellAttr(at(end)) & 15) === (attr & 15); ++end) text += glyph(cellChar(at(end)));
    context.fillStyle = colour(attr & 15);
    context.fillText(text, col * w, y + Baseline * scale);
    col = end;
  }
  for (let col = from; col < to; ++col) {
    painted[2 * at(col)] = cellChar(at(col));
    painted[2 * at(col) + 1] = cellAttr(at(col));
  }
}

// The cursor's box over the canvas, blinking (shown, then hidden, each
// CursorBlinkMs, from the moment it shows), hidden while the end panel is
// up; its style is set only when it changes.
export function placeCursor() {
  const cursor = cursorAt();
  const w = canvas.clientWidth / Cols;
  const h = canvas.clientHeight / Rows;
  const i = (cursor.row - 1) * Cols + (cursor.col - 1);
  const place = cursor.shape === 0 || isEnded() ? '' : [
    (cursor.col - 1) * w, (cursor.row - 1) * h + (CursorTop * h) / CellHeight, w,
    ((CellHeight - CursorTop) * h) / CellHeight, colour(cellAttr(i) & 15)].join(' ');
  if (place === cursorPlace) return;
  const appears = cursorPlace === '';
  cursorPlace = place;
  cursorBox.hidden = place === '';
  if (place === '') {
    clearInterval(cursorBlink);
    return;
  }
  if (appears) {
    clearInterval(cursorBlink);
    cursorBox.style.opacity = '1';
    cursorBlink = setInterval(() => {
      cursorBox.style.opacity = cursorBox.style.opacity === '0' ? '1' : '0';
    }, CursorBlinkMs);
  }
  const [left, y, width, height, background] = place.split(' ');
  Object.assign(cursorBox.style, { left: left + 'px', top: y + 'px', width: width + 'px', height: height + 'px',
    background });
}

// The screen as text for screen readers: one text node for each row, its
// words without the frames, rules and shading and without the answer
// cursor's glyph, changed only when they change (a screen reader hears the
// rows that changed in what they say).
const Drawing = /[\u2500-\u257f\u2580-\u2587\u2589-\u259f]/g;  // all but the full block, a mark
const rowTexts = Array.from({ length: Rows }, (_, row) =>
  screenText.appendChild(document.createTextNode(row < Rows - 1 ? '\n' : '')));

function rowText(row) {
  let line = '';
  for (let col = 0; col < Cols; ++col) {
    const ch = cellChar(row * Cols + col);
    line += isAnswerCursorCell(col + 1, row + 1) ? ' ' : glyph(ch);
  }
  return line.replace(Drawing, ' ').replace(/\s+$/, '');
}

function showText() {
  for (let row = 0; row < Rows; ++row) {
    const line = rowText(row) + (row < Rows - 1 ? '\n' : '');
    if (rowTexts[row].data !== line) rowTexts[row].data = line;
  }
}
