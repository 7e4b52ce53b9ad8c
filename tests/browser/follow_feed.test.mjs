// The follower's feed (web/follow_feed.mjs) on a clock of the test's own and
// sockets that open, fail or fall silent on command: a drop is followed by
// tries soon at first and never more than 2 s apart, a connection that
// opens starts the count again, a silent one counts as dropped, and the
// farewell ends the tries. Needs no browser and no host.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { Root } from './site.mjs';

const { Feed, MaxDelayMs, SilenceMs, delayBefore } = await import(pathToFileURL(join(Root, 'web', 'follow_feed.mjs')));

// A clock whose time moves only when the test says.
class FakeClock {
  constructor() {
    this.now = 0;
    this.timers = new Map();
    this.next = 1;
  }

  setTimeout(fn, ms) {
    const id = this.next++;
    this.timers.set(id, { at: this.now + ms, fn });
    return id;
  }

  clearTimeout(id) {
    this.timers.delete(id);
  }

  // Runs every timer due up to now + ms, in order.
  advance(ms) {
    const end = this.now + ms;
    for (;;) {
      const due = [...this.timers.entries()].filter(([, t]) => t.at <= end).sort((a, b) => a[1].at - b[1].at)[0];
      if (!due) break;
      this.timers.delete(due[0]);
      this.now = due[1].at;
      due[1].fn();
    }
    this.now = end;
  }
}

// Sockets the test drives; each new one is noted with the clock's time.
function fakeSockets(clock) {
  const made = [];
  class FakeSocket {
    constructor(url) {
      this.url = url;
      this.sent = [];
      this.at = clock.now;
      made.push(this);
    }

    send(text) {
      this.sent.push(text);
    }

    close() {
      this.closed = true;
    }

    open() {
      this.onopen();
    }

    say(message) {
      this.onmessage({ data: JSON.stringify(message) });
    }

    drop() {
      this.onclose();
    }
  }
  return { made, FakeSocket };
}

function feedOn() {
  const clock = new FakeClock();
  const { made, FakeSocket } = fakeSockets(clock);
  const states = [];
  const messages = [];
  const feed = new Feed({
    url: 'ws://host/t/code/feed', WebSocket: FakeSocket, clock,
    onState: (state) => states.push(state), onMessage: (message) => messages.push(message),
  });
  feed.start();
  return { clock, made, states, messages, feed };
}

test('the waits between tries grow to 2 s and no further', () => {
  const waits = Array.from({ length: 12 }, (_, n) => delayBefore(n));
  assert.deepEqual(waits.slice(0, 5), [250, 500, 1000, 2000, 2000]);
  assert.ok(waits.every((wait) => wait <= MaxDelayMs));
  assert.ok(waits.every((wait, i) => i === 0 || wait >= waits[i - 1]));
});

test('a host that is away is tried again and again, at most 2 s apart, until it answers', () => {
  const { clock, made, states, feed } = feedOn();
  assert.equal(made.length, 1);
  assert.deepEqual(states, ['connecting']);
  // It never answers for a minute: tries go on, none more than 2 s after the last.
  for (let i = 0; i < 60_000 / 250; ++i) {
    const last = made[made.length - 1];
    if (!last.failed) {
      last.failed = true;
      last.drop();
    }
    clock.advance(250);
  }
  const gaps = made.slice(1).map((socket, i) => socket.at - made[i].at);
  assert.deepEqual(gaps.slice(0, 4), [250, 500, 1000, 2000]);
  assert.ok(gaps.every((gap) => gap <= MaxDelayMs), `gaps ${gaps}`);
  assert.ok(made.length >= 30, `${made.length} tries in a minute`);
  assert.equal(feed.state, 'reconnecting');
  // It answers the next try: live, and the count starts again.
  const tried = made.length;
  clock.advance(MaxDelayMs);
  assert.equal(made.length, tried + 1);
  const socket = made[made.length - 1];
  socket.open();
  socket.say({ type: 'hello' });
  assert.equal(feed.state, 'live');
  socket.drop();
  const count = made.length;
  clock.advance(250);
  assert.equal(made.length, count + 1, 'the first try after a good connection comes soon');
});

test('the feed says what it wants on every connection, and the turn goes on being shown', () => {
  const { clock, made, messages, feed } = feedOn();
  made[0].open();
  assert.deepEqual(made[0].sent, ['turn']);
  feed.wantScreen(true);
  made[0].say({ type: 'hello' });
  feed.wantScreen(true);
  assert.deepEqual(made[0].sent, ['turn', 'screen']);
  made[0].say({ type: 'turn', impulse: 7 });
  made[0].drop();
  clock.advance(250);
  made[1].open();
  assert.deepEqual(made[1].sent, ['screen'], 'a new connection asks for the screen again');
  assert.deepEqual(messages.map((m) => m.type), ['hello', 'turn']);
});

test('a feed that falls silent counts as dropped; signs of life keep it', () => {
  const { clock, made, states } = feedOn();
  made[0].open();
  made[0].say({ type: 'hello' });
  for (let i = 0; i < 10; ++i) {
    clock.advance(SilenceMs - 1000);
    made[0].say({ type: 'alive' });
  }
  assert.equal(made.length, 1);
  clock.advance(SilenceMs);
  assert.ok(made[0].closed);
  assert.equal(states[states.length - 1], 'reconnecting');
  clock.advance(250);
  assert.equal(made.length, 2);
});

test('the farewell ends the table: no more tries', () => {
  const { clock, made, states } = feedOn();
  made[0].open();
  made[0].say({ type: 'hello' });
  made[0].say({ type: 'ended' });
  made[0].drop();
  clock.advance(60_000);
  assert.equal(made.length, 1);
  assert.deepEqual(states, ['connecting', 'live', 'ended']);
});

test('a page back in sight tries at once', () => {
  const { clock, made, feed } = feedOn();
  made[0].drop();
  clock.advance(250);
  made[1].drop();
  clock.advance(100);
  feed.now();
  assert.equal(made.length, 3);
  assert.equal(made[2].at, 350);
});
