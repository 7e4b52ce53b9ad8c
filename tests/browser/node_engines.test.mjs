// Every npm package the lock file pins runs on Debian 12's own Node.js
// (18.20.4): each one's engines field takes that version, as does the
// project's own. A newer node on a developer's machine hides a package
// that needs more, until a plain Debian runs the tests.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { Root } from './site.mjs';

const DebianNode = [18, 20, 4];

// Whether a version meets an npm range: the forms engines fields use
// ("*", "x", ">=18", ">= 14.21.0", "^22.1||^24", "6.* || 8.* || >= 10.*",
// "18 - 22", "<=20"). A form not understood is an error, not a pass.
function satisfies(version, range) {
  const parse = (text) => {
    const parts = text.replace(/^v/, '').split('.');
    return [0, 1, 2].map((i) => (parts[i] === undefined || /^[x*]$/i.test(parts[i]) ? null : Number(parts[i])));
  };
  const compare = (a, b) => {
    for (let i = 0; i < 3; ++i) if ((a[i] ?? 0) !== (b[i] ?? 0)) return (a[i] ?? 0) - (b[i] ?? 0);
    return 0;
  };
  const matchesPartial = (v, wanted) => wanted.every((part, i) => part === null || part === v[i]);
  const one = (comparator) => {
    const match = /^(>=|<=|>|<|=|\^|~)?\s*(v?[0-9x*]+(?:\.[0-9x*]+){0,2})$/i.exec(comparator);
    if (!match) throw new Error(`not an engines range this test knows: "${range}"`);
    const [, op = '', text] = match;
    const wanted = parse(text);
    const floor = wanted.map((part) => part ?? 0);
    switch (op) {
      case '>=': return compare(version, floor) >= 0;
      // A partial version stands for all it names: >18 is past every 18.x, <=18 takes them all.
      case '>': return compare(version, floor) > 0 && !matchesPartial(version, wanted);
      case '<=': return compare(version, floor) <= 0 || matchesPartial(version, wanted);
      case '<': return compare(version, floor) < 0;
      case '^': return compare(version, floor) >= 0 && version[0] === floor[0];
      case '~': return compare(version, floor) >= 0 && version[0] === floor[0] && version[1] === floor[1];
      default: return matchesPartial(version, wanted);
    }
  };
  return range.split('||').some((alternative) => {
    const text = alternative.trim();
    if (text === '' || text === '*' || /^x$/i.test(text)) return true;
    const hyphen = /^(\S+)\s+-\s+(\S+)$/.exec(text);
    if (hyphen) return one(`>=${hyphen[1]}`) && one(`<=${hyphen[2]}`);
    return text.replace(/(>=|<=|>|<|=|\^|~)\s+/g, '$1').split(/\s+/).every(one);
  });
}

test('the engines reader reads the ranges as npm does', () => {
  for (const [range, meets] of [
    ['>=18', true], ['>= 14.21.0', true], ['>=18.20.5', false], ['>=20', false], ['^18.0.0', true],
    ['^22.23.4||^24.22.1||>=26.12.1', false], ['6.* || 8.* || >= 10.*', true], ['18.x', true], ['16.x', false],
    ['>=12 <19', true], ['>=12 <18.20', false], ['16 - 18', true], ['16 - 18.19', false], ['>18', false],
    ['>17', true], ['<=18', true], ['*', true], ['~18.19.0', false], ['~18.20.1', true],
  ]) {
    assert.equal(satisfies(DebianNode, range), meets, range);
  }
  assert.throws(() => satisfies(DebianNode, 'lts/hydrogen'));
});

test("every package pinned in package-lock.json, and the project, take Debian 12's node 18.20.4", () => {
  const lock = JSON.parse(readFileSync(join(Root, 'package-lock.json'), 'utf8'));
  const refused = [];
  let read = 0;
  for (const [path, entry] of Object.entries(lock.packages)) {
    const wanted = entry.engines && entry.engines.node;
    if (!wanted) continue;
    read += 1;
    if (!satisfies(DebianNode, wanted)) refused.push(`${path || 'the project'} ${entry.version || ''}: node ${wanted}`);
  }
  assert.deepEqual(refused, []);
  const project = JSON.parse(readFileSync(join(Root, 'package.json'), 'utf8'));
  assert.ok(project.engines && satisfies(DebianNode, project.engines.node), 'package.json says which node it needs');
  assert.ok(read > 1);
});
