// The browser tests' interface to the page, window.kemiTest. The tests load
// it before the page's own scripts (lib.mjs: Playwright's addInitScript;
// engine_journey.mjs: a script element in the served copy of the site);
// the site never holds it.
//
// It reaches the page through the console's seam alone: window.Module,
// which the page and the program share, and whose kemiPage the program
// calls for every screen, wait and sound. As the page sets kemiPage, this
// wraps its calls and keeps what passes through them; the page does
// nothing for it. The Odds panel's answer is asked of the page's own
// modules (odds.js, which asks its worker for a large order, with the
// charts of charts.js, by their addresses: a served page only).
//
//   screenLines()  the screen's 25 rows as shown, 80 characters each
//   cells()        its 2000 cells, row by row: { ch, fg, bg } (colours 0..15)
//   cursor()       { col, row, shape }: from 1; shape 0 hidden, 1 normal
//   view()         the view of the frames shown, as the program gives it
//   whenWaiting()  resolves once the program waits for input with none left
//   waits()        how many times the program has begun to wait for input
//   onFrame        a function called after each screen shown, or null
//   tones          every sound handed over: { at, notes: [{ hertz, ms }], heard }
//   odds()         resolves to the Odds panel's answer for its fields
'use strict';

(() => {
  if (window.kemiTest) return;
  const Cols = 80;
  const Rows = 25;
  let glyphs = null;
  const shown = new Uint8Array(Cols * Rows * 2);
  let cursor = { col: 1, row: 1, shape: 0 };
  let view = null;
  let waiting = false;
  let waitsBegun = 0;
  let watchers = [];

  const test = {
    onFrame: null,
    tones: [],
    cells() {
      const cells = [];
      for (let i = 0; i < Cols * Rows; ++i) {
        const attr = shown[2 * i + 1];
        cells.push({ ch: glyphs ? glyphs[shown[2 * i]] : ' ', fg: attr & 15, bg: attr >> 4 });
      }
      return cells;
    },
    screenLines() {
      const chars = test.cells().map((cell) => cell.ch);
      return Array.from({ length: Rows }, (_, row) => chars.slice(row * Cols, (row + 1) * Cols).join(''));
    },
    cursor: () => ({ ...cursor }),
    view: () => (view === null ? null : JSON.parse(JSON.stringify(view))),
    waits: () => waitsBegun,
    whenWaiting() {
      if (waiting) return Promise.resolve();
      return new Promise((resolve) => watchers.push(resolve));
    },
    async odds() {
      const { askOdds } = await import(new URL('odds.js', document.baseURI).href);
      const { chartsInForce } = await import(new URL('charts.js', document.baseURI).href);
      const field = (id) => document.getElementById(id).value;
      return askOdds(field('odds-order'), field('odds-from'), field('odds-to'), chartsInForce());
    },
  };

  // The page's side of the console's seam, watched call by call.
  const watched = new WeakSet();
  function watch(page) {
    if (!page || watched.has(page)) return;
    watched.add(page);
    const { useGlyphs, show, view: useView, waitEvent, play } = page;
    page.view = (next) => {
      view = next;
      return useView(next);
    };
    page.useGlyphs = (codePoints) => {
      glyphs = Array.from(codePoints, (point) => String.fromCodePoint(point));
      return useGlyphs(codePoints);
    };
    page.show = (cells, col, row, shape) => {
      shown.set(cells);
      cursor = { col, row, shape };
      show(cells, col, row, shape);
      if (typeof test.onFrame === 'function') test.onFrame();
    };
    // An event at hand comes back at once; a promise means the program waits.
    page.waitEvent = (timeoutMs) => {
      const next = waitEvent(timeoutMs);
      if (!(next instanceof Promise)) return next;
      waitsBegun += 1;
      waiting = true;
      next.then(() => { waiting = false; });
      const ready = watchers;
      watchers = [];
      ready.forEach((resolve) => resolve());
      return next;
    };
    page.play = (notes) => {
      const sound = [];
      for (let i = 0; i + 1 < notes.length; i += 2) sound.push({ hertz: notes[i], ms: notes[i + 1] });
      const at = performance.now();
      const heard = play(notes);
      test.tones.push({ at, notes: sound, heard });
      return heard;
    };
  }

  // object[name] from now on an accessor that hands each value given it to
  // given(), and the value it holds now.
  function onEachValue(object, name, given) {
    let value = object[name];
    Object.defineProperty(object, name, {
      configurable: true,
      enumerable: true,
      get: () => value,
      set(next) {
        value = next;
        given(next);
      },
    });
    given(value);
  }
  // The page sets window.Module, or adds kemiPage to the one the program
  // made, whichever of the two runs first.
  onEachValue(window, 'Module', (program) => {
    if (!program || typeof program !== 'object' || watched.has(program)) return;
    watched.add(program);
    onEachValue(program, 'kemiPage', watch);
  });
  window.kemiTest = test;
})();
