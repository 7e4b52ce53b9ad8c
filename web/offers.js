// Targets below the screen: "Tap to type" while an answer is wanted on a
// touch screen and no keyboard is up; "Back to the turn on impulse N" on
// the speed entry after an Esc left a turn.
import { answerOpen, fingersUsed, openKeyboard } from './answer.js';
import { keyboardIsUp, layout, offersShown } from './layout.js';
import { isEnded } from './end.js';
import { backToTurn, isElsewhere } from './kept.js';
import { leftTurnImpulse, speedEntryShown } from './view.js';
import { startSound } from './sound.js';

const tapToType = document.getElementById('tap-to-type');
const backButton = document.getElementById('back-to-turn');
const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;

// Each target shown or hidden as the page stands now; whether the offers
// shown changed. The layout places them so on each pass (layout.js).
export function placeOffers() {
  const before = offersShown();
  const touch = fingersUsed() || (coarse !== null && coarse.matches);
  const live = answerOpen() && !isEnded() && !isElsewhere();
  tapToType.hidden = !(live && touch && !keyboardIsUp());
  const impulse = leftTurnImpulse();
  backButton.hidden = !(impulse !== null && live && speedEntryShown());
  if (impulse !== null) backButton.textContent = 'Back to the turn on impulse ' + impulse;
  return offersShown() !== before;
}

// The targets placed as the page stands now; the screen makes room below
// itself for them, or takes it back.
export function showOffers() {
  if (placeOffers()) layout();
}

tapToType.addEventListener('pointerdown', (event) => event.preventDefault());
tapToType.addEventListener('click', () => {
  startSound();
  openKeyboard();
});

backButton.addEventListener('pointerdown', (event) => event.preventDefault());
backButton.addEventListener('click', backToTurn);
