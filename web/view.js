// What the program says its screen is: the view of the frames it shows
// (src/web/page_view.h): which screen, the question it asks with its answer
// cursor, the turn behind it, the turn an Esc left. The page reads this,
// never the glyphs.

let view = { showing: 'nothing', question: null, turn: { impulse: 0, speeds: [], ended: false }, leftTurn: null };

// The view from the program's next frame on.
export function useView(next) {
  view = next;
}

// The speed entry of a new turn, its speeds being typed.
export function speedEntryShown() {
  return view.showing === 'speed entry' && view.question !== null;
}

// Whether the cell (col, row from 1) is the answer cursor of the question
// asked.
export function isAnswerCursorCell(col, row) {
  return view.question !== null && view.question.col === col && view.question.row === row;
}

// The answer cursor of the question asked, { col, row } from 1, or null.
export function answerCursor() {
  return view.question === null ? null : { col: view.question.col, row: view.question.row };
}

// A turn under way behind the screen: speeds entered, on an impulse.
export function turnUnderWay() {
  return view.turn.impulse >= 1 && view.turn.speeds.length > 0;
}

// The impulse of the turn an Esc left, which the speed entry can bring
// back, or null.
export function leftTurnImpulse() {
  return view.leftTurn === null ? null : view.leftTurn.impulse;
}
