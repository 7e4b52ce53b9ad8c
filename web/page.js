// The page of kemi: the browser's side of the web console (src/web). It
// draws the program's 80 x 25 screen on the canvas, keeps the same screen as
// text for screen readers, turns keys, clicks, the wheel and taps into the
// program's input events, answers its waits, plays its sounds in Web Audio,
// and shows its end. Loaded before the program (kemi.js), whose Module it
// sets up.
'use strict';

(function () {
  const Cols = 80;
  const Rows = 25;
  const CellWidth = 8;   // the font's pixels
  const CellHeight = 16;
  const Baseline = 12;   // the font's ascent, in its pixels

  // The PC's sixteen colours, in the order of their numbers.
  const Palette = [
    '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
    '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
  ];
  const Rgb = Palette.map((colour) => [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16)));

  // The program's KeyCodes that the page itself gives.
  const Code = { Backspace: 8, WheelUp: 128, WheelDown: 129, RightButton: 132, LeftButton: 133 };
  const MouseFlag = 0x100;

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const cursorBox = $('cursor');
  const blinkCell = $('blink');
  const screenText = $('screen-text');
  const answerInput = $('answer');
  const endedPanel = $('ended');
  const quietSwitch = $('quiet');
  const contrastSwitch = $('contrast');
  const notice = $('notice');
  const tapToType = $('tap-to-type');
  const backToTurn = $('back-to-turn');

  // ---- What the page remembers -------------------------------------------
  // One entry of local storage for each thing kept, all under "kemi.":
  // "quiet" the mute switch; "contrast" the high-contrast switch; "turn" the
  // turn shown with the colour choice it was shown in, written by the
  // program after every command and at the end of every turn, forgotten at
  // its farewell ("colour": that choice, as turns kept before kept it);
  // "left" the turn an Esc left, until a new turn's speeds are entered;
  // "tab" the tab that keeps the turn.
  const Store = {
    get(name) {
      try { return window.localStorage.getItem('kemi.' + name); } catch (e) { return null; }
    },
    set(name, value) {
      try { window.localStorage.setItem('kemi.' + name, value); } catch (e) { /* private mode: not kept */ }
    },
    remove(name) {
      try { window.localStorage.removeItem('kemi.' + name); } catch (e) { /* nothing kept */ }
    },
  };

  // The turn kept as the program writes it (JSON: the listed speeds, the
  // impulse, the colour choice; src/movement/kept_turn.h).
  // The program reads it back and checks it itself; the page looks only at
  // its speeds and impulse, for the turn an Esc left.
  const Impulses = 32;
  const MaxSpeed = 32;
  let keptText = { turn: null, colour: null };

  function keep(name, text) {
    if (keptText[name] === text) return;
    keptText[name] = text;
    Store.set(name, text);
  }

  function keepTurn(text) {
    if (elsewhere) return;  // another tab keeps the turn
    const { speeds, impulse } = JSON.parse(text);
    // A turn left before its end (Esc on the chart) is kept aside, to be
    // had back from the speed entry; a new turn's speeds forget it.
    const before = keptText.turn === null ? null : readTurn(keptText.turn);
    if (impulse === 0 && before && before.speeds.length > 0 && before.impulse >= 1 && before.impulse < Impulses) {
      Store.set('left', keptText.turn);
      left = leftTurn();
    } else if (impulse >= 1 && speeds.length > 0 && left !== null) {
      Store.remove('left');
      left = null;
    }
    if (speeds.length > 0 && impulse >= 1) stayAwake(true);
    keep('turn', text);
    // The colour choice is in the turn now; an earlier entry of its own goes.
    if (keptText.colour === null) {
      keptText.colour = 'in the turn';
      Store.remove('colour');
    }
  }

  function forgetTurn() {
    if (elsewhere) return;
    keptText = { turn: null, colour: null };
    Store.remove('turn');
    Store.remove('colour');
    Store.remove('left');
    left = null;
  }

  // The turn an Esc left, or null.
  function leftTurn() {
    const text = Store.get('left');
    const turn = text === null ? null : readTurn(text);
    return turn && turn.speeds.length > 0 && turn.impulse >= 1 ? { text, turn } : null;
  }
  let left = leftTurn();  // as last read

  // The speeds and impulse of a kept turn's text, or null when it does not
  // read as one (broken JSON, wrong sizes, numbers out of range).
  function readTurn(text) {
    let turn;
    try { turn = JSON.parse(text); } catch (e) { return null; }
    if (turn === null || typeof turn !== 'object') return null;
    const within = (n, low, high) => Number.isInteger(n) && n >= low && n <= high;
    const { speeds, impulse } = turn;
    if (!within(impulse, 0, Impulses)) return null;
    if (!Array.isArray(speeds) || speeds.length > MaxSpeed || !speeds.every((s) => within(s, 1, MaxSpeed))) return null;
    return { speeds, impulse };
  }
  let elsewhere = false;  // another tab has taken the turn

  // The text kept, or null.
  function keptTurn() { return Store.get('turn'); }

  // The program could not read the kept turn: it starts afresh.
  function keptTurnUnreadable() {
    forgetTurn();
    notice.textContent = 'The turn kept from before could not be read; kemi starts afresh.';
  }

  // The colour choice kept beside a turn kept before the turn held it: 1
  // colour, 0 monochrome, -1 nothing kept.
  function keptColour() {
    const colour = Store.get('colour');
    return colour === 'colour' ? 1 : colour === 'mono' ? 0 : -1;
  }

  // ---- The page's options ------------------------------------------------
  // ?seed=N repeatable rolls; ?quiet no sounds; ?mono the monitor question,
  // as kemi without C asks it; ?new start afresh, forgetting what is kept of
  // a turn; ?contrast the high-contrast colours.
  const MaxSeed = (1n << 64n) - 1n;
  function readOptions(search) {
    const query = new URLSearchParams(search);
    const options = { seed: null, quiet: query.has('quiet'), mono: query.has('mono'), fresh: query.has('new'),
      contrast: query.has('contrast') };
    if (query.has('seed')) {
      const text = query.get('seed');
      const seed = /^[0-9]{1,20}$/.test(text) ? BigInt(text) : -1n;
      if (seed >= 0n && seed <= MaxSeed) {
        options.seed = { low: Number(seed & 0xffffffffn), high: Number(seed >> 32n) };
      } else {
        options.problem = '?seed= needs a whole number from 0 to ' + MaxSeed + '; the rolls are not repeatable.';
      }
    }
    return options;
  }
  const options = readOptions(window.location.search);
  if (options.problem) notice.textContent = options.problem;
  // ?new is done once it is read: a later reload goes on with the new turn.
  if (options.fresh) {
    forgetTurn();
    const query = new URLSearchParams(window.location.search);
    query.delete('new');
    const search = query.toString();
    try {
      window.history.replaceState(null, '', window.location.pathname + (search ? '?' + search : '') + window.location.hash);
    } catch (e) { /* the address stays as it is */ }
  }

  // ---- The screen --------------------------------------------------------
  let glyphs = null;                       // code page 437 byte -> character
  const shown = new Uint8Array(Cols * Rows * 2);
  let painted = null;                      // the cells on the canvas, or null: paint all
  let scale = 1;                           // canvas pixels per font pixel
  let cursor = { col: 1, row: 1, shape: 0 };

  function useGlyphs(codePoints) {
    glyphs = Array.from(codePoints, (point) => String.fromCodePoint(point));
  }

  // What is in sight: the visual viewport (the part of the page the
  // tablet's keyboard leaves, unless the page is zoomed), and whether the
  // keyboard is up: the answer field focused (the only field it types
  // into) and the height in sight well under the tallest seen at this width
  // (a browser may shrink the page for the keyboard, or only the visual
  // viewport; a window made lower is no keyboard).
  const KeyboardShare = 0.8;
  const tallest = new Map();
  function inSight() {
    const view = window.visualViewport;
    const height = view ? view.height : window.innerHeight;
    const zoomed = view ? view.scale > 1.01 : false;
    const width = Math.round(window.innerWidth);
    if (!zoomed) tallest.set(width, Math.max(tallest.get(width) || 0, window.innerHeight, height));
    const keyboardUp = !zoomed && document.activeElement === answerInput && height < KeyboardShare * tallest.get(width);
    return { top: view ? view.offsetTop : 0, height, zoomed, keyboardUp };
  }
  let keyboardUp = false;

  // The largest whole number of canvas pixels per font pixel that fills
  // all but a tenth of the room; a fractional size where no whole one comes
  // that close. While an answer is typed on the tablet's keyboard, the rows
  // down to the answer row fill what the keyboard leaves in sight, the
  // answer row at its foot.
  function layout() {
    const sight = inSight();
    if (sight.zoomed) return;  // a pinch zoom: the page stays as it was laid out
    keyboardUp = sight.keyboardUp;
    document.body.classList.toggle('keyboard-up', keyboardUp);
    const stage = $('stage');
    stage.style.top = keyboardUp ? sight.top + 'px' : '';
    stage.style.height = keyboardUp ? sight.height + 'px' : '';
    const room = $('frame').getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const rowsNeeded = keyboardUp && answerOpen ? Math.min(Rows, Math.max(1, cursor.row)) : Rows;
    const fit = Math.min((room.width * ratio) / (Cols * CellWidth),
      (room.height * ratio) / (rowsNeeded * CellHeight));
    if (!(fit > 0)) return;
    const whole = Math.floor(fit);
    const wholeFills = !keyboardUp && whole >= 1 && whole / fit >= 0.9;
    const shownScale = wholeFills ? whole : fit;
    const newScale = wholeFills ? whole : Math.max(1, Math.ceil(fit));
    const height = (Rows * CellHeight * shownScale) / ratio;
    canvas.style.width = (Cols * CellWidth * shownScale) / ratio + 'px';
    canvas.style.height = height + 'px';
    // The answer row at the foot of the room when the whole screen does not fit.
    const pinned = height > room.height + 0.5;
    $('frame').style.alignItems = pinned ? 'flex-start' : '';
    $('screen-box').style.marginTop = pinned ? room.height - (rowsNeeded * height) / Rows + 'px' : '';
    canvas.style.imageRendering = wholeFills ? 'pixelated' : 'auto';
    showOffers();
    if (newScale !== scale || canvas.width !== Cols * CellWidth * newScale) {
      scale = newScale;
      canvas.width = Cols * CellWidth * scale;
      canvas.height = Rows * CellHeight * scale;
      painted = null;
    }
    stopBlink();
    paint();
    placeCursor();
  }

  // One cell at (x, y) of a canvas, in its pixels.
  function drawCell(on, x, y, ch, attr) {
    const w = CellWidth * scale;
    const h = CellHeight * scale;
    on.fillStyle = Palette[attr >> 4];
    on.fillRect(x, y, w, h);
    const glyph = glyphs[ch];
    if (glyph !== ' ' && glyph !== '\u00a0' && (attr & 15) !== attr >> 4) {
      on.fillStyle = Palette[attr & 15];
      on.fillText(glyph, x, y + Baseline * scale);
    }
  }

  function useFont(on) {
    on.font = CellHeight * scale + 'px "kemi-vga", monospace';
    on.textBaseline = 'alphabetic';
  }

  // Draws the cells that differ from what the canvas holds.
  function paint() {
    if (!glyphs) return;
    useFont(context);
    for (let i = 0; i < Cols * Rows; ++i) {
      const ch = shown[2 * i];
      const attr = shown[2 * i + 1];
      if (painted && painted[2 * i] === ch && painted[2 * i + 1] === attr) continue;
      drawCell(context, (i % Cols) * CellWidth * scale, Math.floor(i / Cols) * CellHeight * scale, ch, attr);
    }
    if (!painted) painted = new Uint8Array(shown.length);
    painted.set(shown);
  }

  // The answer cursor's blink. The program turns its glyph every phaseMs;
  // the page makes the cell's two glyphs into a small animated image over
  // the screen, which the browser turns by itself, with no script and no
  // frame of the page. Nothing is drawn again while it blinks: the next
  // screen the program shows ends it.
  let blinking = '';  // the cell that blinks, as "col row", or ''
  let blinkUrl = null;
  const cellCanvas = document.createElement('canvas');

  function blink(col, row, ch, attr, phaseMs) {
    if (!glyphs || ended) return;
    const at = col + ' ' + row;
    if (at === blinking) return;
    stopBlink();
    blinking = at;
    // The new glyph first, then the one the canvas holds, in the same colours.
    const i = (row - 1) * Cols + (col - 1);
    const w = CellWidth * scale;
    const h = CellHeight * scale;
    cellCanvas.width = w;
    cellCanvas.height = h;
    const on = cellCanvas.getContext('2d', { willReadFrequently: true });
    useFont(on);
    const frames = [ch, painted ? painted[2 * i] : ch].map((glyph) => {
      drawCell(on, 0, 0, glyph, attr);
      return on.getImageData(0, 0, w, h).data;
    });
    const image = twoColourGif(frames, w, h, Rgb[attr >> 4], Rgb[attr & 15], phaseMs);
    blinkUrl = URL.createObjectURL(new Blob([image], { type: 'image/gif' }));
    blinkCell.src = blinkUrl;
    const cssW = canvas.clientWidth / Cols;
    const cssH = canvas.clientHeight / Rows;
    Object.assign(blinkCell.style, { left: (col - 1) * cssW + 'px', top: (row - 1) * cssH + 'px',
      width: cssW + 'px', height: cssH + 'px', imageRendering: canvas.style.imageRendering });
    blinkCell.hidden = false;
  }

  function stopBlink() {
    if (blinking === '') return;
    blinking = '';
    blinkCell.hidden = true;
    blinkCell.removeAttribute('src');
    URL.revokeObjectURL(blinkUrl);
    blinkUrl = null;
  }

  // A GIF that shows its frames (RGBA pixels) in turn for ever, each for
  // ms. Each pixel is the background or the glyph's colour, whichever it is
  // nearer; the pixels go uncompressed (a clear code before every two keeps
  // each code three bits long).
  function twoColourGif(frames, width, height, back, fore, ms) {
    const bytes = [];
    const word = (n) => bytes.push(n & 255, n >> 8);
    const text = (t) => bytes.push(...Array.from(t, (c) => c.charCodeAt(0)));
    text('GIF89a');
    word(width);
    word(height);
    bytes.push(0x80, 0, 0, ...back, ...fore);  // a table of the two colours
    bytes.push(0x21, 0xff, 11);
    text('NETSCAPE2.0');
    bytes.push(3, 1, 0, 0, 0);  // loops for ever
    const near = (data, p, rgb) => Math.abs(data[p] - rgb[0]) + Math.abs(data[p + 1] - rgb[1]) + Math.abs(data[p + 2] - rgb[2]);
    for (const data of frames) {
      bytes.push(0x21, 0xf9, 4, 0);
      word(Math.max(2, Math.round(ms / 10)));  // in hundredths of a second
      bytes.push(0, 0, 0x2c);
      word(0);
      word(0);
      word(width);
      word(height);
      bytes.push(0);
      const codes = [];
      let bits = 0;
      let count = 0;
      const put = (code) => {
        bits |= code << count;
        count += 3;
        for (; count >= 8; count -= 8, bits >>= 8) codes.push(bits & 255);
      };
      for (let p = 0; p < data.length; p += 4) {
        if (p % 8 === 0) put(4);
        put(near(data, p, fore) < near(data, p, back) ? 1 : 0);
      }
      put(5);
      if (count > 0) codes.push(bits & 255);
      bytes.push(2);  // the codes' starting size
      for (let at = 0; at < codes.length; at += 255) {
        const block = codes.slice(at, at + 255);
        bytes.push(block.length, ...block);
      }
      bytes.push(0);
    }
    bytes.push(0x3b);
    return new Uint8Array(bytes);
  }

  // The cursor's box over the canvas, blinking by the style sheet; its
  // style is set only when it changes.
  let cursorPlace = '';
  function placeCursor() {
    const w = canvas.clientWidth / Cols;
    const h = canvas.clientHeight / Rows;
    // The cursor is the cell's two lowest lines.
    const top = 14;
    const i = (cursor.row - 1) * Cols + (cursor.col - 1);
    const place = cursor.shape === 0 || ended ? '' : [
      (cursor.col - 1) * w, (cursor.row - 1) * h + (top * h) / CellHeight, w,
      ((CellHeight - top) * h) / CellHeight, Palette[shown[2 * i + 1] & 15]].join(' ');
    if (place === cursorPlace) return;
    cursorPlace = place;
    cursorBox.hidden = place === '';
    if (place === '') return;
    const [left, y, width, height, colour] = place.split(' ');
    Object.assign(cursorBox.style, { left: left + 'px', top: y + 'px', width: width + 'px', height: height + 'px',
      background: colour });
  }

  // The screen as text for screen readers: one text node for each row,
  // its words without the frames, rules and shading and without the answer
  // cursor's glyph, changed only when they change (a screen reader hears
  // the rows that changed in what they say).
  const AnswerCursorGlyphs = [8, 10];
  const Drawing = /[\u2500-\u257f\u2580-\u2587\u2589-\u259f]/g;  // all but the full block, a mark
  const rowTexts = Array.from({ length: Rows }, (_, row) =>
    screenText.appendChild(document.createTextNode(row < Rows - 1 ? '\n' : '')));
  function rowText(row) {
    let line = '';
    for (let col = 0; col < Cols; ++col) {
      const ch = shown[2 * (row * Cols + col)];
      line += AnswerCursorGlyphs.includes(ch) ? ' ' : glyphs[ch];
    }
    return line.replace(Drawing, ' ').replace(/\s+$/, '');
  }
  function showText() {
    for (let row = 0; row < Rows; ++row) {
      const line = rowText(row) + (row < Rows - 1 ? '\n' : '');
      if (rowTexts[row].data !== line) rowTexts[row].data = line;
    }
  }

  // For tests: the screen's 25 rows as they show, 80 characters each.
  window.kemiScreenLines = function () {
    const lines = [];
    for (let row = 0; row < Rows; ++row) {
      let line = '';
      for (let col = 0; col < Cols; ++col) line += glyphs ? glyphs[shown[2 * (row * Cols + col)]] : ' ';
      lines.push(line);
    }
    return lines;
  };

  function show(cells, col, row, shape) {
    stopBlink();
    shown.set(cells);
    const rowMoved = cursor.row !== row;
    cursor = { col, row, shape };
    if (rowMoved && keyboardUp && answerOpen) layout();
    paint();
    placeCursor();
    showText();
    showOffers();
    if (typeof window.kemiOnFrame === 'function') window.kemiOnFrame();
  }

  // The 2000 cells as the program shows them, row by row: the character and
  // the colour numbers (0..15) of its fore- and background.
  window.kemiCells = function () {
    const cells = [];
    for (let i = 0; i < Cols * Rows; ++i) {
      const attr = shown[2 * i + 1];
      cells.push({ ch: glyphs ? glyphs[shown[2 * i]] : ' ', fg: attr & 15, bg: attr >> 4 });
    }
    return cells;
  };

  // The cursor as the program shows it: column and row from 1, and its shape
  // (0 hidden, 1 normal).
  window.kemiCursor = () => ({ ...cursor });

  // ---- Input -------------------------------------------------------------
  // Events wait here until the program takes them; a program that waits for
  // one waits on a promise that the next event resolves, so nothing runs
  // while nothing happens.
  const queue = [];
  let wake = null;
  let waiting = false;
  let idleWatchers = [];
  let ended = false;
  let restart = null;
  let answerOpen = false;
  let lastPointerWasTouch = false;

  function push(code, mouse) {
    if (ended || elsewhere) return;
    queue.push(mouse ? code | MouseFlag : code);
    if (wake) wake();
  }

  function takeEvent() {
    return queue.length > 0 ? queue.shift() : -1;
  }

  function waitEvent(timeoutMs) {
    if (queue.length > 0) return Promise.resolve(queue.shift());
    return new Promise((resolve) => {
      let timer = 0;
      wake = () => {
        clearTimeout(timer);
        wake = null;
        waiting = false;
        resolve(takeEvent());
      };
      if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
      waiting = true;
      const watchers = idleWatchers;
      idleWatchers = [];
      watchers.forEach((watcher) => watcher());
    });
  }

  // For tests: resolves once the program waits for input with none left.
  window.kemiWhenWaiting = function () {
    if (waiting && queue.length === 0) return Promise.resolve();
    return new Promise((resolve) => idleWatchers.push(resolve));
  };

  // A timer lands late by up to 4 ms once timers nest; the last stretch of a
  // wait goes by in message-channel turns, which are not held back.
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => turns.shift()();
  function nextTurn(then) {
    turns.push(then);
    channel.port2.postMessage(0);
  }

  function sleep(ms) {
    const until = performance.now() + ms;
    return new Promise((resolve) => {
      const step = () => {
        const left = until - performance.now();
        if (left <= 0) resolve();
        else if (left > 5) setTimeout(step, left - 4);
        else nextTurn(step);
      };
      step();
    });
  }

  // A key's value and modifiers as the program's KeyCode (-1: none).
  const encoder = new TextEncoder();
  function keyCode(key, event) {
    const program = window.Module;
    if (!program.calledRun) return -1;
    const at = program._kemi_key_value();
    const { written } = encoder.encodeInto(key, program.HEAPU8.subarray(at, at + 63));
    program.HEAPU8[at + written] = 0;
    const modifiers = event
      ? (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0)
      : 0;
    return program._kemi_key(modifiers);
  }

  window.addEventListener('keydown', (event) => {
    startSound();
    if (ended) return;
    if (event.isComposing || event.keyCode === 229) return;  // the input event brings it
    if (event.target === quietSwitch && event.key === ' ') return;
    // In the answer field, characters come as its input events.
    if (event.target === answerInput && [...event.key].length === 1) return;
    const code = keyCode(event.key, event);
    if (code < 0) return;  // the browser's own key
    event.preventDefault();
    push(code, false);
  });

  function cellAt(event) {
    const box = canvas.getBoundingClientRect();
    const col = Math.floor(((event.clientX - box.left) / box.width) * Cols) + 1;
    const row = Math.floor(((event.clientY - box.top) / box.height) * Rows) + 1;
    return { col: Math.min(Math.max(col, 1), Cols), row: Math.min(Math.max(row, 1), Rows) };
  }

  // Whether the person uses a finger (or a pen): their answers are typed on
  // the tablet's own keyboard.
  window.addEventListener('pointerdown', (event) => {
    lastPointerWasTouch = event.pointerType !== 'mouse';
  }, { capture: true });

  // A mouse gives its buttons as the terminal does, at the press, but for
  // a left click on an entry of the main screen's legend, which runs that
  // entry's command as a tap does. No press on the screen moves the focus
  // (it would take it from the answer field).
  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (event.pointerType !== 'mouse') return;
    startSound();
    if (event.button === 0) {
      const { col, row } = cellAt(event);
      const code = window.Module.calledRun ? window.Module._kemi_legend_key(col, row) : -1;
      if (code >= 0) push(code, false);
      else push(Code.LeftButton, true);
    } else if (event.button === 2) {
      push(Code.RightButton, true);
    }
  });

  // The keys whose commands ask a question at once: Dice, Internals,
  // Weapons, Ins and Del (add and remove speeds), and Esc on the main
  // screen (the speed entry of a new turn). A tap or an on-screen key that
  // gives one of them focuses the answer field inside its own handler: a
  // tablet raises its keyboard only for a focus made there. When no question
  // comes after all, the field lets the focus go again.
  const AskingKeys = new Set([68, 73, 87, 210, 211]);
  const EscKey = 27;
  function mainScreenShown() {
    return window.kemiScreenLines()[1].includes('Ins = Add speeds');
  }
  function asks(code) {
    return AskingKeys.has(code) || (code === EscKey && mainScreenShown());
  }
  function pushAsking(code) {
    openKeyboard();
    push(code, false);
    // Once the program waits again (the key taken), the question is there or not.
    window.kemiWhenWaiting().then(() => {
      if (!answerOpen && document.activeElement === answerInput) answerInput.blur();
    });
  }

  // A finger or a pen taps: the legend's commands on the main screen, the
  // Space bar on other screens; where an answer is asked, the tablet's own
  // keyboard comes up.
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'mouse') return;
    event.preventDefault();
    startSound();
    if (answerOpen) {
      openKeyboard();
      return;
    }
    if (!window.Module.calledRun) return;
    const { col, row } = cellAt(event);
    const code = window.Module._kemi_tap(col, row);
    if (code < 0) return;
    if (asks(code)) pushAsking(code);
    else push(code, false);
  });

  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // One notch of the wheel (100 pixels, or 3 lines; as far on a touchpad)
  // is one mouse move.
  const WheelStep = 100;
  let wheelTravel = 0;
  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    const perUnit = [1, 34, WheelStep][event.deltaMode] || 1;
    const pixels = event.deltaY * perUnit;
    if (Math.sign(pixels) !== Math.sign(wheelTravel)) wheelTravel = 0;
    wheelTravel += pixels;
    while (Math.abs(wheelTravel) >= WheelStep) {
      push(wheelTravel < 0 ? Code.WheelUp : Code.WheelDown, true);
      wheelTravel -= Math.sign(wheelTravel) * WheelStep;
    }
  }, { passive: false });

  // The row of keys a tablet lacks. They never take the focus, so that the
  // tablet's keyboard stays up while they are used.
  for (const button of document.querySelectorAll('#keys button')) {
    button.tabIndex = -1;
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      startSound();
      if (button.id === 'keyboard') {
        if (document.activeElement === answerInput) answerInput.blur();
        else openKeyboard();
        return;
      }
      const code = keyCode(button.dataset.key, null);
      if (code < 0) return;
      if (lastPointerWasTouch && asks(code)) pushAsking(code);
      else push(code, false);
    });
  }

  // The tablet's own keyboard types into a hidden field; what changes in it
  // becomes keys (soft keyboards send no key codes). The field keeps a few
  // characters before the caret, so that Backspace always has one to take.
  const Pad = '____';
  let answerValue = Pad;
  function resetAnswer() {
    answerInput.value = Pad;
    answerValue = Pad;
    answerInput.setSelectionRange(Pad.length, Pad.length);
  }
  answerInput.addEventListener('input', (event) => {
    const now = answerInput.value;
    let same = 0;
    while (same < now.length && same < answerValue.length && now[same] === answerValue[same]) ++same;
    for (let i = same; i < answerValue.length; ++i) push(Code.Backspace, false);
    for (const ch of now.slice(same)) {
      const code = keyCode(ch, null);
      if (code >= 0) push(code, false);
    }
    answerValue = now;
    if (!event.isComposing) resetAnswer();
  });
  answerInput.addEventListener('compositionend', resetAnswer);
  answerInput.addEventListener('focus', layout);
  answerInput.addEventListener('blur', layout);

  // Focuses the answer field; a field that has the focus already lets it
  // go first, or a second focus would not raise a keyboard that went down.
  function openKeyboard() {
    if (document.activeElement === answerInput) answerInput.blur();
    resetAnswer();
    answerInput.focus({ preventScroll: true });
  }

  function answerWanted(wanted) {
    answerOpen = wanted;
    if (wanted && lastPointerWasTouch && document.activeElement !== answerInput) {
      resetAnswer();
      answerInput.focus({ preventScroll: true });
    }
    if (!wanted && document.activeElement === answerInput) answerInput.blur();
    layout();
  }

  // ---- Tap targets over the screen --------------------------------------
  // "Tap to type" while an answer is wanted on a touch screen and no
  // keyboard is up; "Back to the turn on impulse N" on the speed entry
  // after an Esc left a turn.
  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
  function showOffers() {
    const touch = lastPointerWasTouch || (coarse !== null && coarse.matches);
    tapToType.hidden = !(answerOpen && touch && !keyboardUp && !ended && !elsewhere);
    const speedEntry = left !== null && answerOpen && !ended && !elsewhere && glyphs !== null &&
      window.kemiScreenLines().some((line) => line.includes('Enter new speeds, separated by spaces.'));
    backToTurn.hidden = !(left && speedEntry);
    if (left) backToTurn.textContent = 'Back to the turn on impulse ' + left.turn.impulse;
  }

  tapToType.addEventListener('pointerdown', (event) => event.preventDefault());
  tapToType.addEventListener('click', () => {
    startSound();
    openKeyboard();
  });

  // The turn left comes back as the kept turn: the page opens again on it.
  backToTurn.addEventListener('pointerdown', (event) => event.preventDefault());
  backToTurn.addEventListener('click', () => {
    left = leftTurn();
    if (!left || elsewhere) return;
    Store.set('turn', left.text);
    Store.remove('left');
    window.location.reload();
  });

  // ---- Two tabs ----------------------------------------------------------
  // The tab opened last keeps the turn: it says so in local storage, and a
  // tab that hears another say it stops keeping, takes no more input and
  // says plainly where the turn is; "Go on here" opens it again here, on the
  // turn as the other tab left it.
  const tabId = Math.random().toString(36).slice(2) + Date.now().toString(36);
  Store.set('tab', tabId);
  window.addEventListener('storage', (event) => {
    if (event.key !== 'kemi.tab' || event.newValue === tabId || event.newValue === null || ended) return;
    elsewhere = true;
    queue.length = 0;
    stayAwake(false);
    if (document.activeElement === answerInput) answerInput.blur();
    $('elsewhere').hidden = false;
    showOffers();
  });
  $('here').addEventListener('click', () => window.location.reload());

  // ---- Awake and full ----------------------------------------------------
  // The screen stays on while a turn is on (from the first speeds entered to
  // the program's end), and lets go while the page is hidden; a browser
  // without the Screen Wake Lock simply lets it sleep.
  let awake = false;
  let wakeLock = null;
  let asking = false;
  function takeWakeLock() {
    if (!awake || wakeLock || asking || document.hidden || !navigator.wakeLock) return;
    asking = true;
    navigator.wakeLock.request('screen').then((lock) => {
      asking = false;
      wakeLock = lock;
      lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
      if (!awake || document.hidden) dropWakeLock();
    }, () => { asking = false; });
  }
  function dropWakeLock() {
    const lock = wakeLock;
    wakeLock = null;
    if (lock) lock.release().catch(() => { /* already let go */ });
  }
  function stayAwake(on) {
    awake = on && !elsewhere;
    if (awake) takeWakeLock();
    else dropWakeLock();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) dropWakeLock();
    else takeWakeLock();
  });

  // Full screen in a tab, held sideways where the browser allows it.
  const fullScreenButton = $('full-screen');
  const root = document.documentElement;
  const enterFull = root.requestFullscreen || root.webkitRequestFullscreen;
  const fullNow = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  const installed = window.matchMedia && window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  fullScreenButton.hidden = !enterFull || installed || document.fullscreenEnabled === false;
  fullScreenButton.tabIndex = -1;
  fullScreenButton.addEventListener('pointerdown', (event) => event.preventDefault());
  fullScreenButton.addEventListener('click', () => {
    startSound();
    if (fullNow()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document).catch?.(() => { /* stays */ });
      return;
    }
    Promise.resolve(enterFull.call(root, { navigationUI: 'hide' })).then(() => {
      const orientation = window.screen.orientation;
      if (orientation && orientation.lock) orientation.lock('landscape').catch(() => { /* not allowed here */ });
    }).catch(() => { /* the browser said no */ });
  });
  const fullChanged = () => { fullScreenButton.textContent = fullNow() ? 'Leave full screen' : 'Full screen'; };
  document.addEventListener('fullscreenchange', fullChanged);
  document.addEventListener('webkitfullscreenchange', fullChanged);

  // ---- Sound -------------------------------------------------------------
  // A sound is scheduled whole on the audio clock: one square wave whose
  // pitch and loudness change at each note's start. A new sound cuts what is
  // left of the one before. Browsers start audio only on a person's tap or
  // key, so the first one starts it; between sounds the audio is suspended,
  // so that no audio thread runs while kemi is silent.
  const Volume = 0.06;
  let audio = null;
  let audioAllowed = false;
  let playing = null;
  let quiet = options.quiet || Store.get('quiet') === '1';
  quietSwitch.checked = quiet;

  function startSound() {
    if (quiet || audioAllowed) return;
    const Audio = window.AudioContext || window.webkitAudioContext;
    if (!Audio) return;
    if (!audio) {
      try { audio = new Audio(); } catch (e) { return; }
    }
    audio.resume().then(() => {
      audioAllowed = true;
      if (!playing) audio.suspend();
    }).catch(() => { /* stays silent */ });
  }

  function silence() {
    if (!playing) return;
    try { playing.stop(); } catch (e) { /* already over */ }
    playing = null;
  }

  function play(notes) {
    const sound = [];
    for (let i = 0; i + 1 < notes.length; i += 2) sound.push({ hertz: notes[i], ms: notes[i + 1] });
    const heard = !quiet && audioAllowed;
    // For tests: every sound the program hands over, where a test asks for them.
    if (Array.isArray(window.kemiTones)) window.kemiTones.push({ at: performance.now(), notes: sound, heard });
    if (!heard) return;
    silence();
    if (audio.state === 'suspended') audio.resume().catch(() => { /* stays silent */ });
    const wave = audio.createOscillator();
    const level = audio.createGain();
    wave.type = 'square';
    level.gain.value = 0;
    wave.connect(level).connect(audio.destination);
    const start = audio.currentTime;
    let at = start;
    for (const note of sound) {
      if (note.ms <= 0) continue;
      if (note.hertz > 0) wave.frequency.setValueAtTime(note.hertz, at);
      level.gain.setValueAtTime(note.hertz > 0 ? Volume : 0, at);
      at += note.ms / 1000;
    }
    level.gain.setValueAtTime(0, at);
    wave.start(start);
    wave.stop(at);
    wave.onended = () => {
      wave.disconnect();
      level.disconnect();
      if (playing === wave) playing = null;
      if (!playing) audio.suspend().catch(() => { /* already closed */ });
    };
    playing = wave;
  }

  // High contrast: the program's colours through the core's colour map,
  // under which every text reads at 4.5:1 at least.
  let highContrast = options.contrast || Store.get('contrast') === '1';
  contrastSwitch.checked = highContrast;
  function useContrast() {
    document.body.classList.toggle('contrast', highContrast);
    if (window.Module.calledRun || runtimeReady) window.Module._kemi_contrast(highContrast ? 1 : 0);
  }
  contrastSwitch.addEventListener('change', () => {
    highContrast = contrastSwitch.checked;
    Store.set('contrast', highContrast ? '1' : '0');
    useContrast();
    contrastSwitch.blur();
  });
  let runtimeReady = false;
  document.body.classList.toggle('contrast', highContrast);

  quietSwitch.addEventListener('change', () => {
    quiet = quietSwitch.checked;
    Store.set('quiet', quiet ? '1' : '0');
    if (quiet) silence();
    else startSound();
    quietSwitch.blur();
  });

  // ---- The end -----------------------------------------------------------
  function waitAfterEnd(status, message) {
    ended = true;
    stopBlink();
    queue.length = 0;
    stayAwake(false);
    answerWanted(false);
    placeCursor();
    $('ended-text').textContent =
      status === 0 ? 'kemi has ended.' : 'kemi stopped (status ' + status + '): ' + message;
    endedPanel.hidden = false;
    $('again').focus({ preventScroll: true });
    return new Promise((resolve) => {
      restart = () => {
        restart = null;
        // Started again here, this tab keeps the turn.
        Store.set('tab', tabId);
        ended = false;
        endedPanel.hidden = true;
        showOffers();
        resolve();
      };
    });
  }

  $('again').addEventListener('click', () => {
    if (restart) restart();
    else window.location.reload();
  });

  // A stop of the WebAssembly itself: the page says so and offers a reload.
  function aborted(what) {
    ended = true;
    stopBlink();
    restart = null;
    placeCursor();
    $('ended-text').textContent = 'kemi stopped: ' + what;
    $('again').textContent = 'Reload';
    endedPanel.hidden = false;
  }

  // ---- The program -------------------------------------------------------
  const fontReady = document.fonts
    ? document.fonts.load(CellHeight + 'px "kemi-vga"').catch(() => null)
    : Promise.resolve();

  window.Module = {
    kemiPage: {
      options, useGlyphs, show, blink, takeEvent, waitEvent, sleep, play, answerWanted, waitAfterEnd,
      keptTurn, keptTurnUnreadable, keptColour, keepTurn, forgetTurn,
    },
    // The program starts once the font is there: the first screen is drawn in it.
    preRun: [() => {
      window.Module.addRunDependency('font');
      fontReady.then(() => window.Module.removeRunDependency('font'));
    }],
    onRuntimeInitialized: () => {
      runtimeReady = true;
      if (highContrast) useContrast();
    },
    onAbort: (what) => aborted(String(what)),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  if (window.kemiSingleFile) {
    const bytes = window.atob(window.kemiSingleFile.wasm);
    const wasm = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; ++i) wasm[i] = bytes.charCodeAt(i);
    window.Module.wasmBinary = wasm;
  }

  new ResizeObserver(layout).observe($('frame'));
  window.addEventListener('resize', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);

  // Offline once opened: served from localhost or https, a service worker
  // keeps every file of the site (browsers allow none on plain http).
  if ('serviceWorker' in navigator && window.isSecureContext && !window.kemiSingleFile &&
      window.location.protocol !== 'file:') {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn('kemi: no offline copy:', error));
    });
  }
})();
