// Puts the web site together: the page's files and the built program into
// the site folder (the page, its scripts and style sheets without their
// comments: minify.mjs), the service worker with the list of every file (and a
// version that changes with any of them), and kemi.html, the whole site in
// one file that opens from a disk, its modules bundled (bundle.mjs).
//   node web/pack.mjs --from web --program DIR --to SITE --version V
//                     [--apart FILE,FILE...] FILE...
// The files --apart names (the follower's page at the table, which the
// table's host serves from the same folder) are in the site but not the
// page's: its service worker does not keep them.
// The files' scripts (*.js) are the modules of the page, page.js and all it
// imports, and those of the Odds panel's worker, odds_worker.js and all it
// imports, which the site has bundled in one classic script: no more, no
// fewer.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

import { bundle } from './bundle.mjs';
import { minifyPage, minifyScript, minifyStyle } from './minify.mjs';

function parse(argv) {
  const args = { files: [] };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i].startsWith('--')) args[argv[i].slice(2)] = argv[++i];
    else args.files.push(argv[i]);
  }
  for (const name of ['from', 'program', 'to', 'version']) {
    if (!args[name]) throw new Error(`pack.mjs: --${name} is missing`);
  }
  return args;
}

const args = parse(process.argv.slice(2));
const ProgramFiles = ['kemi.js', 'kemi.wasm'];
const Entry = 'page.js';
const Worker = 'odds_worker.js';

// A file of web/ as the site has it.
function sent(name) {
  const path = join(args.from, name);
  if (name.endsWith('.js')) return minifyScript(readFileSync(path, 'utf8'));
  if (name.endsWith('.css')) return minifyStyle(readFileSync(path, 'utf8'));
  if (name.endsWith('.html')) return minifyPage(readFileSync(path, 'utf8'));
  if (name.endsWith('.webmanifest')) return `${JSON.stringify(JSON.parse(readFileSync(path, 'utf8')))}\n`;
  return readFileSync(path);
}

// The page's modules, bundled for kemi.html, and the worker; each a file
// of the site, so that the service worker keeps it.
const page = bundle(Entry, (name) => sent(name));
const worker = bundle(Worker, (name) => sent(name));
const modules = [...new Set([...page.files, ...worker.files])];
const scripts = args.files.filter((name) => name.endsWith('.js'));
for (const name of modules.filter((file) => !scripts.includes(file))) {
  throw new Error(`pack.mjs: ${name}, a module of the page, is not among the site's files (web/CMakeLists.txt)`);
}
for (const name of scripts.filter((file) => !modules.includes(file))) {
  throw new Error(`pack.mjs: ${name} is among the site's files but no module of the page`);
}

function write(name, bytes) {
  const target = join(args.to, name);
  mkdirSync(dirname(target), { recursive: true });
  writeFileSync(target, bytes);
}
for (const name of args.files) write(name, sent(name));
// A worker's script is a classic one: the worker's modules in one.
write(Worker, minifyScript(worker.script));
for (const name of ProgramFiles) {
  mkdirSync(args.to, { recursive: true });
  copyFileSync(join(args.program, name), join(args.to, name));
}

const apart = (args.apart || '').split(',').filter((name) => name !== '');
for (const name of apart.filter((file) => !args.files.includes(file))) {
  throw new Error(`pack.mjs: ${name}, set apart, is not among the site's files`);
}
const siteFiles = [...args.files, ...ProgramFiles];
const pageFiles = siteFiles.filter((name) => !apart.includes(name));
const read = (name) => readFileSync(join(args.to, name));

// The service worker: its cache holds every file of the page; its version
// names them all.
const hash = createHash('sha256');
for (const name of pageFiles) hash.update(name).update(read(name));
const version = `${args.version}-${hash.digest('hex').slice(0, 12)}`;
const serviceWorker = minifyScript(readFileSync(join(args.from, 'sw.js'), 'utf8'))
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("['@FILES@']", JSON.stringify(['./', ...pageFiles]));
writeFileSync(join(args.to, 'sw.js'), serviceWorker);

// The single file: every file inlined, nothing fetched.
const dataUrl = (name, type) => `data:${type};base64,${read(name).toString('base64')}`;
// Text that goes inside a script element must not close it.
const scriptText = (text) => text.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');

function replaceOnce(text, from, to) {
  if (!text.includes(from)) throw new Error(`pack.mjs: index.html has no ${from}`);
  return text.replace(from, () => to);
}

let single = read('index.html').toString('utf8');
const style = read('kemi.css').toString('utf8')
  .replace('url("font/kemi-vga.woff2")', `url("${dataUrl('font/kemi-vga.woff2', 'font/woff2')}")`);
single = replaceOnce(single, '<link rel="manifest" href="manifest.webmanifest">\n', '');
single = replaceOnce(single, '<link rel="apple-touch-icon" sizes="180x180" href="icons/kemi-180.png">\n', '');
// The program and the font are inlined below: nothing to fetch ahead.
single = single.replace(/<link rel="preload" [^>]*>\n/g, '');
single = replaceOnce(single, 'href="icons/kemi-192.png"', `href="${dataUrl('icons/kemi-192.png', 'image/png')}"`);
// The Odds panel's style sheet stands with the page's (the panel finds it by
// data-odds: from a disk it could load no other file).
single = replaceOnce(single, '<link rel="stylesheet" href="kemi.css">',
  `<style>\n${style}</style>\n<style data-odds>\n${read('odds.css')}</style>`);
// The program's WebAssembly goes in as its bytes (Module.wasmBinary), before
// the program; kemiSingleFile tells the page that it is this file.
const wasmBytes = `(() => {
  const bytes = window.atob("${read('kemi.wasm').toString('base64')}");
  const wasm = new Uint8Array(bytes.length);
  for (let i = 0; i < bytes.length; ++i) wasm[i] = bytes.charCodeAt(i);
  window.kemiSingleFile = true;
  window.Module = { wasmBinary: wasm };
})();`;
// The program's script and the worker's are kept by id, for the worker's
// blob (a page opened from a disk can start no worker from a file).
single = replaceOnce(single, '<script defer src="kemi.js"></script>',
  `<script>\n${wasmBytes}\n</script>\n<script id="kemi-program">\n${scriptText(read('kemi.js').toString('utf8'))}</script>`);
single = replaceOnce(single, `<script type="module" src="${Entry}"></script>`,
  `<script>\n${scriptText(page.script)}</script>\n` +
  `<script type="text/plain" id="kemi-odds-worker">\n${scriptText(read(Worker).toString('utf8'))}</script>`);
writeFileSync(join(args.to, 'kemi.html'), single);

// Files an earlier build left in the site folder (a module since removed):
// the folder holds the site alone.
const kept = new Set([...siteFiles, 'sw.js', 'kemi.html']);
function removeLeftOvers(dir) {
  for (const found of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, found.name);
    const name = path.slice(args.to.length + 1);
    if (found.isDirectory()) {
      removeLeftOvers(path);
      if (readdirSync(path).length === 0) rmSync(path, { recursive: true });
    } else if (!kept.has(name) && !kept.has(name.replace(/\.(gz|br)$/, ''))) {
      rmSync(path);
    }
  }
}
removeLeftOvers(args.to);
