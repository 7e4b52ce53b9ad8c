// Puts the page's ES modules into one classic script, for kemi.html (opened
// from a disk, where browsers load no modules). Each module becomes a
// function whose parameters are its imports and whose value is its exports;
// the modules run in the order a browser runs them (each after the modules
// it imports, in the order it imports them), each once. A module imported
// only by import('./file.js') runs when it is first asked for, as a
// browser loads it then.
//
// A module may use only what this wires, each at the start of a line:
//   import { name, other as alias } from './file.js';
//   import './file.js';
//   export function NAME / export async function NAME / export class NAME /
//   export const NAME
// and, anywhere, import('./file.js') (its promise of the module's exports);
// and nothing else of the kind: no `export let` (a module's state is its
// own, read through its functions), no default export, no `import *`, no
// other dynamic import, no import.meta; modules of one folder.
import { Script } from 'node:vm';

const Name = /^[A-Za-z_$][\w$]*$/;
const Import = /^import\s*(?:\{([^}]*)\}\s*from\s*)?'\.\/([\w-]+\.js)'[ \t]*;?[ \t]*$/gm;
const Export = /^export[ \t]+((?:async[ \t]+)?function\*?|class|const)[ \t]+([A-Za-z_$][\w$]*)/gm;
const Declaration = /^(?:(?:async[ \t]+)?function\*?|class|const|let|var)[ \t]+([A-Za-z_$][\w$]*)/gm;
const DynamicImport = /\bimport\(\s*'\.\/([\w-]+\.js)'\s*\)/g;

function fail(file, problem) {
  throw new Error(`${file}: ${problem}`);
}

// A module's imports ({ file, names: [{ name, as }] }), exports and body.
function parse(file, source) {
  const imports = [];
  let body = source.replace(Import, (statement, list, from) => {
    const names = list === undefined ? [] : list.split(',').map((part) => part.trim()).filter(Boolean).map((part) => {
      const [name, as = name, ...rest] = part.split(/\s+as\s+/);
      if (rest.length > 0 || !Name.test(name) || !Name.test(as)) fail(file, `cannot read the import "${part}"`);
      return { name, as };
    });
    imports.push({ file: from, names });
    return '';
  });
  const exports = [];
  body = body.replace(Export, (declaration, kind, name) => {
    exports.push(name);
    return `${kind} ${name}`;
  });
  const later = [];
  body = body.replace(DynamicImport, (call, from) => {
    later.push(from);
    return `load(${JSON.stringify(from)})`;
  });
  const stray = /^[ \t]*(?:import|export)\b.*$/m.exec(body);
  if (stray) fail(file, `only named imports from './file.js' and export function, class or const go in the bundle: ${stray[0].trim()}`);
  const dynamic = /\bimport\s*(?:\(|\.\s*meta\b)/.exec(body);
  if (dynamic) fail(file, `no dynamic import but import('./file.js'), and no import.meta, in the bundle: ${dynamic[0]}`);
  const declared = new Set([...body.matchAll(Declaration)].map((match) => match[1]));
  for (const { names } of imports) {
    for (const { as } of names) {
      if (declared.has(as)) fail(file, `${as} is imported and declared`);
    }
  }
  return { file, imports, exports, body, later };
}

// The modules that entry brings in, in the order they run; then those that
// only an import('./file.js') brings in, each after its own imports. read(file)
// gives a module's text.
function modulesOf(entry, read) {
  const order = [];
  const done = new Map();
  const visit = (file, path) => {
    if (done.has(file)) return;
    if (path.includes(file)) fail(file, `imports itself through ${[...path.slice(path.indexOf(file)), file].join(' -> ')}`);
    const module = parse(file, read(file));
    for (const { file: from, names } of module.imports) {
      visit(from, [...path, file]);
      const known = done.get(from).exports;
      for (const { name } of names) {
        if (!known.includes(name)) fail(file, `${from} exports no ${name}`);
      }
    }
    done.set(file, module);
    order.push(module);
  };
  visit(entry, []);
  const eager = order.length;
  for (let i = 0; i < order.length; ++i) {
    for (const file of order[i].later) visit(file, []);
  }
  return { order, eager };
}

// The classic script that runs the module entry and all it imports; and
// the modules' files, in the order they run (those imported later last).
export function bundle(entry, read) {
  const { order, eager } = modulesOf(entry, read);
  const parts = order.map(({ file, imports, exports, body }, i) => {
    const named = imports.filter(({ names }) => names.length > 0);
    const params = named.map(({ names }) => `{ ${names.map(({ name, as }) => (name === as ? name : `${name}: ${as}`)).join(', ')} }`);
    const run = `(function (${params.join(', ')}) {\n${body.trim()}\n` +
      `return Object.freeze({ ${exports.join(', ')} });\n})`;
    const key = JSON.stringify(file);
    if (i < eager) {
      const args = named.map(({ file: from }) => `modules[${JSON.stringify(from)}]`);
      return `// ${file}\nmodules[${key}] = ${run}(${args.join(', ')});\n`;
    }
    // Run when first asked for, after what it imports, in their order.
    const steps = imports.map(({ file: from, names }, k) =>
      `${names.length > 0 ? `const import${k} = ` : ''}need(${JSON.stringify(from)});\n`);
    const args = imports.flatMap(({ names }, k) => (names.length > 0 ? [`import${k}`] : []));
    return `// ${file}\nlater[${key}] = () => {\n${steps.join('')}return ${run}(${args.join(', ')});\n};\n`;
  });
  const loader = order.length > eager ? `const later = {};
// A module's exports, running it now if it waits to be asked for.
function need(file) {
  if (!(file in modules)) {
    const run = later[file];
    delete later[file];
    modules[file] = run();
  }
  return modules[file];
}
// What import('./file.js') gives: a promise of the module's exports.
function load(file) {
  return Promise.resolve(file).then(need);
}
` : '';
  const script = `(function () {\n'use strict';\nconst modules = {};\n${loader}\n${parts.join('\n')}})();\n`;
  try {
    new Script(script, { filename: `${entry} bundled` });
  } catch (error) {
    throw new Error(`the bundle of ${entry} does not parse: ${error.message}`);
  }
  return { script, files: order.map(({ file }) => file) };
}
