// The hidden answer field: where the tablet's own keyboard types. Soft
// keyboards send no key codes, so what changes in the field becomes keys;
// the field keeps a few characters before the caret, so that Backspace
// always has one to take. A person who uses a finger (or a pen) types the
// answers on that keyboard: the field is focused when the program wants an
// answer, and lets the focus go when it no longer does.
import { push } from './events.js';
import { keyCode } from './program.js';

const BackspaceKey = 8;
const Pad = '____';

const field = document.getElementById('answer');
let value = Pad;             // the field's text as last read
let open = false;            // the program wants an answer
let fingers = false;         // the last press was a finger's or a pen's

window.addEventListener('pointerdown', (event) => {
  fingers = event.pointerType !== 'mouse';
}, { capture: true });

function resetField() {
  field.value = Pad;
  value = Pad;
  field.setSelectionRange(Pad.length, Pad.length);
}

field.addEventListener('input', (event) => {
  const now = field.value;
  let same = 0;
  while (same < now.length && same < value.length && now[same] === value[same]) ++same;
  for (let i = same; i < value.length; ++i) push(BackspaceKey, false);
  for (const ch of now.slice(same)) {
    const code = keyCode(ch, null);
    if (code >= 0) push(code, false);
  }
  value = now;
  if (!event.isComposing) resetField();
});
field.addEventListener('compositionend', resetField);

// Whether the program wants an answer now.
export function answerOpen() {
  return open;
}

export function fingersUsed() {
  return fingers;
}

export function fieldFocused() {
  return document.activeElement === field;
}

export function isAnswerField(element) {
  return element === field;
}

// fn() whenever the field takes or lets go the focus.
export function onFieldFocus(fn) {
  field.addEventListener('focus', fn);
  field.addEventListener('blur', fn);
}

// The program wants an answer, or no longer does. A finger's answer is
// typed on the tablet's keyboard: the field takes the focus.
export function answerWanted(wanted) {
  open = wanted;
  if (wanted && fingers && !fieldFocused()) {
    resetField();
    field.focus({ preventScroll: true });
  }
  if (!wanted) dropKeyboard();
}

// Focuses the field (a tablet raises its keyboard for a focus made inside a
// tap's own handler); a field that has the focus already lets it go first,
// or a second focus would not raise a keyboard that went down.
export function openKeyboard() {
  if (fieldFocused()) field.blur();
  resetField();
  field.focus({ preventScroll: true });
}

export function dropKeyboard() {
  if (fieldFocused()) field.blur();
}
