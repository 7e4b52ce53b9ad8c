// The site's server (web/serve.mjs), as a browser meets it: text and the
// program gzipped when the browser takes gzip, with the types and the Vary
// that caches need; a file the browser has already costs nothing; nothing
// but the site's own files is served, not through a link that leads out.
// And as an attacker or a rebuild meets it, each through the server's own
// port: a file it may not read (as an ordinary user: the server is started
// as nobody when the suite runs as root), one deleted, cut short or made
// again while it is asked for, a request with a body or huge headers: an
// error status each, and the server goes on. It listens on loopback unless
// told otherwise.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import {
  chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, truncateSync,
  unlinkSync, writeFileSync,
} from 'node:fs';
import { request } from 'node:http';
import { connect } from 'node:net';
import { networkInterfaces, tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { gunzipSync } from 'node:zlib';

import { Root, Site, skipWithout } from './site.mjs';

skipWithout([]);
const Server = join(Root, 'web', 'serve.mjs');
const { serve } = await import(Server);

let server;
before(async () => {
  server = await serve(Site, { port: 0, host: '127.0.0.1' });
});
after(() => new Promise((done) => server.close(done)));

// One request; its status, headers and body. body: what the request sends.
function fetchFrom(port, path, { method = 'GET', headers = {}, host = '127.0.0.1', body } = {}) {
  return new Promise((resolve, reject) => {
    const asked = request({ host, port, path, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      response.on('error', reject);
    });
    asked.on('error', reject);
    asked.end(body);
  });
}

const fetchRaw = (path, options) => fetchFrom(server.address().port, path, options);

const Gzip = { 'Accept-Encoding': 'gzip, deflate, br' };

test('text and the program go gzipped to a browser that takes gzip, as themselves to one that does not', async () => {
  for (const [path, type] of [
    ['/', 'text/html; charset=utf-8'], ['/page.js', 'text/javascript; charset=utf-8'],
    ['/kemi.css', 'text/css; charset=utf-8'], ['/kemi.wasm', 'application/wasm'],
    ['/sw.js', 'text/javascript; charset=utf-8'], ['/manifest.webmanifest', 'application/manifest+json'],
  ]) {
    const file = readFileSync(join(Site, path === '/' ? 'index.html' : path));
    const packed = await fetchRaw(path, { headers: Gzip });
    assert.equal(packed.status, 200, path);
    assert.equal(packed.headers['content-type'], type, path);
    assert.equal(packed.headers['content-encoding'], 'gzip', path);
    assert.equal(packed.headers.vary, 'Accept-Encoding', path);
    assert.equal(Number(packed.headers['content-length']), packed.body.length, path);
    assert.ok(packed.body.length < file.length, `${path} is smaller gzipped`);
    assert.deepEqual(gunzipSync(packed.body), file, path);
    for (const headers of [{}, { 'Accept-Encoding': 'identity' }, { 'Accept-Encoding': 'gzip;q=0, br' }]) {
      const plain = await fetchRaw(path, { headers });
      assert.equal(plain.headers['content-encoding'], undefined, `${path} ${JSON.stringify(headers)}`);
      assert.equal(plain.headers.vary, 'Accept-Encoding', path);
      assert.deepEqual(plain.body, file, path);
    }
    // HEAD says what GET would send, and sends nothing.
    const head = await fetchRaw(path, { method: 'HEAD', headers: Gzip });
    assert.equal(head.headers['content-length'], packed.headers['content-length'], path);
    assert.equal(head.body.length, 0, path);
  }
});

test('packed files go as they are; a file the browser has is not sent again', async () => {
  const font = await fetchRaw('/font/kemi-vga.woff2', { headers: Gzip });
  assert.equal(font.headers['content-type'], 'font/woff2');
  assert.equal(font.headers['content-encoding'], undefined);
  assert.deepEqual(font.body, readFileSync(join(Site, 'font/kemi-vga.woff2')));
  for (const headers of [Gzip, {}]) {
    const first = await fetchRaw('/kemi.wasm', { headers });
    const again = await fetchRaw('/kemi.wasm', { headers: { ...headers, 'If-None-Match': first.headers.etag } });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
  }
  // The gzipped copy and the plain one are not the same version to a cache.
  const packed = await fetchRaw('/kemi.wasm', { headers: Gzip });
  const plain = await fetchRaw('/kemi.wasm', { headers: { 'If-None-Match': packed.headers.etag } });
  assert.equal(plain.status, 200);
});

test('nothing but the site: not its build folders, not outside it, only GET and HEAD', async () => {
  for (const path of ['/.cmake/CMakeCache.txt', '/../package.json', '/%2e%2e/package.json', '/font/../../README.md',
    '/nothing.js', '/%E0%A4%A']) {
    assert.equal((await fetchRaw(path, { headers: Gzip })).status, 404, path);
  }
  assert.equal((await fetchRaw('/index.html', { method: 'POST' })).status, 405);
});

// ---- Scratch sites, which a test may break as it likes ------------------------

const Big = 8 * 1024 * 1024;  // far more than a socket takes at once

// A site in a folder of its own that anyone may read (a server run as
// nobody among them): a page, a script, a big file, a folder with its own
// page, and links within it and out of it.
function makeSite() {
  const dir = mkdtempSync(join(tmpdir(), 'kemi-serve-'));
  chmodSync(dir, 0o755);
  const site = join(dir, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true, mode: 0o755 });
  writeFileSync(join(site, 'index.html'), '<!doctype html><p>kemi</p>\n');
  writeFileSync(join(site, 'page.js'), 'console.log("kemi");\n'.repeat(50));
  writeFileSync(join(site, 'big.bin'), randomBytes(Big));
  writeFileSync(join(site, 'sub', 'index.html'), '<p>sub</p>\n');
  writeFileSync(join(dir, 'secret.txt'), 'outside the site\n');
  symlinkSync('index.html', join(site, 'home.html'));
  symlinkSync('sub', join(site, 'also'));
  symlinkSync('/etc', join(site, 'etcdir'));
  symlinkSync('/etc/passwd', join(site, 'passwd'));
  symlinkSync('../secret.txt', join(site, 'secret.txt'));
  symlinkSync('nothing.js', join(site, 'dangling.js'));
  copyFileSync(Server, join(dir, 'serve.mjs'));
  return { dir, site, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// The server of a scratch site in this process.
async function serveScratch() {
  const scratch = makeSite();
  const listening = await serve(scratch.site, { port: 0 });
  return {
    ...scratch,
    server: listening,
    port: listening.address().port,
    close: () => new Promise((done) => listening.close(done)).then(scratch.remove),
  };
}

// The server as `node web/serve.mjs` runs it, in a process of its own, from
// the scratch folder's copy; as nobody when asUser and this is root. The
// port is the one it prints.
async function serveProcess(scratch, args = [], { asUser = false } = {}) {
  const command = [process.execPath, join(scratch.dir, 'serve.mjs'), scratch.site, '--port', '0', ...args];
  if (asUser && process.getuid() === 0) command.unshift('setpriv', '--reuid=65534', '--regid=65534', '--clear-groups');
  const child = spawn(command[0], command.slice(1), { stdio: ['ignore', 'pipe', 'pipe'], cwd: scratch.dir });
  let said = '';
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const port = await new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      said += chunk;
      const found = /on http:\/\/[^:]+:(\d+)\//.exec(said);
      if (found && said.includes('Ctrl-C stops it.')) resolve(Number(found[1]));
    });
    child.once('exit', (status) => reject(new Error(`the server stopped (${status}): ${errors}`)));
  });
  return {
    port,
    said: () => said,
    errors: () => errors,
    running: () => child.exitCode === null && child.signalCode === null,
    stop: () => new Promise((done) => {
      if (!(child.exitCode === null && child.signalCode === null)) return done();
      child.once('exit', done);
      child.kill();
    }),
  };
}

// Whether this user can run the server as another, ordinary one.
const canDropPrivileges = () => process.getuid() !== 0 ||
  spawnSync('setpriv', ['--reuid=65534', '--regid=65534', '--clear-groups', 'true']).status === 0;

test('links within the site are followed; links that lead out, and what is not a file, are refused', async () => {
  const site = await serveScratch();
  try {
    const cases = [
      ['/home.html', 200], ['/also/', 200], ['/also/index.html', 200], ['/sub', 200],
      ['/etcdir/passwd', 403], ['/etcdir/', 403], ['/passwd', 403], ['/secret.txt', 403], ['/dangling.js', 404],
      ['/nothing/', 404],
    ];
    for (const [path, status] of cases) {
      for (const headers of [{}, Gzip]) {
        const answer = await fetchFrom(site.port, path, { headers });
        assert.equal(answer.status, status, `${path} ${JSON.stringify(headers)}`);
        assert.ok(!answer.body.toString('latin1').includes('root:'), `${path}: nothing of /etc/passwd`);
      }
    }
    // A FIFO in the site does not hold the server up, nor is it served.
    const fifo = join(site.site, 'pipe.js');
    if (spawnSync('mkfifo', [fifo]).status === 0) assert.equal((await fetchFrom(site.port, '/pipe.js')).status, 404);
    assert.equal((await fetchFrom(site.port, '/home.html')).body.toString(), '<!doctype html><p>kemi</p>\n');
  } finally {
    await site.close();
  }
});

test('a file the server may not read gets 403, as an ordinary user, and the server goes on', async (t) => {
  if (!canDropPrivileges()) {
    t.skip('root without setpriv: root reads any file, so there is no ordinary user to serve as');
    return;
  }
  const scratch = makeSite();
  const served = await serveProcess(scratch, [], { asUser: true });
  try {
    for (const name of ['page.js', 'big.bin', 'sub/index.html']) chmodSync(join(scratch.site, name), 0o000);
    chmodSync(join(scratch.site, 'sub'), 0o000);
    for (const [path, status] of [['/page.js', 403], ['/big.bin', 403], ['/sub/index.html', 403], ['/sub/', 403]]) {
      for (const headers of [{}, Gzip]) {
        assert.equal((await fetchFrom(served.port, path, { headers })).status, status, `${path} ${JSON.stringify(headers)}`);
      }
    }
    const page = await fetchFrom(served.port, '/', { headers: Gzip });
    assert.equal(page.status, 200);
    assert.equal(gunzipSync(page.body).toString(), '<!doctype html><p>kemi</p>\n');
    assert.ok(served.running(), 'the server still runs');
    assert.equal(served.errors(), '', 'nothing on its standard error');
  } finally {
    await served.stop();
    chmodSync(join(scratch.site, 'sub'), 0o755);
    scratch.remove();
  }
});

test('a file deleted, cut short or made again while it is asked for: the answer is whole or an error', async () => {
  const site = await serveScratch();
  try {
    const big = join(site.site, 'big.bin');
    const bytes = readFileSync(big);
    const page = readFileSync(join(site.site, 'page.js'));
    // Deleted the moment it is asked for, while the server begins its
    // answer (this listener runs after the server's own): an error status,
    // and the server goes on. The whole site deleted (a rebuild) the same.
    let deleting = null;
    site.server.on('request', () => {
      if (deleting) deleting();
      deleting = null;
    });
    for (const [path, headers, remove] of [
      ['/page.js', {}, () => unlinkSync(join(site.site, 'page.js'))],
      ['/page.js', Gzip, () => unlinkSync(join(site.site, 'page.js'))],
      ['/big.bin', {}, () => rmSync(site.site, { recursive: true })],
      ['/', Gzip, () => rmSync(site.site, { recursive: true })],
    ]) {
      mkdirSync(join(site.site, 'sub'), { recursive: true });
      writeFileSync(join(site.site, 'page.js'), page);
      writeFileSync(big, bytes);
      writeFileSync(join(site.site, 'index.html'), '<p>again</p>\n');
      deleting = remove;
      const answer = await fetchFrom(site.port, path, { headers });
      assert.equal(answer.status, 404, `${path} ${JSON.stringify(headers)} deleted as it was asked for`);
    }
    mkdirSync(site.site, { recursive: true });
    writeFileSync(join(site.site, 'index.html'), '<p>again</p>\n');
    assert.equal((await fetchFrom(site.port, '/')).body.toString(), '<p>again</p>\n');

    // Deleted once its answer has begun: the file opened is sent whole.
    writeFileSync(big, bytes);
    const whole = await new Promise((resolve, reject) => {
      request({ host: '127.0.0.1', port: site.port, path: '/big.bin' }, (response) => {
        const chunks = [];
        response.once('data', () => unlinkSync(big));
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve(Buffer.concat(chunks)));
        response.on('error', reject);
      }).on('error', reject).end();
    });
    assert.ok(whole.equals(bytes), 'the deleted file was sent whole');
    assert.equal((await fetchFrom(site.port, '/big.bin')).status, 404);

    // Cut short once its answer has begun: the connection ends early, so
    // that the browser knows it has not got the file.
    writeFileSync(big, bytes);
    const cut = await new Promise((resolve) => {
      let got = 0;
      const ended = (complete) => resolve({ got, complete });
      request({ host: '127.0.0.1', port: site.port, path: '/big.bin' }, (response) => {
        response.once('data', () => truncateSync(big, 1024));
        response.on('data', (chunk) => { got += chunk.length; });
        response.on('end', () => ended(response.complete));
        response.on('error', () => ended(false));
        response.on('aborted', () => ended(false));
      }).on('error', () => ended(false)).end();
    });
    assert.equal(cut.complete, false, `a file cut short is no whole answer (${cut.got} of ${Big} bytes)`);

    // The site made again and again while its page and script are asked for.
    let answers = 0;
    for (let round = 0; round < 30; ++round) {
      const asked = ['/', '/page.js', '/page.js', '/sub/'].map((path, i) =>
        fetchFrom(site.port, path, { headers: i % 2 ? Gzip : {} }));
      rmSync(site.site, { recursive: true, force: true });
      mkdirSync(join(site.site, 'sub'), { recursive: true });
      writeFileSync(join(site.site, 'page.js'), page);
      writeFileSync(join(site.site, 'index.html'), '<p>again</p>\n');
      writeFileSync(join(site.site, 'sub', 'index.html'), '<p>sub</p>\n');
      for (const answer of await Promise.all(asked)) {
        assert.ok([200, 404].includes(answer.status), `status ${answer.status}`);
        if (answer.status === 200 && answer.headers['content-type'].startsWith('text/javascript')) {
          const body = answer.headers['content-encoding'] === 'gzip' ? gunzipSync(answer.body) : answer.body;
          assert.ok(body.equals(page), 'the script whole');
        }
        ++answers;
      }
    }
    assert.equal(answers, 120);
  } finally {
    await site.close();
  }
});

// A raw request on a socket of its own: what came back, once the server
// closed the connection or a second passed.
function rawRequest(port, text) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1');
    let said = '';
    const done = () => { socket.destroy(); resolve(said); };
    socket.setTimeout(1000, done);
    socket.on('data', (chunk) => { said += chunk.toString('latin1'); });
    socket.on('end', done);
    socket.on('error', (error) => (said ? done() : reject(error)));
    socket.write(text);
  });
}

test('requests are bounded: no body is read, no headers beyond 16 kB; the server goes on', async () => {
  const site = await serveScratch();
  try {
    const body = await rawRequest(site.port,
      'GET /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n' + 'x'.repeat(65536));
    assert.match(body, /^HTTP\/1\.1 413 /, body.slice(0, 80));
    assert.match(body, /\r\nConnection: close\r\n/i);
    const chunked = await rawRequest(site.port, 'GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n');
    assert.match(chunked, /^HTTP\/1\.1 413 /, chunked.slice(0, 80));
    const huge = await rawRequest(site.port, `GET / HTTP/1.1\r\nHost: x\r\nX-Big: ${'y'.repeat(64 * 1024)}\r\n\r\n`);
    assert.match(huge, /^HTTP\/1\.1 431 /, huge.slice(0, 80));
    const long = await rawRequest(site.port, `GET /${'a'.repeat(64 * 1024)} HTTP/1.1\r\nHost: x\r\n\r\n`);
    assert.match(long, /^HTTP\/1\.1 431 /, long.slice(0, 80));
    assert.equal((await fetchFrom(site.port, '/')).status, 200);
  } finally {
    await site.close();
  }
});

// Whether a connection to the address and port is taken.
const reaches = (host, port) => new Promise((resolve) => {
  const socket = connect(port, host);
  socket.once('connect', () => { socket.destroy(); resolve(true); });
  socket.once('error', () => resolve(false));
});

test('it listens on loopback alone unless --host names another address; make web-serve HOST=... passes it', async () => {
  // 127.0.0.2 is this machine too, but not the address listened on.
  const site = await serveScratch();
  try {
    assert.equal(site.port > 0 && (await reaches('127.0.0.1', site.port)), true);
    assert.equal(await reaches('127.0.0.2', site.port), false, 'serve() listens on 127.0.0.1 alone');
  } finally {
    await site.close();
  }
  const scratch = makeSite();
  try {
    for (const [args, everywhere] of [[[], false], [['--host', '0.0.0.0'], true]]) {
      const served = await serveProcess(scratch, args);
      try {
        assert.equal(await reaches('127.0.0.1', served.port), true, `${args}: on loopback`);
        assert.equal(await reaches('127.0.0.2', served.port), everywhere, `${args}: beyond 127.0.0.1: ${served.said()}`);
        // Its other addresses are named when it serves them (if the machine has any).
        const others = Object.values(networkInterfaces()).flat().some((entry) => !entry.internal && entry.family === 'IPv4');
        assert.equal(/on this network:/.test(served.said()), everywhere && others, served.said());
      } finally {
        await served.stop();
      }
    }
  } finally {
    scratch.remove();
  }
  const make = spawnSync('make', ['-n', '-s', '-C', Root, 'web-serve', 'HOST=0.0.0.0', 'WEB_BUILD=the-site'], { encoding: 'utf8' });
  assert.match(make.stdout, /node web\/serve\.mjs the-site --host 0\.0\.0\.0/, make.stdout + make.stderr);
  const plain = spawnSync('make', ['-n', '-s', '-C', Root, 'web-serve', 'WEB_BUILD=the-site'], { encoding: 'utf8' });
  assert.match(plain.stdout, /node web\/serve\.mjs the-site\s*$/m, plain.stdout + plain.stderr);
});
