// The program's own functions that the page calls (kemi.js exports them on
// Module once it runs): a key's code, a tap's or a click's command, the
// high-contrast colours, what is said of a chart file. Before the program
// runs there is nothing to ask.
import { inMemory } from './memory.js';

const encoder = new TextEncoder();

function running() {
  return Boolean(window.Module && window.Module.calledRun);
}

// A key's value (KeyboardEvent.key) with the event's modifiers, if any, as
// the program's KeyCode; -1 for none (the browser's own key).
export function keyCode(key, event) {
  if (!running()) return -1;
  const program = window.Module;
  const at = program._kemi_key_value();
  const { written } = encoder.encodeInto(key, program.HEAPU8.subarray(at, at + 63));
  program.HEAPU8[at + written] = 0;
  const modifiers = event
    ? (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0)
    : 0;
  return program._kemi_key(modifiers);
}

// The command of a mouse click on the cell (col, row) of the main screen's
// legend, or -1.
export function legendKey(col, row) {
  return running() ? window.Module._kemi_legend_key(col, row) : -1;
}

// The key a finger's tap on the cell (col, row) gives, or -1.
export function tapKey(col, row) {
  return running() ? window.Module._kemi_tap(col, row) : -1;
}

// Whether the KeyCode, given now, runs a command that asks a question at once.
export function keyAsks(code) {
  return running() && window.Module._kemi_asks(code) === 1;
}

export function useHighContrast(on) {
  if (running()) window.Module._kemi_contrast(on ? 1 : 0);
}

// What the program says of a chart file (its name, ASCII, and its bytes),
// read as at its start but not taken: { problems, notices, added, replaced }
// (src/web/page_charts.h); null before the program runs.
export function checkCharts(name, bytes) {
  if (!running()) return null;
  const program = window.Module;
  const answer = inMemory(program, [name, bytes], ([nameAt, textAt]) => program._kemi_charts(nameAt, textAt, bytes.length));
  const end = program.HEAPU8.indexOf(0, answer);
  return JSON.parse(new TextDecoder().decode(program.HEAPU8.subarray(answer, end)));
}
