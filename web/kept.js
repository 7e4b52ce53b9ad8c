// The kept turn and the tab that keeps it. The program hands the page its
// turn in its kept text (src/rules/kept_turn.h) after every command and at
// the end of every turn, reads it back at its next start and forgets it at
// its farewell; the page keeps it in local storage ("turn"; "colour" the
// colour choice, as turns kept before the turn held it). The program also
// hands over the turn an Esc left, while it can be brought back ("left"):
// "Back to the turn" makes it the kept turn. The tab opened last keeps the
// turn ("tab"): a tab that hears another say so stops keeping and says
// plainly where the turn is; "Go on here" opens it again here, on the turn
// as the other tab left it.
import { entry, entryKey, removeEntry, setEntry } from './store.js';
import { isEnded } from './end.js';

let keptText = { turn: null, colour: null, left: null };  // as last written by this tab
let elsewhere = false;                                     // another tab has taken the turn
const tabId = Math.random().toString(36).slice(2) + Date.now().toString(36);

function keep(name, text) {
  if (keptText[name] === text) return;
  keptText[name] = text;
  if (text === null) removeEntry(name);
  else setEntry(name, text);
}

// The program's turn as it shows it now.
export function keepTurn(text) {
  if (elsewhere) return;
  keep('turn', text);
  // The colour choice is in the turn now; an earlier entry of its own goes.
  if (keptText.colour === null) {
    keptText.colour = 'in the turn';
    removeEntry('colour');
  }
}

// The turn an Esc left, as the program gives it (null: none any more).
export function keepLeft(text) {
  if (!elsewhere) keep('left', text);
}

export function forgetTurn() {
  if (elsewhere) return;
  keptText = { turn: null, colour: null, left: null };
  removeEntry('turn');
  removeEntry('colour');
  removeEntry('left');
}

// The kept turn's text, or null.
export function keptTurn() {
  return entry('turn');
}

// The text of the turn an Esc left, or null.
export function leftTurn() {
  return entry('left');
}

// The colour choice kept beside a turn kept before the turn held it: 1
// colour, 0 monochrome, -1 nothing kept.
export function keptColour() {
  const colour = entry('colour');
  return colour === 'colour' ? 1 : colour === 'mono' ? 0 : -1;
}

// The turn left comes back as the kept turn: the page opens again on it.
export function backToTurn() {
  const text = entry('left');
  if (text === null || elsewhere) return;
  setEntry('turn', text);
  removeEntry('left');
  window.location.reload();
}

export function isElsewhere() {
  return elsewhere;
}

// This tab keeps the turn from now on (it has started the program again).
export function keepTurnHere() {
  setEntry('tab', tabId);
}

// This tab keeps the turn until another says it does; then onTaken().
export function watchTabs(onTaken) {
  keepTurnHere();
  window.addEventListener('storage', (event) => {
    if (event.key !== entryKey('tab') || event.newValue === tabId || event.newValue === null || isEnded()) return;
    elsewhere = true;
    document.getElementById('elsewhere').hidden = false;
    onTaken();
  });
  document.getElementById('here').addEventListener('click', () => window.location.reload());
}
