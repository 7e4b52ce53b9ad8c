// Keys, clicks, the wheel and taps as the program's events: the keyboard,
// the mouse and a finger on the screen, and the row of keys a tablet lacks.
import { push, whenWaiting } from './events.js';
import { keyAsks as asks, keyCode, legendKey, tapKey } from './program.js';
import { startSound } from './sound.js';
import { answerOpen, dropKeyboard, fieldFocused, fingersUsed, isAnswerField, openKeyboard } from './answer.js';
import { isEnded } from './end.js';
import { cellAt } from './screen.js';
import { onTheScreen, toControls, toScreen } from './focus.js';

// The program's KeyCodes that the page itself gives.
const Code = { WheelUp: 128, WheelDown: 129, RightButton: 132, LeftButton: 133 };
// One notch of the wheel (100 pixels, or 3 lines; as far on a touchpad) is
// one mouse move.
const WheelStep = 100;

const canvas = document.getElementById('screen');
const oddsKey = document.getElementById('odds-key');
let wheelTravel = 0;  // of the wheel, toward the next step

const chorded = (event) => event.ctrlKey || event.altKey || event.metaKey;

window.addEventListener('keydown', (event) => {
  startSound();
  if (!onTheScreen(event.target)) {
    // A focused control takes its own keys; Esc goes back to the screen.
    if (event.key === 'Escape' && !chorded(event) && !event.shiftKey) {
      event.preventDefault();
      toScreen();
    }
    return;
  }
  if (event.key === 'Tab' && !event.shiftKey && !chorded(event)) {
    event.preventDefault();
    toControls();
    return;
  }
  if (isEnded()) return;
  if (event.isComposing || event.keyCode === 229) return;  // the input event brings it
  // In the answer field, characters come as its input events.
  if (isAnswerField(event.target) && [...event.key].length === 1) return;
  const code = keyCode(event.key, event);
  if (code < 0) return;  // the browser's own key
  event.preventDefault();
  push(code, false);
});

// The Odds panel's shortcut, Alt+O, wherever the focus is (Option+O gives
// another character on a Mac: its key's place tells). Opened from the
// keyboard, from its key too, the panel takes the focus (odds.js).
const isOddsShortcut = (event) => event.altKey && !event.ctrlKey && !event.metaKey &&
  (event.key === 'o' || event.key === 'O' || event.code === 'KeyO');
window.addEventListener('keydown', (event) => {
  if (!isOddsShortcut(event)) return;
  event.preventDefault();
  event.stopPropagation();
  oddsKey.click();
}, { capture: true });

// A key whose command asks a question, given by a tap or an on-screen key:
// the answer field is focused inside the tap's own handler (a tablet raises
// its keyboard only for a focus made there). When no question comes after
// all, the field lets the focus go again.
function pushAsking(code) {
  openKeyboard();
  push(code, false);
  // Once the program waits again (the key taken), the question is there or not.
  whenWaiting().then(() => {
    if (!answerOpen()) dropKeyboard();
  });
}

// A mouse gives its buttons as the terminal does, at the press, but for a
// left click on an entry of the main screen's legend, which runs that
// entry's command as a tap does. No press on the screen moves the focus to
// it from the answer field.
canvas.addEventListener('pointerdown', (event) => {
  event.preventDefault();
  // A press on the screen takes the focus back from a control.
  if (!onTheScreen(document.activeElement)) toScreen();
  if (event.pointerType !== 'mouse') return;
  startSound();
  if (event.button === 0) {
    const { col, row } = cellAt(event.clientX, event.clientY);
    const code = legendKey(col, row);
    if (code >= 0) push(code, false);
    else push(Code.LeftButton, true);
  } else if (event.button === 2) {
    push(Code.RightButton, true);
  }
});

// A finger or a pen taps: the legend's commands on the main screen, the
// Space bar on other screens; where an answer is asked, the tablet's own
// keyboard comes up.
canvas.addEventListener('pointerup', (event) => {
  if (event.pointerType === 'mouse') return;
  event.preventDefault();
  startSound();
  if (answerOpen()) {
    openKeyboard();
    return;
  }
  const { col, row } = cellAt(event.clientX, event.clientY);
  const code = tapKey(col, row);
  if (code < 0) return;
  if (asks(code)) pushAsking(code);
  else push(code, false);
});

canvas.addEventListener('contextmenu', (event) => event.preventDefault());

canvas.addEventListener('wheel', (event) => {
  event.preventDefault();
  const perUnit = [1, 34, WheelStep][event.deltaMode] || 1;
  const pixels = event.deltaY * perUnit;
  if (Math.sign(pixels) !== Math.sign(wheelTravel)) wheelTravel = 0;
  wheelTravel += pixels;
  while (Math.abs(wheelTravel) >= WheelStep) {
    push(wheelTravel < 0 ? Code.WheelUp : Code.WheelDown, true);
    wheelTravel -= Math.sign(wheelTravel) * WheelStep;
  }
}, { passive: false });

// The row of keys a tablet lacks. No press gives them the focus, so that
// the tablet's keyboard stays up while they are used, and Tab passes over
// those a keyboard has. A key with a data-key gives that key; the keyboard
// key brings the tablet's keyboard up or down; others (the Odds key) have
// handlers of their own.
for (const button of document.querySelectorAll('#keys button')) {
  if (button !== oddsKey) button.tabIndex = -1;
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    startSound();
    if (button.id === 'keyboard') {
      if (fieldFocused()) dropKeyboard();
      else openKeyboard();
      return;
    }
    if (button.dataset.key === undefined) return;
    const code = keyCode(button.dataset.key, null);
    if (code < 0) return;
    if (fingersUsed() && asks(code)) pushAsking(code);
    else push(code, false);
  });
}
