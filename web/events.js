// The program's input and its waits. Keys, clicks, wheel steps and taps
// wait here as the program's events until it takes them; a program that
// waits for one waits on a promise that the next event resolves, so nothing
// runs while nothing happens. While input is closed (the program ended,
// the turn taken by another tab) nothing is let in.

const MouseFlag = 0x100;

const queue = [];
const closedBy = new Set();  // why input is closed: 'end', 'elsewhere'
let wake = null;             // hands the next event to the program waiting for one
let waiting = false;
let idleWatchers = [];

// A KeyCode of the program; mouse: one of its mouse events.
export function push(code, mouse) {
  if (closedBy.size > 0) return;
  queue.push(mouse ? code | MouseFlag : code);
  if (wake) wake();
}

// The next event, or -1 for none.
export function takeEvent() {
  return queue.length > 0 ? queue.shift() : -1;
}

// The next event: at once when one is there, else a promise of it (of -1
// once timeoutMs have gone by, when timeoutMs >= 0).
export function waitEvent(timeoutMs) {
  if (queue.length > 0) return queue.shift();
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

// Resolves once the program waits for input with none left.
export function whenWaiting() {
  if (waiting && queue.length === 0) return Promise.resolve();
  return new Promise((resolve) => idleWatchers.push(resolve));
}

// Input closed for this reason (what is waiting goes), until opened for it.
export function closeInput(reason) {
  closedBy.add(reason);
  queue.length = 0;
}

export function openInput(reason) {
  closedBy.delete(reason);
}

// A timer lands late by up to 4 ms once timers nest; the last stretch of a
// wait goes by in message-channel turns, which are not held back.
const channel = new MessageChannel();
const turns = [];
channel.port1.onmessage = () => turns.shift()();
function nextTurn(then) {
  turns.push(then);
  channel.port2.postMessage(0);
}

export function sleep(ms) {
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
