// The table's server as a hostile network meets it, without a browser: the
// host (kemi --table-at on loopback) in tmux, and raw requests. Only the
// table's code gets in; GET and HEAD alone; nothing outside the site in any
// spelling, nor through a symbolic link; bounded requests, messages and
// connections, each refused plainly; a follower that never reads costs the
// host a bounded amount; and what --table, --table-link and a taken port
// say.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test as nodeTest } from 'node:test';

import { Program, Root, Site, skipWithout } from './site.mjs';
import { TableHost, Tmux, freePort, hostImpulse, until } from './table_host.mjs';

const Ws = join(Root, 'node_modules', 'ws', 'index.js');
skipWithout([[Program, 'the built kemi (make build)'], [Tmux, "Debian's tmux"], [Ws, 'the node modules (npm ci)']]);
const { default: WebSocket } = await import(Ws);

const test = (name, body) => nodeTest(name, { timeout: 90_000 }, body);
const Secret = 'the secret outside the site';

// A copy of the site with a way out planted in it: a symbolic link to a
// file outside, and one to a folder outside.
const scratch = mkdtempSync(join(tmpdir(), 'kemi-table-site-'));
const site = join(scratch, 'site');
cpSync(Site, site, { recursive: true });
mkdirSync(join(scratch, 'outside'));
writeFileSync(join(scratch, 'outside', 'secret.txt'), Secret);
writeFileSync(join(scratch, 'secret.txt'), Secret);
symlinkSync(join(scratch, 'outside', 'secret.txt'), join(site, 'secret.txt'));
symlinkSync(join(scratch, 'outside'), join(site, 'linked'));

let host;
let port;
let code;
before(async () => {
  port = await freePort();
  host = new TableHost({ site });
  await host.start(['C', '--table-at', `127.0.0.1:${port}`]);
  code = (await host.link()).match(/\/t\/([a-z0-9]+)\//)[1];
  await host.toChart('5 10 31');
});
after(() => {
  if (host) host.close();
  rmSync(scratch, { recursive: true, force: true });
});

// One request as these bytes, the connection's whole answer (until the
// server closes it, or the first response is whole).
function raw(bytes, { at = port } = {}) {
  return new Promise((resolve, reject) => {
    const socket = connect(at, '127.0.0.1');
    const chunks = [];
    const done = () => {
      socket.destroy();
      const text = Buffer.concat(chunks).toString('latin1');
      const [head, ...rest] = text.split('\r\n\r\n');
      const status = Number((head.match(/^HTTP\/1\.[01] ([0-9]{3})/) || [])[1]);
      const headers = Object.fromEntries(head.split('\r\n').slice(1).map((line) => {
        const colon = line.indexOf(':');
        return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
      }));
      resolve({ status, headers, body: rest.join('\r\n\r\n'), text });
    };
    socket.on('data', (chunk) => {
      chunks.push(chunk);
      const text = Buffer.concat(chunks).toString('latin1');
      const end = text.indexOf('\r\n\r\n');
      const length = end >= 0 ? Number((text.match(/\r\ncontent-length: *([0-9]+)/i) || [])[1]) : NaN;
      if (end >= 0 && !Number.isNaN(length) && text.length >= end + 4 + length && !/^HEAD /.test(bytes)) done();
    });
    socket.on('end', done);
    socket.on('error', (error) => (chunks.length ? done() : reject(error)));
    socket.write(bytes);
  });
}

const get = (path, { method = 'GET', headers = '' } = {}) =>
  raw(`${method} ${path} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nConnection: close\r\n${headers}\r\n`);

// A follower's feed; resolves once open (or rejects with the refusal).
function follow({ origin = `http://127.0.0.1:${port}`, path = `/t/${code}/feed`, wish = 'turn' } = {}) {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(`ws://127.0.0.1:${port}${path}`, origin === null ? {} : { origin });
    socket.messages = [];
    socket.on('message', (data) => socket.messages.push(JSON.parse(String(data))));
    socket.on('open', () => {
      socket.send(wish);
      resolve(socket);
    });
    socket.on('unexpected-response', (request, response) => reject(new Error(`refused ${response.statusCode}`)));
    socket.on('error', reject);
  });
}

const lastTurn = (socket) => [...socket.messages].reverse().find((m) => m.type === 'turn');
const closed = (socket) => new Promise((resolve) => {
  if (socket.readyState === WebSocket.CLOSED) resolve();
  else socket.once('close', resolve);
});

// The code with its last character changed: a code that is one character off.
const oneOff = (text) => text.slice(0, -1) + (text.endsWith('x') ? 'y' : 'x');

test('only the table gets in: the code in every path but the one that says to ask the host', async () => {
  const page = await get(`/t/${code}/`);
  assert.equal(page.status, 200);
  assert.equal(page.body, readFileSync(join(Site, 'follow.html'), 'latin1'));
  assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
  assert.equal(page.headers['referrer-policy'], 'no-referrer');
  const ask = await get('/');
  assert.equal(ask.status, 200);
  assert.match(ask.body, /Ask the host for the link/);
  assert.doesNotMatch(ask.body, new RegExp(code));
  for (const path of [`/t/${oneOff(code)}/`, `/t/${code}x/`, `/t/${code.toUpperCase()}/`, `/t/${code.slice(1)}/kemi.js`]) {
    const wrong = await get(path);
    assert.equal(wrong.status, 404, path);
    assert.match(wrong.body, /Ask the host for the link/, path);
  }
  for (const path of ['/follow.html', '/kemi.wasm', '/t/', '/t', '/index.html', '/feed', `/x/${code}/`]) {
    const missing = await get(path);
    assert.equal(missing.status, 404, path);
    assert.doesNotMatch(missing.body, /<script/, path);
  }
  // The link without its last slash leads to it.
  const moved = await get(`/t/${code}`);
  assert.equal(moved.status, 301);
  assert.equal(moved.headers.location, `/t/${code}/`);
  // The feed: the right code alone.
  await assert.rejects(follow({ path: `/t/${oneOff(code)}/feed` }), /refused 404/);
  await assert.rejects(follow({ path: '/feed' }), /refused 404/);
});

test('GET and HEAD alone; HEAD says what GET sends and sends nothing', async () => {
  const wasm = readFileSync(join(Site, 'kemi.wasm'));
  const whole = await get(`/t/${code}/kemi.wasm`);
  assert.equal(whole.status, 200);
  assert.equal(whole.headers['content-type'], 'application/wasm');
  assert.equal(Number(whole.headers['content-length']), wasm.length);
  const head = await get(`/t/${code}/kemi.wasm`, { method: 'HEAD' });
  assert.equal(head.status, 200);
  assert.equal(Number(head.headers['content-length']), wasm.length);
  assert.equal(head.body, '');
  for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS', 'PATCH', 'CONNECT', 'TRACE']) {
    const refused = await get(`/t/${code}/`, { method });
    assert.equal(refused.status, 405, method);
    assert.equal(refused.headers.allow, 'GET, HEAD', method);
  }
  const body = await get(`/t/${code}/`, { method: 'GET', headers: 'Content-Length: 5\r\n' });
  assert.equal(body.status, 413);
});

test('nothing outside the site: no .. in any encoding, no symbolic link out', async () => {
  const t = `/t/${code}`;
  const ways = [
    `${t}/../secret.txt`, `${t}/../../secret.txt`, `${t}/%2e%2e/secret.txt`, `${t}/%2E%2E/%2E%2E/secret.txt`,
    `${t}/.%2e/secret.txt`, `${t}/%2e./secret.txt`, `${t}/%252e%252e/secret.txt`, `${t}/..%2fsecret.txt`,
    `${t}/..%5csecret.txt`, `${t}/..\\secret.txt`, `${t}/%c0%ae%c0%ae/secret.txt`, `${t}/%c0%af..%c0%afsecret.txt`,
    `${t}/font/../../secret.txt`, `${t}/%2fetc%2fpasswd`, `${t}//etc/passwd`, `/t/${code}/../${code}/follow.html`,
    // The links planted in the copy of the site.
    `${t}/secret.txt`, `${t}/linked/secret.txt`, `${t}/linked/`, `${t}/font/../linked/secret.txt`,
    `${t}/secret.txt%00.html`, `${t}/.git/config`,
  ];
  for (const path of ways) {
    const answer = await get(path);
    assert.ok([400, 404].includes(answer.status), `${path}: ${answer.status}`);
    assert.ok(!answer.text.includes(Secret), `${path} reached the file outside`);
  }
  // A real file of the site still comes, under a folder.
  assert.equal((await get(`${t}/font/kemi-vga.woff2`)).status, 200);
});

test('bounded: a huge head, a long target, a long message and a wrong origin are refused plainly', async () => {
  const huge = await get(`/t/${code}/`, { headers: `X-Pad: ${'a'.repeat(20_000)}\r\n` });
  assert.equal(huge.status, 431);
  const many = await get(`/t/${code}/`, { headers: Array.from({ length: 400 }, (_, i) => `X-${i}: ${'b'.repeat(30)}\r\n`).join('') });
  assert.equal(many.status, 431);
  const long = await get(`/t/${code}/${'a'.repeat(5000)}`);
  assert.ok([400, 404, 431].includes(long.status), `${long.status}`);
  // Not the table's own page, or no page at all.
  await assert.rejects(follow({ origin: 'http://evil.test' }), /refused 403/);
  await assert.rejects(follow({ origin: `http://127.0.0.1:${port + 1}` }), /refused 403/);
  await assert.rejects(follow({ origin: null }), /refused 403/);
  // A message longer than a follower may send ends its feed; so does one
  // the feed does not know.
  for (const message of ['x'.repeat(5000), 'step']) {
    const socket = await follow();
    socket.send(message);
    await closed(socket);
  }
});

test('at most 64 followers and 64 other connections; the next refused plainly, room again when one leaves', async () => {
  const followers = [];
  for (let i = 0; i < 64; ++i) followers.push(await follow());
  await until('64 followers fed', () => followers.every((s) => lastTurn(s)));
  await assert.rejects(follow(), /refused 503/);
  followers.pop().close();
  await until('a follower in again', () => follow().then((s) => followers.push(s), () => false));
  for (const s of followers) s.close();
  await Promise.all(followers.map(closed));

  // 64 connections that say nothing hold all the room for requests.
  const idle = [];
  for (let i = 0; i < 64; ++i) {
    idle.push(await new Promise((resolve, reject) => {
      const socket = connect(port, '127.0.0.1', () => resolve(socket));
      socket.on('error', reject);
    }));
  }
  const refused = await until('the 65th connection refused', async () => {
    const answer = await get(`/t/${code}/`);
    return answer.status === 503 ? answer : null;
  });
  assert.match(refused.body, /try again/);
  for (const socket of idle) socket.destroy();
  await until('room again', async () => (await get(`/t/${code}/`)).status === 200);
});

// The host's resident memory, in kB.
const residentKb = (pid) => Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+([0-9]+)/)[1]);

// A WebSocket by hand that reads nothing after its handshake: its sends are
// masked frames of text, as a client's must be.
function neverReading() {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1');
    socket.on('error', reject);
    socket.write(`GET /t/${code}/feed HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nOrigin: http://127.0.0.1:${port}\r\n` +
      'Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n' +
      'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n');
    socket.once('data', (chunk) => {
      if (!String(chunk).startsWith('HTTP/1.1 101')) reject(new Error(String(chunk)));
      socket.pause();
      socket.text = (text) => {
        const payload = Buffer.from(text);
        const mask = Buffer.from([1, 2, 3, 4]);
        socket.write(Buffer.concat([Buffer.from([0x81, 0x80 | payload.length]), mask,
          Buffer.from(payload.map((byte, i) => byte ^ mask[i % 4]))]));
      };
      resolve(socket);
    });
  });
}

test('a follower that never reads costs the host a bounded amount; the others are fed on', async () => {
  const stuck = await neverReading();
  const reader = await follow({ wish: 'screen' });
  const before = residentKb(host.pid());
  // Asking for the whole screen again and again, reading nothing: each ask
  // would be a whole screen (5 kB) queued for it, were anything queued.
  for (let i = 0; i < 20_000; ++i) stuck.text(i % 2 ? 'screen' : 'turn');
  // And the host steps on meanwhile.
  const start = hostImpulse(host.screen());
  for (let i = 0; i < 40; ++i) host.keys(i % 2 ? 'l' : 'x');
  await host.step('x', start + 1);
  await until('the reader fed the last turn', () => lastTurn(reader) && lastTurn(reader).impulse === start + 1);
  const grown = residentKb(host.pid()) - before;
  assert.ok(grown < 16_384, `the host grew by ${grown} kB`);
  stuck.destroy();
  reader.close();
});

test('--table-link prints the links while the host runs, and says when no table is hosted', async () => {
  const run = (env) => spawnSync(Program, ['--table-link'], { env: { ...host.env, ...env }, encoding: 'utf8' });
  const printed = run({});
  assert.equal(printed.status, 0, printed.stderr);
  assert.ok(printed.stdout.includes(`http://127.0.0.1:${port}/t/${code}/`), printed.stdout);
  // The QR code: half blocks, no colours into a pipe.
  assert.match(printed.stdout, /[\u2580\u2584\u2588]{7}/);
  const elsewhere = run({ XDG_STATE_HOME: join(host.dir, 'no-state') });
  assert.equal(elsewhere.status, 1);
  assert.match(elsewhere.stderr, /no table is hosted/);
});

test('without the site, --table says how to get it and listens nowhere', async () => {
  const other = new TableHost({ site: join(scratch, 'no-site') });
  try {
    const free = await freePort();
    await other.start(['--table-at', `127.0.0.1:${free}`]);
    await other.waitForEnd();
    assert.equal(other.status(), 1);
    const said = other.screen();
    assert.match(said, /make web/);
    assert.match(said, /Debian package/);
    await assert.rejects(raw('GET / HTTP/1.1\r\n\r\n', { at: free }), /ECONNREFUSED/);
  } finally {
    other.close();
  }
});

test('a kept port that another program holds: another one, said, and the same code', async () => {
  const holder = createServer();
  await new Promise((resolve) => holder.listen(0, '127.0.0.1', resolve));
  const taken = holder.address().port;
  const other = new TableHost();
  try {
    const keptCode = 'keptcode0123456789';
    mkdirSync(join(other.dir, 'state', 'kemi'), { recursive: true });
    writeFileSync(join(other.dir, 'state', 'kemi', 'turn.json'),
      `{"version":2,"speeds":[5],"impulse":3,"colour":"colour","tableCode":"${keptCode}","tablePort":${taken}}\n`);
    await other.start(['--table-at', '127.0.0.1']);
    await other.waitForText(`Port ${taken} is taken by another program`);
    const link = await other.link();
    assert.match(link, new RegExp(`/t/${keptCode}/$`));
    assert.notEqual(Number(link.match(/:([0-9]+)\//)[1]), taken);
  } finally {
    other.close();
    holder.close();
  }
});
