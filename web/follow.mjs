// The follower's page: the table's turn as the host shows it, live, made
// for a phone held either way. The host works everything out (who moves,
// each speed's next move, the chart of the turn) and sends it in the feed;
// this page only draws it. A switch shows the host's 80 x 25 screen
// instead, read only; the Odds panel works beside it from the site's own
// core, in its worker, without starting the program. Nothing here needs a secure
// context: no service worker, no wake lock (plain http on a local network).
import { Feed } from './follow_feed.mjs';
import { Cols, Rows, glyphsOf, linesOf } from './frame.js';
import { coloursOf } from './palette.js';
import { CellHeight, CellWidth, drawCell, useFont } from './cell.js';
import { startOddsPanel } from './odds.js';

const $ = (id) => document.getElementById(id);

let turn = null;            // the last turn message
let glyphs = null;          // code page 437 byte -> character, from the host
let palette = [];           // colour number -> '#rrggbb', from the host
let hostCharts = new Uint8Array(0);  // the host's chart file's charts, for the Odds panel
const cells = new Uint8Array(Cols * Rows * 2);
let cursor = [1, 1, 0];
let screenShown = false;    // whether a whole screen has come since the switch
let showingScreen = false;

// ---- The turn -----------------------------------------------------------------

const PhaseText = {
  between: 'No turn under way: the host is entering the next turn\u2019s speeds.',
  turn: '',
  last: 'The last impulse: the turn ends after it.',
};

function element(tag, text, className) {
  const made = document.createElement(tag);
  if (text !== undefined) made.textContent = text;
  if (className) made.className = className;
  return made;
}

function showTurn(message) {
  turn = message;
  $('impulse').textContent = message.impulse > 0 ? String(message.impulse) : '\u2013';
  $('phase').textContent = PhaseText[message.phase] || '';

  const moving = $('moving');
  moving.replaceChildren();
  if (message.impulse === 0) {
    moving.append(element('li', 'No one: the turn has yet to begin.', 'none'));
  } else if (message.moving.length === 0) {
    moving.append(element('li', 'Nobody moves', 'none'));
  }
  for (const [speed, move] of message.moving) {
    const item = element('li');
    item.append(element('span', `Speed ${speed}`, 'speed'), element('span', `move ${move}`, 'move'));
    moving.append(item);
  }

  const next = $('next').tBodies[0];
  next.replaceChildren();
  for (const [speed, impulse, move] of message.next) {
    const row = element('tr');
    row.append(element('th', String(speed)));
    if (impulse === null) {
      const none = element('td', 'no move left in this turn', 'none');
      none.colSpan = 2;
      row.append(none);
    } else {
      row.append(element('td', String(impulse)), element('td', String(move)));
    }
    next.append(row);
  }
  $('next-box').hidden = message.next.length === 0;
  showChart(message);
}

// The turn's chart: a row for each impulse, a column for each listed speed,
// the move's number where the speed moves.
function showChart(message) {
  const chart = $('chart');
  const head = element('tr');
  head.append(element('th', 'Imp.'));
  for (const speed of message.speeds) head.append(element('th', String(speed)));
  chart.tHead.replaceChildren(head);
  const body = chart.tBodies[0];
  body.replaceChildren();
  message.chart.forEach((movers, index) => {
    const impulse = index + 1;
    const row = element('tr');
    if (impulse === message.impulse) row.className = 'current';
    else if (impulse < message.impulse) row.className = 'past';
    row.append(element('th', String(impulse)));
    const moves = new Map(movers);
    for (const speed of message.speeds) row.append(element('td', moves.has(speed) ? String(moves.get(speed)) : ''));
    body.append(row);
  });
  $('chart-box').hidden = message.speeds.length === 0;
  // The impulse in sight, in the chart's own scroll (never the page's).
  const current = body.querySelector('tr.current');
  const scroll = $('chart-scroll');
  if (current) scroll.scrollTop = Math.max(0, current.offsetTop - scroll.clientHeight / 2);
}

// ---- The host's screen ------------------------------------------------------------

const canvas = $('mirror-screen');
const context = canvas.getContext('2d');

function decode(base64) {
  const bytes = atob(base64);
  const out = new Uint8Array(bytes.length);
  for (let i = 0; i < bytes.length; ++i) out[i] = bytes.charCodeAt(i);
  return out;
}

function showScreen(message) {
  if (message.whole) {
    cells.set(decode(message.cells).subarray(0, cells.length));
    screenShown = true;
  } else {
    if (!screenShown) return;
    for (const [at, run] of message.runs) {
      const bytes = decode(run);
      if (2 * at + bytes.length <= cells.length) cells.set(bytes, 2 * at);
    }
  }
  cursor = message.cursor;
  if (showingScreen) paint();
}

function paint() {
  if (!glyphs) return;
  useFont(context, 1);
  const colour = (n) => palette[n];
  for (let i = 0; i < Cols * Rows; ++i) {
    drawCell(context, (i % Cols) * CellWidth, Math.floor(i / Cols) * CellHeight, 1, glyphs[cells[2 * i]],
      cells[2 * i + 1], colour);
  }
  const [col, row, shown] = cursor;
  if (shown && col >= 1 && col <= Cols && row >= 1 && row <= Rows) {
    context.fillStyle = palette[cells[2 * ((row - 1) * Cols + col - 1) + 1] & 15];
    context.fillRect((col - 1) * CellWidth, row * CellHeight - 3, CellWidth, 2);
  }
  $('mirror-text').textContent = screenLines().join('\n');
}

function screenLines() {
  return linesOf(cells, glyphs);
}

// ---- The views and the feed ----------------------------------------------------------

const StateText = {
  connecting: 'Connecting to the host\u2026',
  live: 'Following the table',
  reconnecting: 'Reconnecting\u2026 (the turn as it was last seen)',
  ended: 'The table has ended.',
};

const feedUrl = new URL('feed', window.location.href);
feedUrl.protocol = window.location.protocol === 'https:' ? 'wss:' : 'ws:';
const feed = new Feed({
  url: feedUrl.href,
  onState: (state) => {
    $('status').textContent = StateText[state];
    document.body.dataset.state = state;
  },
  onMessage: (message) => {
    if (message.type === 'hello') {
      glyphs = glyphsOf(message.glyphs);
      palette = coloursOf(message.palette);
      hostCharts = message.charts ? new TextEncoder().encode(message.charts) : new Uint8Array(0);
      screenShown = false;
    } else if (message.type === 'turn') {
      showTurn(message);
    } else if (message.type === 'screen') {
      showScreen(message);
    }
  },
});

function chooseView(screen) {
  showingScreen = screen;
  document.body.classList.toggle('mirror-on', screen);
  $('turn-view').hidden = screen;
  $('mirror').hidden = !screen;
  $('show-turn').setAttribute('aria-pressed', String(!screen));
  $('show-screen').setAttribute('aria-pressed', String(screen));
  if (!screen) screenShown = false;
  feed.wantScreen(screen);
  if (screen) paint();
}
$('show-turn').addEventListener('click', () => chooseView(false));
$('show-screen').addEventListener('click', () => chooseView(true));

// A phone that slept comes back to the table at once.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible') feed.now();
});

if (document.fonts) document.fonts.load(`${CellHeight}px "kemi-vga"`).then(() => showingScreen && paint(), () => {});

// ---- The Odds panel ----------------------------------------------------------------------
// Worked out in the panel's worker, on the site's own core (the program
// never starts here: it has no screen), with the host's charts.

startOddsPanel($('odds-key'), () => hostCharts);

feed.start();

// For tests and benchmarks.
window.kemiFollow = {
  state: () => feed.state,
  turn: () => turn,
  screenLines,
  chooseView,
  hostCharts: () => new TextDecoder().decode(hostCharts),
};
