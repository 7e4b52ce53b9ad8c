// The table's host for the tests: the built kemi with --table-at on a
// loopback port, in a private tmux (its own socket, no configuration), with
// a scratch state folder and configuration folder of its own; its link read
// from what it prints before its first screen. Every wait is for a state
// (a text on the screen, the program's end), never for a time.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { freePort } from './engine_journey.mjs';
import { Program, Root, Site } from './site.mjs';

export const Tmux = '/usr/bin/tmux';

export { freePort };

const until = async (what, check, timeoutMs = 20_000) => {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 25));
  }
};
export { until };

let hosts = 0;

// A host: start(args) runs kemi ARGS in an 80 x 25 window (the state kept
// from its last run, unless fresh), link() reads its link, keys() types,
// step() types a key and waits for the chart of an impulse, kill() ends it
// with SIGKILL as a crash would, close() removes it all.
export class TableHost {
  constructor({ site = Site } = {}) {
    this.dir = mkdtempSync(join(tmpdir(), 'kemi-table-'));
    this.socket = `kemi-table-${process.pid}-${++hosts}`;
    this.site = site;
    this.env = {
      ...process.env,
      XDG_STATE_HOME: join(this.dir, 'state'),
      XDG_CONFIG_HOME: join(this.dir, 'config'),
      KEMI_WEB_SITE: site,
      LANG: 'C.UTF-8',
    };
    delete this.env.TMUX;
    delete this.env.LC_ALL;
  }

  tmux(...args) {
    return execFileSync(Tmux, ['-u', '-L', this.socket, '-f', '/dev/null', ...args], { env: this.env, encoding: 'utf8' });
  }

  // kemi with these arguments; the window stays once it has ended, its
  // status in the file "status".
  start(args) {
    for (const name of ['pid', 'status']) rmSync(join(this.dir, name), { force: true });
    const script = `echo $$ > "$0/pid.part" && mv "$0/pid.part" "$0/pid" && exec "$@"`;
    const wrapper = `bash -c ${quote(script)} ${quote(this.dir)} ${[Program, ...args].map(quote).join(' ')}; ` +
      `echo $? > ${quote(join(this.dir, 'status.part'))}; mv ${quote(join(this.dir, 'status.part'))} ${quote(join(this.dir, 'status'))}; ` +
      'exec sleep 1000000';
    spawnSync(Tmux, ['-L', this.socket, 'kill-session', '-t', 'kemi'], { env: this.env, stdio: 'ignore' });
    this.tmux('new-session', '-d', '-s', 'kemi', '-x', '80', '-y', '25', '-c', this.dir, wrapper);
    return until('kemi to start', () => existsSync(join(this.dir, 'pid')));
  }

  pid() {
    return Number(readFileSync(join(this.dir, 'pid'), 'utf8'));
  }

  screen() {
    return this.tmux('capture-pane', '-p', '-t', 'kemi');
  }

  waitForText(text, timeoutMs) {
    return until(`"${text}" on the host's screen`, () => this.screen().includes(text), timeoutMs)
      .catch((error) => { throw new Error(`${error.message}:\n${this.screen()}`); });
  }

  // The link as the host printed it, for this address.
  async link(address = '127.0.0.1') {
    const pattern = new RegExp(`http://${address.replace(/[.[\]]/g, '\\$&')}:[0-9]+/t/[a-z0-9]+/`);
    const found = await until('the table\'s link', () => {
      const match = this.screen().replace(/\n/g, '').match(pattern);
      return match && match[0];
    }).catch((error) => { throw new Error(`${error.message}:\n${this.screen()}`); });
    return found;
  }

  keys(...keys) {
    this.tmux('send-keys', '-t', 'kemi', ...keys);
  }

  type(text) {
    this.tmux('send-keys', '-t', 'kemi', '-l', text);
  }

  // The key, then the chart of that impulse on the host's screen.
  async step(key, impulse) {
    this.keys(key);
    await this.waitForText(`IMPULSE ${String(impulse).padStart(2)} `);
  }

  // Past the announcement and the title, with these speeds: the chart on
  // impulse 1.
  async toChart(speeds) {
    await this.waitForText('Press a key to start.');
    this.keys('Enter');
    await this.waitForText('Enter new speeds, separated by spaces.');
    this.type(speeds);
    this.keys('Enter');
    await this.waitForText('IMPULSE  1');
  }

  status() {
    const path = join(this.dir, 'status');
    return existsSync(path) ? Number(readFileSync(path, 'utf8')) : null;
  }

  waitForEnd() {
    return until('kemi to end', () => this.status() !== null);
  }

  kill() {
    process.kill(this.pid(), 'SIGKILL');
    return this.waitForEnd();
  }

  close() {
    spawnSync(Tmux, ['-L', this.socket, 'kill-server'], { env: this.env, stdio: 'ignore' });
    rmSync(this.dir, { recursive: true, force: true });
  }
}

function quote(word) {
  return `'${String(word).replace(/'/g, "'\\''")}'`;
}

// The impulse the host's chart shows, or null.
export function hostImpulse(screen) {
  const match = screen.match(/IMPULSE +([0-9]+)/);
  return match ? Number(match[1]) : null;
}

// A small proxy on loopback between followers and the host: cut() drops
// every connection through it and those that come after, as a network that
// went away; restore() lets them through again.
export async function pausableProxy(targetPort) {
  const pairs = new Set();
  let cut = false;
  const server = createServer((client) => {
    if (cut) {
      client.destroy();
      return;
    }
    const upstream = connect(targetPort, '127.0.0.1');
    const pair = [client, upstream];
    pairs.add(pair);
    const end = () => {
      client.destroy();
      upstream.destroy();
      pairs.delete(pair);
    };
    for (const socket of pair) {
      socket.on('error', end);
      socket.on('close', end);
    }
    client.pipe(upstream);
    upstream.pipe(client);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    port: server.address().port,
    cut() {
      cut = true;
      for (const [client, upstream] of pairs) {
        client.destroy();
        upstream.destroy();
      }
      pairs.clear();
    },
    restore() {
      cut = false;
    },
    close() {
      this.cut();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
