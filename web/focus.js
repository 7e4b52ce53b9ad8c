// Where the keys go. The screen (the screen itself, the hidden answer field
// it types into, or no control focused) gives kemi every key but Tab, which
// moves on to the page's controls; among them Tab and Shift-Tab move as on
// any page, Shift-Tab from the first back to the screen. A focused control
// takes its own keys; Esc there goes back to the screen.
import { isAnswerField } from './answer.js';

const screenBox = document.getElementById('screen-box');

export function onTheScreen(element) {
  return !(element instanceof Element) || element === document.body || element === document.documentElement ||
    element === screenBox || isAnswerField(element);
}

// The controls that Tab reaches now, in the page's order.
function controls() {
  return [...document.querySelectorAll('a[href], button, input, select, textarea, [tabindex]')].filter((element) =>
    element !== screenBox && !isAnswerField(element) && element.tabIndex >= 0 && !element.disabled &&
    element.getClientRects().length > 0);
}

export function toControls() {
  const first = controls()[0];
  if (first) first.focus();
}

export function toScreen() {
  screenBox.focus({ preventScroll: true });
}
