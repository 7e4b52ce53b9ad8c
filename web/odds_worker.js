// The Odds panel's worker: the program's own odds engine (kemi_odds, in the
// program's WebAssembly) run here, off the page's thread, so that typing in
// the panel never waits for a chart. The page (odds.js) posts the program
// first ({ program: the WebAssembly's address, or its bytes }), then each
// request ({ id, weapons, from, to, charts }: the span's ends as typed, ''
// for the default end; the charts in force, a chart file's text or bytes,
// none for the built-in charts), and the worker answers each in turn
// ({ id, odds } or { id, problem }). A classic script: it loads the
// program's JavaScript (kemi.js) beside it, or finds it after itself in
// the worker's script (kemiProgramFollows, as kemi.html makes it).
'use strict';

const Figures = new Set(['expected_damage', 'sd', 'no_damage', 'hit_chance', 'expected_hits']);
const encoder = new TextEncoder();
const decoder = new TextDecoder();

const requests = [];
let ready = false;
let stopped = null;  // why the program cannot run, once it cannot
let giveProgram = null;
const programGiven = new Promise((resolve) => { giveProgram = resolve; });

function answerAll() {
  while (requests.length > 0 && (ready || stopped !== null)) {
    const { id, weapons, from, to, charts } = requests.shift();
    if (stopped !== null) {
      self.postMessage({ id, problem: stopped });
      continue;
    }
    try {
      self.postMessage({ id, odds: oddsOf(weapons, from, to, charts) });
    } catch (error) {
      self.postMessage({ id, problem: String(error) });
    }
  }
}

function stop(what) {
  if (stopped === null) stopped = String(what);
  answerAll();
}

self.Module = {
  // The program's WebAssembly, as the page hands it over: its bytes, or
  // its address to fetch it from.
  instantiateWasm(imports, receive) {
    programGiven
      .then((program) => (typeof program !== 'string' ? program : fetch(program).then((response) => {
        if (!response.ok) throw new Error(`${program}: ${response.status} ${response.statusText}`);
        return response.arrayBuffer();
      })))
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then(({ instance }) => receive(instance), stop);
    return {};
  },
  onRuntimeInitialized() {
    ready = true;
    answerAll();
  },
  onAbort: stop,
};

// The program's answer for the weapons and the span's ends as typed.
function oddsOf(weapons, fromText, toText, charts = '') {
  const program = self.Module;
  const weaponBytes = encoder.encode(weapons);
  const chartBytes = typeof charts === 'string' ? encoder.encode(charts) : charts;
  const at = program._malloc(weaponBytes.length + 1 + chartBytes.length + 1);
  const chartsAt = at + weaponBytes.length + 1;
  program.HEAPU8.set(weaponBytes, at);
  program.HEAPU8[at + weaponBytes.length] = 0;
  program.HEAPU8.set(chartBytes, chartsAt);
  program.HEAPU8[chartsAt + chartBytes.length] = 0;
  const end = (text) => (String(text).trim() === '' ? -1 : Math.trunc(Number(text)));
  let answer;
  try {
    answer = program._kemi_odds(at, end(fromText), end(toText), chartsAt);
  } finally {
    program._free(at);
  }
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

self.onmessage = ({ data }) => {
  if ('program' in data) {
    giveProgram(data.program);
    return;
  }
  requests.push(data);
  answerAll();
};

if (typeof kemiProgramFollows === 'undefined') {
  try {
    importScripts('kemi.js');
  } catch (error) {
    stop(error);
  }
}
