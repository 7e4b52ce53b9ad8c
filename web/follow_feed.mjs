// The table's feed as a follower keeps it: one WebSocket to the host, its
// messages handed on as they come, and, when it drops (the network, the
// host stopped or started again), tries again by itself: soon at first,
// then less often, never more than MaxDelayMs apart, until the host's
// farewell says the table has ended. A feed that says nothing for
// SilenceMs (the host sends a sign of life every few seconds) counts as
// dropped: a network that went away without a word is noticed.
//
// The socket and the clock are handed in, so that a test runs the whole
// dance on a clock of its own.

export const FirstDelayMs = 250;
export const MaxDelayMs = 2000;
export const SilenceMs = 25000;

// The wait before try number n (0, 1, 2 ...) after a drop.
export function delayBefore(n) {
  return Math.min(MaxDelayMs, FirstDelayMs * 2 ** Math.min(n, 16));
}

const realClock = {
  setTimeout: (fn, ms) => setTimeout(fn, ms),
  clearTimeout: (id) => clearTimeout(id),
};

export class Feed {
  // url: the feed's ws:// address; onMessage(message) for each parsed
  // message; onState(state) on every change of state: 'connecting' (the
  // first try), 'live', 'reconnecting', 'ended'.
  constructor({ url, onMessage, onState, WebSocket = globalThis.WebSocket, clock = realClock }) {
    this.url = url;
    this.onMessage = onMessage;
    this.onState = onState;
    this.WebSocket = WebSocket;
    this.clock = clock;
    this.state = null;
    this.socket = null;
    this.tries = 0;
    this.retry = null;
    this.silence = null;
    this.wantsScreen = false;
  }

  start() {
    this.setState('connecting');
    this.connect();
  }

  // Whether the host's screen is to come too (sent again on every new
  // connection).
  wantScreen(wanted) {
    this.wantsScreen = wanted;
    if (this.state === 'live') this.send();
  }

  // Try at once (the page came back into sight, say), unless live or ended.
  now() {
    if (this.state !== 'reconnecting' || this.socket) return;
    this.clock.clearTimeout(this.retry);
    this.retry = null;
    this.connect();
  }

  setState(state) {
    if (this.state === state) return;
    this.state = state;
    if (this.onState) this.onState(state);
  }

  send() {
    try {
      this.socket.send(this.wantsScreen ? 'screen' : 'turn');
    } catch (error) {
      // A socket closing as this is sent: its close event follows.
    }
  }

  connect() {
    let socket;
    try {
      socket = new this.WebSocket(this.url);
    } catch (error) {
      this.dropped();
      return;
    }
    this.socket = socket;
    socket.onopen = () => {
      if (this.socket !== socket) return;
      this.send();
      this.listen();
    };
    socket.onmessage = (event) => {
      if (this.socket !== socket) return;
      let message;
      try {
        message = JSON.parse(event.data);
      } catch (error) {
        return;
      }
      this.listen();
      if (message.type === 'hello') {
        this.tries = 0;
        this.setState('live');
      }
      if (message.type === 'ended') {
        this.stop();
        this.setState('ended');
      }
      if (this.onMessage) this.onMessage(message);
    };
    socket.onclose = () => {
      if (this.socket === socket) this.dropped();
    };
    socket.onerror = () => {
      // The close event that follows says it.
    };
  }

  // A message is awaited within SilenceMs.
  listen() {
    this.clock.clearTimeout(this.silence);
    this.silence = this.clock.setTimeout(() => {
      this.silence = null;
      const socket = this.socket;
      this.dropped();
      try {
        socket.close();
      } catch (error) {
        // Already closed.
      }
    }, SilenceMs);
  }

  stop() {
    this.clock.clearTimeout(this.silence);
    this.clock.clearTimeout(this.retry);
    this.silence = this.retry = null;
    const socket = this.socket;
    this.socket = null;
    if (socket) {
      try {
        socket.close();
      } catch (error) {
        // Already closed.
      }
    }
  }

  dropped() {
    if (this.state === 'ended') return;
    this.clock.clearTimeout(this.silence);
    this.silence = null;
    this.socket = null;
    this.setState('reconnecting');
    const wait = delayBefore(this.tries);
    this.tries += 1;
    this.clock.clearTimeout(this.retry);
    this.retry = this.clock.setTimeout(() => {
      this.retry = null;
      this.connect();
    }, wait);
  }
}
