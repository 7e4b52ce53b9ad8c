// The Odds panel: a volley's exact odds over a span of ranges, beside the
// 80 x 25 screen (over it on a narrow screen). The player types the weapons
// (the fire order without its range) and the span; the program's own odds
// engine works out every range and the chart is drawn as the player types:
// a small order at once on the page (the page's own program), any other
// in a worker (odds_worker.js), off the page's thread, the newest request
// winning. A tap on the chart shows that range's figures. Keys typed here
// stay here: the screen behind does not see them. The page loads this
// module after its first screen.
import { smallOrderOdds } from './odds_engine.js';

// The most shots worked out on the page's thread: an order of 100 shots
// takes about 2 ms over any span (a tablet four times slower, 8 ms), less
// than the frame that a worker's answer comes after; the work grows with
// the square of the shots.
const MostShotsHere = 100;

// The panel's style sheet, loaded with the panel (kemi.html holds it).
const styled = document.querySelector('style[data-odds]') ? Promise.resolve() : new Promise((resolve) => {
  const link = document.createElement('link');
  link.rel = 'stylesheet';
  link.href = 'odds.css';
  link.onload = resolve;
  link.onerror = resolve;
  document.head.append(link);
});

// ---- The worker -------------------------------------------------------------

let worker = null;
let lastId = 0;
let sent = null;     // the request the worker works on: { id, resolve }
const queued = [];   // requests not yet sent, in order: { message, resolve, panel }

// The worker, started when first asked: from the site, or in kemi.html from
// its own script and the program's (a page opened from a disk can start no
// worker from a file), handed the program's WebAssembly.
function oddsWorker() {
  if (worker) return worker;
  const inPage = document.getElementById('kemi-odds-worker');
  if (inPage) {
    const script = ['const kemiProgramFollows = true;\n', inPage.textContent, '\n',
      document.getElementById('kemi-program').textContent];
    worker = new Worker(URL.createObjectURL(new Blob(script, { type: 'text/javascript' })));
    worker.postMessage({ program: window.Module.wasmBinary });
  } else {
    worker = new Worker('odds_worker.js');
    worker.postMessage({ program: 'kemi.wasm' });
  }
  worker.onmessage = ({ data }) => {
    if (!sent || data.id !== sent.id) return;
    const { resolve } = sent;
    sent = null;
    resolve(data);
    sendNext();
  };
  // A worker that cannot run answers every request with why.
  worker.onerror = (event) => {
    event.preventDefault();
    const problem = event.message || 'the odds cannot be worked out in this browser';
    for (const request of [sent, ...queued.splice(0)]) if (request) request.resolve({ problem });
    sent = null;
  };
  return worker;
}

function sendNext() {
  if (sent || queued.length === 0) return;
  const { message, resolve } = queued.shift();
  sent = { id: ++lastId, resolve };
  oddsWorker().postMessage({ id: sent.id, ...message });
}

// The answer to a request worked out by the page's program, when it runs
// and the order is small; null for the worker to work it out.
function answerHere(message) {
  const program = window.Module;
  if (!program || !program.calledRun) return null;
  try {
    const odds = smallOrderOdds(program, message, MostShotsHere);
    return odds === null ? null : { odds };
  } catch (error) {
    return { problem: String(error) };
  }
}

// The answer ({ odds } or { problem }) to a request: at once from the
// page's program when the order is small, else from the worker; a request
// of the panel's still waiting when the panel asks again is dropped (null).
function ask(message, panel) {
  return new Promise((resolve) => {
    if (panel) {
      for (let i = queued.length - 1; i >= 0; --i) {
        if (queued[i].panel) queued.splice(i, 1)[0].resolve(null);
      }
    }
    const here = answerHere(message);
    if (here) {
      resolve(here);
      return;
    }
    queued.push({ message, resolve, panel });
    sendNext();
  });
}

// The program's answer for the weapons and the span's ends as typed ('' for
// the default end), with the charts in force (a chart file's text or bytes,
// none for the built-in charts): a promise of it.
export function askOdds(weapons, fromText, toText, charts = '') {
  return ask({ weapons, from: fromText, to: toText, charts }, false).then((answer) => {
    if (answer.problem !== undefined) throw new Error(answer.problem);
    return answer.odds;
  });
}

// ---- The panel ----------------------------------------------------------------

const percent = (chance) => {
  const p = 100 * chance;
  if (chance > 0 && p < 0.005) return '<0.01%';
  if (chance < 1 && p >= 99.995) return '>99.99%';
  return p.toFixed(2) + '%';
};

let panel = null;
let fields = null;    // the weapons and the span's ends
let odds = null;      // the last answer of the program
let chosen = null;    // the range whose figures are shown
let chartsOf = () => '';  // the charts in force: a chart file's text or bytes, none for the built-in charts
let asked = 0;        // the panel's requests so far: the last one's answer is drawn

// The panel, opened and closed by the key openKey (a click of it from the
// keyboard opens it focused), working with the charts
// charts() gives (a chart file's text or bytes; none for the built-in
// charts); { open }.
export function startOddsPanel(openKey, charts = () => '') {
  chartsOf = charts;
  panel = document.createElement('section');
  panel.id = 'odds';
  panel.hidden = true;
  panel.setAttribute('aria-label', 'Odds');
  panel.innerHTML = `
    <header>
      <h2>Odds</h2>
      <button type="button" id="odds-close" aria-label="Close the odds">&#10005;</button>
    </header>
    <label class="odds-order">Weapons fired
      <input id="odds-order" type="text" autocomplete="off" autocorrect="off" autocapitalize="characters"
             spellcheck="false" enterkeyhint="done" placeholder="2P1 P2 4 DI">
    </label>
    <div class="odds-span">
      <label>Ranges from <input id="odds-from" type="number" inputmode="numeric" min="0" max="100" value="0"></label>
      <label>to <input id="odds-to" type="number" inputmode="numeric" min="0" max="100" value="30"></label>
    </div>
    <p id="odds-problems" role="status"></p>
    <div id="odds-plot" role="img" aria-label="The odds by range"></div>
    <div id="odds-range" aria-live="polite"></div>`;
  document.body.appendChild(panel);
  const $ = (id) => document.getElementById(id);
  fields = { order: $('odds-order'), from: $('odds-from'), to: $('odds-to'), plot: $('odds-plot'),
    problems: $('odds-problems'), shown: $('odds-range') };

  // Opened from the keyboard (focus true), the panel takes the focus.
  const open = (focus = false) => styled.then(() => {
    panel.hidden = false;
    document.body.classList.add('odds-open');
    openKey.setAttribute('aria-pressed', 'true');
    if (focus) fields.order.focus();
    update();
  });
  const close = () => {
    panel.hidden = true;
    document.body.classList.remove('odds-open');
    openKey.setAttribute('aria-pressed', 'false');
    if (panel.contains(document.activeElement)) document.activeElement.blur();
  };
  openKey.addEventListener('click', (event) => (panel.hidden ? open(event.detail === 0) : close()));
  $('odds-close').addEventListener('click', close);
  for (const field of [fields.order, fields.from, fields.to]) field.addEventListener('input', update);
  fields.plot.addEventListener('pointerup', chooseAt);
  // Keys typed in the panel are the panel's, not the screen's.
  for (const type of ['keydown', 'keyup', 'keypress']) {
    panel.addEventListener(type, (event) => {
      event.stopPropagation();
      if (type === 'keydown' && event.key === 'Escape') close();
    });
  }
  return { open };
}

// Worked out again on every change of a field; drawn when it is the last
// asked for.
function update() {
  const mine = ++asked;
  const message = { weapons: fields.order.value, from: fields.from.value, to: fields.to.value, charts: chartsOf() };
  ask(message, true).then((answer) => {
    if (answer === null || mine !== asked) return;
    if (answer.problem !== undefined) {
      fields.problems.textContent = `The odds cannot be worked out: ${answer.problem}`;
      return;
    }
    show(answer.odds);
  });
}

// The answer's problems, chart and chosen range.
function show(answer) {
  odds = answer;
  fields.problems.textContent = odds.problems
    .map((p) => p.message + (p.text && !p.message.includes(p.text) ? ` "${p.text}"` : '') +
      (p.left_out > 0 ? ` and ${p.left_out} more characters` : ''))
    .join('\n');
  fields.plot.innerHTML = odds.svg;
  if (chosen !== null && (chosen < odds.from || chosen > odds.to)) chosen = null;
  showRange();
}

// The chosen range's figures, as `kemi --odds RANGE ORDER` gives them.
function showRange() {
  const { plot, shown } = fields;
  shown.replaceChildren();
  const row = odds && odds.ranges.find((r) => r.range === chosen);
  const marker = plot.querySelector('#odds-chosen');
  if (marker) marker.remove();
  if (!row) return;
  const svg = plot.querySelector('svg');
  const x = Number(svg.dataset.x0) + Number(svg.dataset.dx) * (row.range - odds.from);
  svg.insertAdjacentHTML('beforeend',
    `<line id="odds-chosen" x1="${x}" x2="${x}" y1="40" y2="340" stroke="#000" stroke-width="1"/>`);
  const figures = [
    ['Range', String(row.range)],
    ['Expected damage', row.expected_damage.toFixed(2)],
    ['Standard deviation', row.sd.toFixed(2)],
    ['No damage', percent(row.no_damage)],
    ['10th to 90th percentile', `${row.percentile_10} to ${row.percentile_90}`],
    ...odds.amounts.map((amount, i) => [`At least ${amount}`, percent(row.at_least[i])]),
    ...row.entries.map((e) => [`${e.count} ${e.code}`,
      `hits ${percent(e.hit_chance)}, ${e.expected_hits.toFixed(2)} expected` +
      (e.code === 'ADD' ? '' : `, damage ${e.expected_damage.toFixed(2)}`)]),
  ];
  const list = document.createElement('dl');
  for (const [name, value] of figures) {
    const term = document.createElement('dt');
    term.textContent = name;
    const detail = document.createElement('dd');
    detail.textContent = value;
    list.append(term, detail);
  }
  if (row.changes.length > 0) {
    const term = document.createElement('dt');
    term.textContent = 'Chart brackets begin';
    const detail = document.createElement('dd');
    detail.textContent = row.changes.join(' ');
    list.append(term, detail);
  }
  shown.append(list);
}

function chooseAt(event) {
  const svg = fields.plot.querySelector('svg');
  if (!svg || !odds || odds.ranges.length === 0) return;
  const box = svg.getBoundingClientRect();
  const viewX = ((event.clientX - box.left) / box.width) * svg.viewBox.baseVal.width;
  const dx = Number(svg.dataset.dx);
  const step = dx > 0 ? Math.round((viewX - Number(svg.dataset.x0)) / dx) : 0;
  chosen = Math.min(Math.max(odds.from + step, odds.from), odds.to);
  showRange();
}
