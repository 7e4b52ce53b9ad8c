// The answer cursor's blink. The program turns the cursor's glyph every
// phase; the page makes the cell's two glyphs into a small animated image
// over the screen, which the browser turns by itself, with no script and
// no frame of the page. Nothing is drawn again while it blinks: the next
// screen the program shows ends it (stopBlink), as does a new layout.
import { rgb } from './palette.js';
import { isEnded } from './end.js';
import { cellBox, cellPictures } from './screen.js';

const image = document.getElementById('blink');

let blinking = '';  // the cell that blinks, as "col row", or ''
let imageUrl = null;

// The cell (col, row) shows ch in attr's colours now, and turns between it
// and the glyph under it every phaseMs.
export function startBlink(col, row, ch, attr, phaseMs) {
  if (isEnded()) return;
  const at = col + ' ' + row;
  if (at === blinking) return;
  const pictures = cellPictures(col, row, ch, attr);
  if (!pictures) return;
  stopBlink();
  blinking = at;
  const gif = twoColourGif(pictures.frames, pictures.width, pictures.height, rgb(attr >> 4), rgb(attr & 15), phaseMs);
  imageUrl = URL.createObjectURL(new Blob([gif], { type: 'image/gif' }));
  image.src = imageUrl;
  const box = cellBox(col, row);
  Object.assign(image.style, { left: box.left + 'px', top: box.top + 'px', width: box.width + 'px',
    height: box.height + 'px', imageRendering: box.imageRendering });
  image.hidden = false;
}

export function stopBlink() {
  if (blinking === '') return;
  blinking = '';
  image.hidden = true;
  image.removeAttribute('src');
  URL.revokeObjectURL(imageUrl);
  imageUrl = null;
}

// A GIF that shows its frames (RGBA pixels) in turn for ever, each for
// ms. Each pixel is the background or the glyph's colour, whichever it is
// nearer; the pixels go uncompressed (a clear code before every two keeps
// each code three bits long).
function twoColourGif(frames, width, height, back, fore, ms) {
  const bytes = [];
  const word = (n) => bytes.push(n & 255, n >> 8);
  const text = (t) => bytes.push(...Array.from(t, (c) => c.charCodeAt(0)));
  text('GIF89a');
  word(width);
  word(height);
  bytes.push(0x80, 0, 0, ...back, ...fore);  // a table of the two colours
  bytes.push(0x21, 0xff, 11);
  text('NETSCAPE2.0');
  bytes.push(3, 1, 0, 0, 0);  // loops for ever
  const near = (data, p, colour) =>
    Math.abs(data[p] - colour[0]) + Math.abs(data[p + 1] - colour[1]) + Math.abs(data[p + 2] - colour[2]);
  for (const data of frames) {
    bytes.push(0x21, 0xf9, 4, 0);
    word(Math.max(2, Math.round(ms / 10)));  // in hundredths of a second
    bytes.push(0, 0, 0x2c);
    word(0);
    word(0);
    word(width);
    word(height);
    bytes.push(0);
    const codes = [];
    let bits = 0;
    let count = 0;
    const put = (code) => {
      bits |= code << count;
      count += 3;
      for (; count >= 8; count -= 8, bits >>= 8) codes.push(bits & 255);
    };
    for (let p = 0; p < data.length; p += 4) {
      if (p % 8 === 0) put(4);
      put(near(data, p, fore) < near(data, p, back) ? 1 : 0);
    }
    put(5);
    if (count > 0) codes.push(bits & 255);
    bytes.push(2);  // the codes' starting size
    for (let at = 0; at < codes.length; at += 255) {
      const block = codes.slice(at, at + 255);
      bytes.push(block.length, ...block);
    }
    bytes.push(0);
  }
  bytes.push(0x3b);
  return new Uint8Array(bytes);
}
