// The kept turn and the tab that keeps it. The program hands the page its
// turn (JSON, src/movement/kept_turn.h) after every command and at the end
// of every turn, reads it back at its next start and forgets it at its
// farewell; the page keeps it in local storage ("turn"; "colour" the colour
// choice, as turns kept before the turn held it), and keeps aside the turn
// an Esc left ("left") until a new turn's speeds are entered: "Back to the
// turn" brings it back. The tab opened last keeps the turn ("tab"): a tab
// that hears another say so stops keeping and says plainly where the turn
// is; "Go on here" opens it again here, on the turn as the other tab left it.
import { entry, entryKey, removeEntry, setEntry } from './store.js';
import { leftBehind, leftImpulse, turnUnderWay } from './view_guess.js';
import { stayAwake } from './awake.js';
import { isEnded } from './end.js';

let keptText = { turn: null, colour: null };  // as last written by this tab
let left = leftTurn();                         // the turn an Esc left, as last read
let elsewhere = false;                         // another tab has taken the turn
const tabId = Math.random().toString(36).slice(2) + Date.now().toString(36);

// The turn an Esc left: { text, impulse }, or null.
function leftTurn() {
  const text = entry('left');
  const impulse = leftImpulse(text);
  return impulse === null ? null : { text, impulse };
}

function keep(name, text) {
  if (keptText[name] === text) return;
  keptText[name] = text;
  setEntry(name, text);
}

// The program's turn as it shows it now.
export function keepTurn(text) {
  if (elsewhere) return;
  if (leftBehind(keptText.turn, text)) {
    setEntry('left', keptText.turn);
    left = leftTurn();
  } else if (turnUnderWay(text) && left !== null) {
    removeEntry('left');
    left = null;
  }
  if (turnUnderWay(text)) stayAwake(true);
  keep('turn', text);
  // The colour choice is in the turn now; an earlier entry of its own goes.
  if (keptText.colour === null) {
    keptText.colour = 'in the turn';
    removeEntry('colour');
  }
}

export function forgetTurn() {
  if (elsewhere) return;
  keptText = { turn: null, colour: null };
  removeEntry('turn');
  removeEntry('colour');
  removeEntry('left');
  left = null;
}

// The kept turn's text, or null.
export function keptTurn() {
  return entry('turn');
}

// The colour choice kept beside a turn kept before the turn held it: 1
// colour, 0 monochrome, -1 nothing kept.
export function keptColour() {
  const colour = entry('colour');
  return colour === 'colour' ? 1 : colour === 'mono' ? 0 : -1;
}

// The impulse of the turn an Esc left, or null.
export function leftTurnImpulse() {
  return left === null ? null : left.impulse;
}

// The turn left comes back as the kept turn: the page opens again on it.
export function backToTurn() {
  left = leftTurn();
  if (!left || elsewhere) return;
  setEntry('turn', left.text);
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
