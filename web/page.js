// The page of kemi: the browser's side of the web console (src/web). The
// program (kemi.js, loaded beside the page's modules) calls the page through
// one object, Module.kemiPage: it hands over its screens, sounds and waits,
// and the turn to keep. This module makes that object of the page's other
// modules, each holding its own state behind a few functions (the list is
// in docs/ARCHITECTURE.md), and starts the program. kemi.html, opened from a
// disk where modules do not load, holds them bundled in one script
// (web/pack.mjs).
import { readOptions, dropFreshOption } from './options.js';
import { cursorAt, setFrame, useGlyphs } from './frame.js';
import { CellHeight } from './cell.js';
import { drawFrame, placeCursor } from './screen.js';
import { blinkAnswerCursor, stopBlink, useAnswerBlink } from './blink.js';
import { closeInput, openInput, sleep, takeEvent, waitEvent } from './events.js';
import { answerWanted as wantAnswer, dropKeyboard } from './answer.js';
import './keys.js';
import { followCursor, layout, startLayout } from './layout.js';
import { placeOffers, showOffers } from './offers.js';
import { forgetTurn, keepLeft, keepTurn, keepTurnHere, keptColour, keptTurn, leftTurn, watchTabs } from './kept.js';
import { turnUnderWay, useView } from './view.js';
import { usePalette } from './palette.js';
import { stayAwake } from './awake.js';
import { play } from './sound.js';
import { programStarted, startSwitches } from './switches.js';
import { showEnd, showStop } from './end.js';
import { chartFile, chartsInForce, chartsProgramStarted, chartsSaid, startCharts } from './charts.js';
import { sayNotice } from './notice.js';

const options = readOptions(window.location.search);
if (options.problem) sayNotice(options.problem);
if (options.fresh) {
  forgetTurn();
  dropFreshOption();
}
startSwitches(options);
startCharts();

// Another tab has taken the turn: this one takes no more input.
watchTabs(() => {
  closeInput('elsewhere');
  stayAwake(false);
  dropKeyboard();
  showOffers();
});

startLayout(placeOffers);
// The screen's size now, so that the first screen is drawn once, at it.
layout();

// ---- The program's calls -------------------------------------------------

function show(cells, col, row, shape) {
  stopBlink();
  const rowMoved = cursorAt().row !== row;
  setFrame(cells, col, row, shape);
  drawFrame();
  blinkAnswerCursor();
  if (rowMoved) followCursor();
  showOffers();
}

// What the frames show from now on; a turn under way keeps the screen on.
function view(next) {
  useView(next);
  if (turnUnderWay()) stayAwake(true);
  showOffers();
}

function answerWanted(wanted) {
  wantAnswer(wanted);
  layout();
}

// The program has ended: the end panel, until "Start again" starts it anew.
function waitAfterEnd(status, message) {
  stopBlink();
  closeInput('end');
  stayAwake(false);
  wantAnswer(false);
  const restarted = showEnd(status, message);
  layout();
  placeCursor();
  return restarted.then(() => {
    // Started again here, this tab keeps the turn.
    keepTurnHere();
    openInput('end');
    showOffers();
  });
}

// The program could not read the kept turn: it starts afresh.
function keptTurnUnreadable() {
  forgetTurn();
  sayNotice('The turn kept from before could not be read; kemi starts afresh.');
}

// A stop of the WebAssembly itself: the page says so and offers a reload.
function aborted(what) {
  showStop(what);
  stopBlink();
  placeCursor();
}

// The program (kemi.js) loads beside the page's modules, whichever runs
// first; both share window.Module. Its main starts once its runtime is up
// and the font is there: the first screen is drawn in it.
const program = window.Module || (window.Module = {});
Object.assign(program, {
  kemiPage: {
    options, useGlyphs, usePalette, useAnswerBlink, show, view, takeEvent, waitEvent, sleep, play, answerWanted,
    waitAfterEnd, keptTurn, leftTurn, keptTurnUnreadable, keptColour, keepTurn, keepLeft, forgetTurn,
    chartFile, chartsSaid,
  },
  onAbort: (what) => aborted(String(what)),
});
// A stop before this module ran (web/early_stop.js kept it).
if (program.kemiStopped !== undefined) aborted(program.kemiStopped);
const runtimeReady = new Promise((resolve) => {
  if (program.calledRun) resolve();
  else program.onRuntimeInitialized = resolve;
});
const fontReady = document.fonts
  ? document.fonts.load(CellHeight + 'px "kemi-vga"').catch(() => null)
  : Promise.resolve();
runtimeReady.then(() => {
  programStarted();
  chartsProgramStarted();
  return fontReady;
}).then(() => {
  program.callMain();
  // The first screen is drawn: the Odds panel loads while the page is idle.
  (window.requestIdleCallback || setTimeout)(oddsPanel);
});

// The Odds panel, loaded after the first screen, or at once by its key
// pressed before (the panel then opens).
const oddsKey = document.getElementById('odds-key');
let oddsLoading = null;
function oddsPanel() {
  oddsLoading = oddsLoading || import('./odds.js').then(({ startOddsPanel }) => {
    oddsKey.removeEventListener('click', openOddsPanel);
    return startOddsPanel(oddsKey, chartsInForce);
  });
  return oddsLoading;
}
function openOddsPanel(event) {
  oddsKey.removeEventListener('click', openOddsPanel);
  oddsPanel().then((panel) => panel.open(event.detail === 0));
}
oddsKey.addEventListener('click', openOddsPanel);

// Offline once opened: served from localhost or https, a service worker
// keeps every file of the site (browsers allow none on plain http).
if ('serviceWorker' in navigator && window.isSecureContext && !window.kemiSingleFile &&
    window.location.protocol !== 'file:') {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('kemi: no offline copy:', error));
  });
}
