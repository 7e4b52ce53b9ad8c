// A chart file: a group's own weapon charts, in the text `kemi --charts`
// prints. The picker beside the switches reads the file chosen (64 KB at
// most), has the program check it, and keeps it only when it reads: in
// local storage ("charts": its name and its bytes, a character each), then
// the page opens again, and the program reads it at its start
// (src/web/web_main.cpp). A file that does not read is refused whole, every
// problem shown with its line and column, and the charts in force stay.
// "Built-in charts only" ("built-in-charts") keeps the file but leaves it
// unused. The Odds panel is handed the charts the program started with.
import { entry, removeEntry, setEntry } from './store.js';
import { checkCharts } from './program.js';
import { toScreen } from './focus.js';
import { sayNotice } from './notice.js';

const MaxBytes = 64 * 1024;  // combat::MaxChartFileBytes
const MaxNameLength = 100;

const picker = document.getElementById('chart-file');
const pickerName = document.getElementById('chart-file-name');
const builtInSwitch = document.getElementById('built-in-charts');
const builtInLabel = document.getElementById('built-in-charts-switch');
const refusedBox = document.getElementById('charts-refused');
const refusedText = document.getElementById('charts-refused-text');
const problemList = document.getElementById('charts-problems');

let handed = null;                // the file handed to the program at its start
let inForce = new Uint8Array(0);  // its text, once the program has read it

// The file kept, as { name, text }, or null.
function keptFile() {
  const kept = entry('charts');
  if (kept === null) return null;
  try {
    const file = JSON.parse(kept);
    if (typeof file.name === 'string' && typeof file.text === 'string') return file;
  } catch (e) { /* told below */ }
  removeEntry('charts');
  sayNotice('The chart file kept by the page could not be read; the built-in charts are in force.');
  return null;
}

// The box over the screen: what is said of a file that does not read, and
// every problem with its line and column.
function showRefused(heading, problems) {
  refusedText.textContent = heading;
  problemList.replaceChildren(...problems.map((problem) => {
    const item = document.createElement('li');
    item.textContent = problem;
    return item;
  }));
  refusedBox.hidden = false;
  document.getElementById('charts-ok').focus({ preventScroll: true });
}

function closeRefused() {
  refusedBox.hidden = true;
  toScreen();
}

// A file's name as the page keeps it: printable ASCII, at most so long.
const shownName = (name) => name.replace(/[^ -~]/g, '?').slice(0, MaxNameLength) || 'chart file';

// The file chosen: checked, then kept and used, or refused.
async function chosen(file) {
  const name = shownName(file.name);
  let bytes;
  try {
    bytes = new Uint8Array(await file.slice(0, MaxBytes + 1).arrayBuffer());
  } catch (error) {
    showRefused(`The charts of ${name} are not used (it cannot be read: ${error.message || error}): ` +
      'the charts in force stay as they were.', []);
    return;
  }
  const said = checkCharts(name, bytes);
  if (said === null) return;
  if (said.problems.length > 0) {
    const count = said.problems.length === 1 ? 'a problem' : `${said.problems.length} problems`;
    showRefused(`The charts of ${name} are not used (${count}): the charts in force stay as they were.`,
      said.problems);
    return;
  }
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  const kept = JSON.stringify({ name, text });
  setEntry('charts', kept);
  if (entry('charts') !== kept) {
    showRefused(`The charts of ${name} read, but this browser keeps nothing for the page: they cannot be used.`, []);
    return;
  }
  removeEntry('built-in-charts');
  window.location.reload();
}

export function startCharts() {
  const file = keptFile();
  pickerName.textContent = file ? 'Chart file: ' + file.name : 'Chart file…';
  builtInLabel.hidden = file === null;
  builtInSwitch.checked = entry('built-in-charts') === '1';
  // Checked by the program: open once it runs.
  picker.disabled = true;
  picker.addEventListener('change', () => {
    const [chosenFile] = picker.files;
    picker.value = '';
    if (chosenFile) chosen(chosenFile);
  });
  builtInSwitch.addEventListener('change', () => {
    if (builtInSwitch.checked) setEntry('built-in-charts', '1');
    else removeEntry('built-in-charts');
    window.location.reload();
  });
  document.getElementById('charts-ok').addEventListener('click', closeRefused);
  refusedBox.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    closeRefused();
  });
}

export function chartsProgramStarted() {
  picker.disabled = false;
}

// The program's call at its start: the file to read, or null for the
// built-in charts alone.
export function chartFile() {
  handed = entry('built-in-charts') === '1' ? null : keptFile();
  return handed;
}

// What the program said of the file it read at its start (JSON text).
export function chartsSaid(json) {
  const said = JSON.parse(json);
  if (said.problems.length > 0) {
    inForce = new Uint8Array(0);
    showRefused(said.notices.join(' '), said.problems);
    return;
  }
  inForce = handed ? Uint8Array.from(handed.text, (c) => c.charCodeAt(0)) : new Uint8Array(0);
  for (const line of said.notices) sayNotice(line);
}

// The chart file's text the program reads its charts from (its bytes),
// empty for the built-in charts.
export function chartsInForce() {
  return inForce;
}
