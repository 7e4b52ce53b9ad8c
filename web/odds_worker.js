// The Odds panel's worker: the program's own odds engine (kemi_odds, in the
// program's WebAssembly) run here, off the page's thread, so that typing in
// the panel never waits for a chart. The page (odds.js) posts the program
// first ({ program: the WebAssembly's address, or its bytes }), then each
// request ({ id, weapons, from, to, charts }: the span's ends as typed, ''
// for the default end; the charts in force, a chart file's text or bytes,
// none for the built-in charts), and the worker answers each in turn
// ({ id, odds } or { id, problem }). It runs as a classic script (the site
// has it bundled with what it imports, web/pack.mjs): it loads the
// program's JavaScript (kemi.js) beside it, or finds it after itself in
// the worker's script (kemiProgramFollows, as kemi.html makes it).
import { oddsOf } from './odds_engine.js';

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
      self.postMessage({ id, odds: oddsOf(self.Module, weapons, from, to, charts) });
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
