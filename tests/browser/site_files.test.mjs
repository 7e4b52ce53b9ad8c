// The site folder (make web) holds the site alone, as it is copied to a
// host: the files the service worker serves, the worker itself, kemi.html
// and the follower's page at the table, which the page's worker does not
// keep (each perhaps with a compressed copy beside it), and nothing
// else: no build tree, no hidden file, nothing that names the machine the
// site was built on. Needs no browser.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const Root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const Site = resolve(process.env.KEMI_WEB_SITE || join(Root, 'build-web'));
if (!existsSync(join(Site, 'sw.js'))) {
  console.log('skipped: no web site (make web)');
  process.exit(77);
}

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    return entry.isDirectory() ? filesUnder(path) : [relative(Site, path)];
  });
}

// The worker's list of the files it caches, as web/pack.mjs writes it in.
const worker = readFileSync(join(Site, 'sw.js'), 'utf8');
const list = worker.match(/const Files = (\[[^\]]*\]);/);
if (!list) throw new Error('sw.js has no list of files');
const served = new Set(JSON.parse(list[1]).filter((name) => name !== './'));
served.add('sw.js');
served.add('kemi.html');
for (const name of ['follow.html', 'follow.css', 'follow.mjs', 'follow_feed.mjs']) served.add(name);

const problems = [];
const found = filesUnder(Site);
for (const name of found) {
  const original = name.replace(/\.(gz|br)$/, '');
  if (!served.has(name) && !served.has(original)) problems.push(`${name} is no file of the site`);
}
for (const name of served) {
  if (!found.includes(name)) problems.push(`${name} is served but missing`);
}
// Text files naming the folders of the build: the site would publish them.
for (const name of found.filter((n) => /\.(html|js|css|webmanifest)$/.test(n))) {
  const text = readFileSync(join(Site, name), 'utf8');
  for (const folder of [Root, Site]) {
    if (text.includes(folder)) problems.push(`${name} names the build folder ${folder}`);
  }
}

if (problems.length > 0) {
  console.error(`The site folder ${Site} holds more than the site:\n  ${problems.join('\n  ')}`);
  process.exit(1);
}
console.log(`site_files: ${found.length} files, all of the site`);
