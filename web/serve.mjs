// Serves the built web site to browsers on this machine and the local
// network: node web/serve.mjs [DIR] [--port N] [--host H]. Only the site's
// files: nothing outside DIR, nothing whose name begins with a dot (the
// build's own folders), only GET and HEAD. Text and the program go gzipped
// to a browser that takes it (each file compressed once, kept while it is
// unchanged); a browser that has a file already is told so (ETag).
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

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

// Whether the request's Accept-Encoding takes gzip (not refused with q=0).
function takesGzip(request) {
  return String(request.headers['accept-encoding'] || '').split(',').some((entry) => {
    const [coding, ...params] = entry.trim().toLowerCase().split(';').map((part) => part.trim());
    return (coding === 'gzip' || coding === '*') && !params.some((param) => /^q=0(\.0*)?$/.test(param));
  });
}

// A file's gzipped bytes, made once for each version of it.
const gzipped = new Map();
function gzippedBytes(file, stat) {
  const kept = gzipped.get(file);
  if (kept && kept.mtimeMs === stat.mtimeMs && kept.size === stat.size) return kept.bytes;
  const bytes = gzipSync(readFileSync(file), { level: 9 });
  gzipped.set(file, { mtimeMs: stat.mtimeMs, size: stat.size, bytes });
  return bytes;
}

// The file a request names, or null.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://site').pathname);
  } catch {
    return null;
  }
  const parts = path.split('/').filter((part) => part !== '');
  if (parts.some((part) => part.startsWith('.') || part.includes('\\') || part.includes('\0'))) return null;
  let file = join(root, ...parts);
  if (file !== root && !file.startsWith(root + sep)) return null;
  try {
    if (statSync(file).isDirectory()) file = join(file, 'index.html');
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Starts serving; resolves to the server once it listens.
export function serve(dir, { port = 8000, host = '0.0.0.0' } = {}) {
  const root = resolve(dir);
  const server = createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = fileFor(root, request.url);
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const stat = statSync(file);
    const type = extname(file);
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
      const bytes = gzippedBytes(file, stat);
      response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': bytes.length });
      response.end(request.method === 'HEAD' ? undefined : bytes);
      return;
    }
    response.writeHead(200, { ...headers, 'Content-Length': stat.size });
    if (request.method === 'HEAD') response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((resolveServer, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolveServer(server));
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
  const host = option('--host', '0.0.0.0');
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
  console.log(`kemi: serving ${dir} on http://localhost:${listening}/ (works offline once opened)`);
  if (host === '0.0.0.0') {
    for (const address of otherAddresses()) {
      console.log(`  on this network: http://${address}:${listening}/ (plain http: runs, but not offline)`);
    }
  }
  console.log('Ctrl-C stops it.');
}
