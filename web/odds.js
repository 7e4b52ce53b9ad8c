// The Odds panel: a volley's exact odds over a span of ranges, beside the
// 80 x 25 screen (over it on a narrow screen). The player types the weapons
// (the fire order without its range) and the span; the program's own odds
// engine, in the WebAssembly, works out every range and draws the chart as
// the player types; a tap on the chart shows that range's figures. Keys
// typed here stay here: the screen behind does not see them.

const NoCharts = new Uint8Array(0);
const Figures = new Set(['expected_damage', 'sd', 'no_damage', 'hit_chance', 'expected_hits']);
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The program's answer (kemi.js's Module, once it runs) for the weapons and
// the span's ends as typed ('' for the default end), with the charts in
// force (a chart file's bytes, none for the built-in charts), or null
// before the program runs.
export function askOdds(program, weapons, fromText, toText, charts) {
  if (!program || !program.calledRun) return null;
  const bytes = encoder.encode(weapons);
  const at = program._malloc(bytes.length + 1 + charts.length + 1);
  program.HEAPU8.set(bytes, at);
  program.HEAPU8[at + bytes.length] = 0;
  const chartsAt = at + bytes.length + 1;
  program.HEAPU8.set(charts, chartsAt);
  program.HEAPU8[chartsAt + charts.length] = 0;
  const end = (text) => (text.trim() === '' ? -1 : Math.trunc(Number(text)));
  const answer = program._kemi_odds(at, end(fromText), end(toText), chartsAt);
  program._free(at);
  const length = program._kemi_odds_length();
  const text = decoder.decode(program.HEAPU8.subarray(answer, answer + length));
  // The figures travel beside the text, as doubles; the text holds their places.
  const figuresAt = program._kemi_odds_figures() / 8;
  const figures = program.HEAPF64.slice(figuresAt, figuresAt + program._kemi_odds_figure_count());
  return JSON.parse(text, (key, value) => {
    if (Figures.has(key)) return figures[value];
    if (key === 'at_least') return value.map((place) => figures[place]);
    return value;
  });
}

const percent = (chance) => {
  const p = 100 * chance;
  if (chance > 0 && p < 0.005) return '<0.01%';
  if (chance < 1 && p >= 99.995) return '>99.99%';
  return p.toFixed(2) + '%';
};

let panel = null;
let chartsOf = () => NoCharts;  // the charts in force, as a chart file's bytes
let fields = null;    // the weapons and the span's ends
let odds = null;      // the last answer of the program
let chosen = null;    // the range whose figures are shown

// The panel, opened and closed by the key openKey, working with the charts
// charts() gives (a chart file's bytes; none for the built-in charts).
export function startOddsPanel(openKey, charts = () => NoCharts) {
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

  const open = () => {
    panel.hidden = false;
    document.body.classList.add('odds-open');
    openKey.setAttribute('aria-pressed', 'true');
    update();
  };
  const close = () => {
    panel.hidden = true;
    document.body.classList.remove('odds-open');
    openKey.setAttribute('aria-pressed', 'false');
    if (panel.contains(document.activeElement)) document.activeElement.blur();
  };
  openKey.addEventListener('click', () => (panel.hidden ? open() : close()));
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
}

// The program has started: a panel opened before is filled in.
export function oddsProgramStarted() {
  if (panel && !panel.hidden) update();
}

// Worked out again on every change of a field.
function update() {
  odds = askOdds(window.Module, fields.order.value, fields.from.value, fields.to.value, chartsOf());
  if (!odds) return;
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
