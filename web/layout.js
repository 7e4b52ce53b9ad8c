// The screen laid out in the room the page has, on a laptop, a tablet held
// either way and a phone, and above the tablet's keyboard while an answer
// is typed on it: the rows down to the answer row then fill what the
// keyboard leaves in sight, the answer row at its foot. The targets offered
// over the foot of the room ("Tap to type") stand below the screen, never
// over it.
import { Cols, Rows, cursorAt } from './frame.js';
import { CellHeight, CellWidth } from './cell.js';
import { fitScreen } from './screen.js';
import { answerOpen, fieldFocused, onFieldFocus } from './answer.js';

// The keyboard is up when the answer field is focused (the only field it
// types into) and the height in sight is well under the tallest seen at
// this width (a browser may shrink the page for the keyboard, or only the
// visual viewport; a window made lower is no keyboard).
const KeyboardShare = 0.8;

const stage = document.getElementById('stage');
const frame = document.getElementById('frame');
const screenBox = document.getElementById('screen-box');
const offers = document.getElementById('offers');
const panel = document.getElementById('panel');
const OffersGap = 4;  // between the offers and the screen, and below them
const tallest = new Map();  // the tallest height seen at each width
let keyboardUp = false;
let placeOffers = () => {};

export function keyboardIsUp() {
  return keyboardUp;
}

// Lays the page out now and whenever its room changes; place() on each
// pass, once the keyboard's state is known, shows the offers for it
// (without laying the page out again).
export function startLayout(place) {
  placeOffers = place;
  onFieldFocus(layout);
  new ResizeObserver(layout).observe(frame);
  window.addEventListener('resize', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
}

// The cursor moved to another row: above the keyboard, the rows shown follow it.
export function followCursor() {
  if (keyboardUp && answerOpen()) layout();
}

export function offersShown() {
  return [...offers.children].some((offer) => !offer.hidden);
}

// What is in sight: the visual viewport (the part of the page the tablet's
// keyboard leaves, unless the page is zoomed), and whether the keyboard is up.
function inSight() {
  const view = window.visualViewport;
  const height = view ? view.height : window.innerHeight;
  const zoomed = view ? view.scale > 1.01 : false;
  const width = Math.round(window.innerWidth);
  if (!zoomed) tallest.set(width, Math.max(tallest.get(width) || 0, window.innerHeight, height));
  const up = !zoomed && fieldFocused() && height < KeyboardShare * tallest.get(width);
  return { top: view ? view.offsetTop : 0, height, zoomed, keyboardUp: up };
}

// The largest whole number of canvas pixels per font pixel that fills all
// but a tenth of the room; a fractional size where no whole one comes that
// close.
export function layout() {
  const sight = inSight();
  if (sight.zoomed) return;  // a pinch zoom: the page stays as it was laid out
  keyboardUp = sight.keyboardUp;
  document.body.classList.toggle('keyboard-up', keyboardUp);
  stage.style.top = keyboardUp ? sight.top + 'px' : '';
  stage.style.height = keyboardUp ? sight.height + 'px' : '';
  // What is offered now, as the keyboard stands.
  placeOffers();
  const room = frame.getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  const rowsNeeded = keyboardUp && answerOpen() ? Math.min(Rows, Math.max(1, cursorAt().row)) : Rows;
  const fitIn = (height) => Math.min((room.width * ratio) / (Cols * CellWidth),
    (height * ratio) / (rowsNeeded * CellHeight));
  const heightAt = (fit) => (rowsNeeded * CellHeight * fit) / ratio;
  let fit = fitIn(room.height);
  // Offers below a screen centred in the room where the room holds them
  // there; else the screen fits in the room above them.
  const strip = offersShown() ? offers.offsetHeight + 2 * OffersGap : 0;
  let reserved = 0;
  if (strip > 0 && (keyboardUp || (room.height - heightAt(fit)) / 2 < strip)) {
    reserved = strip;
    fit = fitIn(room.height - strip);
  }
  if (!(fit > 0)) return;
  const whole = Math.floor(fit);
  const wholeFills = !keyboardUp && whole >= 1 && whole / fit >= 0.9;
  const shownScale = wholeFills ? whole : fit;
  const height = (Rows * CellHeight * shownScale) / ratio;
  // The answer row at the foot of the room when the whole screen does not fit.
  const pinned = height > room.height - reserved + 0.5;
  frame.style.alignItems = pinned ? 'flex-start' : '';
  screenBox.style.marginTop = pinned ? room.height - reserved - (rowsNeeded * height) / Rows + 'px' : '';
  screenBox.style.marginBottom = reserved > 0 && !pinned ? reserved + 'px' : '';
  // Where the page's foot (the keys, the switches) begins: a panel over the
  // screen may stop there.
  const foot = Math.max(0, window.innerHeight - panel.getBoundingClientRect().top);
  document.documentElement.style.setProperty('--page-foot', foot + 'px');
  fitScreen({ width: (Cols * CellWidth * shownScale) / ratio, height,
    scale: wholeFills ? whole : Math.max(1, Math.ceil(fit)), pixelated: wholeFills });
}
