// The site's server (web/serve.mjs), as a browser meets it: text and the
// program gzipped when the browser takes gzip, with the types and the Vary
// that caches need; a file the browser has already costs nothing; nothing
// but the site's own files is served.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { gunzipSync } from 'node:zlib';

import { Root, Site, skipWithout } from './site.mjs';

skipWithout([]);
const { serve } = await import(join(Root, 'web', 'serve.mjs'));

let server;
before(async () => {
  server = await serve(Site, { port: 0, host: '127.0.0.1' });
});
after(() => new Promise((done) => server.close(done)));

function fetchRaw(path, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const asked = request({ host: '127.0.0.1', port: server.address().port, path, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    asked.on('error', reject);
    asked.end();
  });
}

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
