// Serves the built web site to browsers: node web/serve.mjs [DIR] [--port N]
// [--host H]. It listens on this machine alone (loopback) unless --host
// names another address (0.0.0.0: every interface, for the tablets of the
// local network). Only the site's files: nothing whose real path is outside
// DIR (a symbolic link that leads out is refused, one within is followed),
// nothing whose name begins with a dot (the build's own folders), only GET
// and HEAD without a body, requests and their headers bounded. A file is
// opened once and served from what was opened, so that one deleted,
// replaced or made unreadable meanwhile gets an error status, never a
// stopped server. Text and the program go gzipped to a browser that takes
// it (each file compressed once, kept while it is unchanged); a browser that
// has a file already is told so (ETag).
import { constants, realpathSync, statSync } from 'node:fs';
import { open, readlink, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { gzip } from 'node:zlib';

const gzipped = promisify(gzip);

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// Files whose bytes gzip makes smaller (fonts and pictures are packed already).
const Compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.webmanifest', '.json']);

// The bounds of a request: its line and headers, and the time it may take
// to send them and to be answered.
const MaxHeaderBytes = 16 * 1024;
const HeadersTimeoutMs = 10_000;
const RequestTimeoutMs = 30_000;

// Whether the request's Accept-Encoding takes gzip (not refused with q=0).
function takesGzip(request) {
  return String(request.headers['accept-encoding'] || '').split(',').some((entry) => {
    const [coding, ...params] = entry.trim().toLowerCase().split(';').map((part) => part.trim());
    return (coding === 'gzip' || coding === '*') && !params.some((param) => /^q=0(\.0*)?$/.test(param));
  });
}

// A file's gzipped bytes, made once for each version of it (its size and
// time of change, as the file opened has them).
const packed = new Map();
async function gzippedBytes(real, handle, stat) {
  const kept = packed.get(real);
  if (kept && kept.mtimeMs === stat.mtimeMs && kept.size === stat.size) return kept.bytes;
  const bytes = await gzipped(await handle.readFile(), { level: 9 });
  packed.set(real, { mtimeMs: stat.mtimeMs, size: stat.size, bytes });
  return bytes;
}

// The status for a request that names no file of the site.
class Refusal extends Error {
  constructor(status) {
    super(String(status));
    this.status = status;
  }
}

// The path a request names within the site, or null.
function pathFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://site').pathname);
  } catch {
    return null;
  }
  const parts = path.split('/').filter((part) => part !== '');
  if (parts.some((part) => part.startsWith('.') || part.includes('\\') || part.includes('\0'))) return null;
  const file = join(root, ...parts);
  return file === root || file.startsWith(root + sep) ? file : null;
}

const inside = (realRoot, real) => real === realRoot || real.startsWith(realRoot + sep);

// Where an open file really is: what the kernel says of its descriptor (no
// race with a link changed meanwhile), or its path's real path where /proc
// cannot say.
async function realPathOf(handle, file) {
  try {
    return (await readlink(`/proc/self/fd/${handle.fd}`)).replace(/ \(deleted\)$/, '');
  } catch {
    return realpath(file);
  }
}

// The refusal for a path that cannot be opened or followed.
function refusalOf(error) {
  if (['ENOENT', 'ENOTDIR', 'ENAMETOOLONG'].includes(error.code)) return new Refusal(404);
  if (['EACCES', 'EPERM', 'ELOOP'].includes(error.code)) return new Refusal(403);
  return error;
}

// Opens the file a path names (a folder's index.html) and checks what was
// opened: a regular file within the site. Nothing that leads out is opened
// (its real path is looked at first), and what was opened is looked at
// again by its descriptor, for a link changed in between. A FIFO never
// blocks the open. Throws a Refusal with the status to answer.
async function openInSite(realRoot, file, folderDone = false) {
  let handle;
  try {
    if (!inside(realRoot, await realpath(file))) throw new Refusal(403);
    handle = await open(file, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOCTTY);
  } catch (error) {
    throw error instanceof Refusal ? error : refusalOf(error);
  }
  try {
    const real = await realPathOf(handle, file);
    if (!inside(realRoot, real)) throw new Refusal(403);
    const stat = await handle.stat();
    if (stat.isDirectory() && !folderDone) {
      await handle.close();
      handle = null;
      return await openInSite(realRoot, join(file, 'index.html'), true);
    }
    if (!stat.isFile()) throw new Refusal(404);
    return { handle, file, real, stat };
  } catch (error) {
    if (handle) await handle.close().catch(() => {});
    throw error;
  }
}

const Reasons = { 403: 'forbidden\n', 404: 'not found\n', 413: 'a request has no body here\n', 500: 'cannot read it\n' };

// An error status, or, once the headers have gone, the connection ended.
function refuse(response, status, headers = {}) {
  if (response.headersSent) {
    response.destroy();
    return;
  }
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-cache', ...headers });
  response.end(Reasons[status]);
}

// Sends the bytes of the file opened, as many as its size said (a file cut
// short meanwhile ends the connection, so that the browser knows it has not
// got it whole); the file is closed however it ends.
function sendFile(response, handle, size) {
  if (size === 0) {
    handle.close().catch(() => {});
    response.end();
    return;
  }
  const stream = handle.createReadStream({ start: 0, end: size - 1 });
  let sent = 0;
  stream.on('data', (chunk) => { sent += chunk.length; });
  stream.on('error', () => response.destroy());
  stream.on('end', () => (sent < size ? response.destroy() : response.end()));
  // A browser that goes away stops the reading (and the file is closed).
  response.on('close', () => stream.destroy());
  response.on('error', () => stream.destroy());
  stream.pipe(response, { end: false });
}

async function answer(realRoot, root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD', Connection: 'close' }).end();
    return;
  }
  // Nothing is read of a body: a request that brings one is refused, and
  // its connection closed (so is that of any other method).
  if (Number(request.headers['content-length'] || 0) > 0 || request.headers['transfer-encoding']) {
    refuse(response, 413, { Connection: 'close' });
    return;
  }
  const file = pathFor(root, request.url);
  if (!file) {
    refuse(response, 404);
    return;
  }
  const { handle, file: opened, real, stat } = await openInSite(realRoot, file);
  let handed = false;
  try {
    const type = extname(opened);
    const compressible = Compressible.has(type);
    const gzip = compressible && takesGzip(request);
    const tag = `W/"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${gzip ? '-gz' : ''}"`;
    const headers = {
      'Content-Type': Types[type] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: tag,
      ...(compressible ? { Vary: 'Accept-Encoding' } : {}),
    };
    const known = String(request.headers['if-none-match'] || '').split(',').map((entry) => entry.trim());
    if (known.includes(tag) || known.includes('*')) {
      response.writeHead(304, headers).end();
      return;
    }
    if (gzip) {
      const bytes = await gzippedBytes(real, handle, stat);
      response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': bytes.length });
      response.end(request.method === 'HEAD' ? undefined : bytes);
      return;
    }
    response.writeHead(200, { ...headers, 'Content-Length': stat.size });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    handed = true;
    sendFile(response, handle, stat.size);
  } finally {
    if (!handed) await handle.close().catch(() => {});
  }
}

// Starts serving; resolves to the server once it listens.
export function serve(dir, { port = 8000, host = '127.0.0.1' } = {}) {
  const root = resolve(dir);
  const realRoot = realpathSync(root);
  const server = createServer({ maxHeaderSize: MaxHeaderBytes }, (request, response) => {
    answer(realRoot, root, request, response).catch((error) => {
      refuse(response, error instanceof Refusal ? error.status : 500);
    });
  });
  server.headersTimeout = HeadersTimeoutMs;
  server.requestTimeout = RequestTimeoutMs;
  return new Promise((resolveServer, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolveServer(server);
    });
  });
}

// The addresses by which other machines on the network reach this one.
function otherAddresses() {
  const found = [];
  for (const entries of Object.values(networkInterfaces())) {
    for (const entry of entries || []) {
      if (!entry.internal && entry.family === 'IPv4') found.push(entry.address);
    }
  }
  return found;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args.splice(at, 2)[1] : fallback;
  };
  const port = Number(option('--port', '8000'));
  const host = option('--host', '127.0.0.1');
  const dir = args[0] || 'build-web';
  try {
    statSync(join(dir, 'index.html'));
  } catch {
    console.error(`serve.mjs: no site in ${dir} (make web builds it)`);
    process.exit(1);
  }
  const server = await serve(dir, { port, host }).catch((error) => {
    console.error(`serve.mjs: cannot serve on ${host}:${port}: ${error.message}`);
    process.exit(1);
  });
  const listening = server.address().port;
  const everywhere = host === '0.0.0.0' || host === '::';
  const loopback = /^(127\.|::1$|localhost$)/.test(host);
  const name = everywhere || loopback ? 'localhost' : host.includes(':') ? `[${host}]` : host;
  console.log(`kemi: serving ${dir} on http://${name}:${listening}/ (works offline once opened)`);
  if (everywhere) {
    for (const address of otherAddresses()) {
      console.log(`  on this network: http://${address}:${listening}/ (plain http: runs, but not offline)`);
    }
  } else if (loopback) {
    console.log('  to this machine alone (--host 0.0.0.0, or make web-serve HOST=0.0.0.0, for the network)');
  }
  console.log('Ctrl-C stops it.');
}
