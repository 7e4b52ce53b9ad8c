// The functions of the program's WebAssembly that can be on the stack while
// it waits (an EM_ASYNC_JS call of the web console, which gives the page its
// thread back), so that Asyncify instruments those and no others.
//   node web/waits.mjs list PROGRAM.wasm PROGRAM.js OUT.txt
//     writes their names, one a line, as -sASYNCIFY_ONLY reads them
//   node web/waits.mjs check PROGRAM.wasm PROGRAM.js
//     fails, naming them, when Asyncify left any of them as it was
//   node web/waits.mjs why PROGRAM.wasm PROGRAM.js NAME
//     the calls by which the first of them whose name starts with NAME waits
// The WebAssembly is that of a link with its functions' names
// (--profiling-funcs); the JavaScript names the EM_ASYNC_JS functions.
//
// A function can wait when it calls one that can: directly; through an
// exception's invoke_* or a call_indirect, whose function index is followed
// through the function's stack and locals (and into what its callers pass
// for a parameter it never sets): a constant is that function; a load from
// slot K of the vtable of an object the call is also handed is a virtual
// call, reaching the functions that stand in slot K of the vtables in the
// data; any other index reaches every function of the table of its type
// whose pointer is taken (in the data or as a constant of the code), but
// those that vtables alone hold.
import { readFileSync, writeFileSync } from 'node:fs';
import { resolve as resolvePath } from 'node:path';
import { fileURLToPath } from 'node:url';

// ---- Reading the module -------------------------------------------------------

function readModule(bytes) {
  let pos = 8;
  const u32 = () => {
    let result = 0;
    let shift = 0;
    let byte;
    do {
      byte = bytes[pos++];
      result += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return result;
  };
  const s32 = () => {
    let result = 0;
    let shift = 0;
    let byte;
    do {
      byte = bytes[pos++];
      result |= (byte & 0x7f) << shift;
      shift += 7;
    } while (byte & 0x80);
    return shift < 32 && (byte & 0x40) ? result | (-1 << shift) : result;
  };
  const skipLeb = () => {
    while (bytes[pos++] & 0x80);
  };
  const text = () => {
    const length = u32();
    const value = bytes.toString('utf8', pos, pos + length);
    pos += length;
    return value;
  };
  const m = { types: [], funcType: [], imports: [], names: new Map(), table: [], data: [], bodies: [], exported: [] };
  // A constant expression: the i32 it gives, or null.
  const constExpr = () => {
    let value = null;
    for (;;) {
      const op = bytes[pos++];
      if (op === 0x0b) return value;
      if (op === 0x41) value = s32();
      else if (op === 0x23) { u32(); value = null; }
      else if (op === 0x42) skipLeb();
      else if (op === 0x43) pos += 4;
      else if (op === 0x44) pos += 8;
      else throw new Error(`waits.mjs: a constant expression with opcode ${op}`);
    }
  };
  if (bytes.readUInt32LE(0) !== 0x6d736100) throw new Error('waits.mjs: not WebAssembly');
  while (pos < bytes.length) {
    const id = bytes[pos++];
    const size = u32();
    const end = pos + size;
    if (id === 1) {
      for (let n = u32(); n > 0; --n) {
        if (bytes[pos++] !== 0x60) throw new Error('waits.mjs: a type that is no function');
        const paramCount = u32();
        const params = [...bytes.subarray(pos, pos + paramCount)];
        pos += paramCount;
        const resultCount = u32();
        const results = [...bytes.subarray(pos, pos + resultCount)];
        pos += resultCount;
        m.types.push({ params, results, key: `${params.join(',')}->${results.join(',')}` });
      }
    } else if (id === 2) {
      for (let n = u32(); n > 0; --n) {
        const module = text();
        const field = text();
        const kind = bytes[pos++];
        if (kind === 0) {
          m.imports.push({ module, field });
          m.funcType.push(u32());
        } else if (kind === 1) {
          pos++;
          if (u32() & 1) { u32(); u32(); } else u32();
        } else if (kind === 2) {
          if (u32() & 1) { u32(); u32(); } else u32();
        } else if (kind === 3) {
          pos += 2;
        }
      }
    } else if (id === 7) {
      for (let n = u32(); n > 0; --n) {
        text();
        const kind = bytes[pos++];
        const index = u32();
        if (kind === 0) m.exported.push(index);
      }
    } else if (id === 3) {
      for (let n = u32(); n > 0; --n) m.funcType.push(u32());
    } else if (id === 9) {
      for (let n = u32(); n > 0; --n) {
        const flags = u32();
        if (flags !== 0) throw new Error(`waits.mjs: an element segment of kind ${flags}`);
        const offset = constExpr();
        const count = u32();
        for (let i = 0; i < count; ++i) m.table[offset + i] = u32();
      }
    } else if (id === 10) {
      for (let n = u32(); n > 0; --n) {
        const length = u32();
        m.bodies.push({ start: pos, end: pos + length });
        pos += length;
      }
    } else if (id === 11) {
      for (let n = u32(); n > 0; --n) {
        const flags = u32();
        if (flags === 1) {
          pos += u32();  // passive: no address
          continue;
        }
        if (flags === 2) u32();
        const at = constExpr();
        const length = u32();
        if (at !== null) m.data.push({ at, bytes: bytes.subarray(pos, pos + length) });
        pos += length;
      }
    } else if (id === 0 && text() === 'name') {
      while (pos < end) {
        const sub = bytes[pos++];
        const subEnd = u32() + pos;
        if (sub === 1) {
          for (let n = u32(); n > 0; --n) {
            const index = u32();
            m.names.set(index, text());
          }
        }
        pos = subEnd;
      }
    }
    pos = end;
  }
  m.read = { u32, s32, skipLeb, byte: () => bytes[pos++], peek: () => bytes[pos], skip: (n) => { pos += n; },
    at: () => pos, seek: (to) => { pos = to; } };
  return m;
}

// ---- The calls of each function ---------------------------------------------------

// What is known of a value on the stack: a constant, a load from an offset,
// or nothing.
const Unknown = Object.freeze({});

// Each defined function's calls: { direct: [function], indirect: [{ type,
// callee }], invokes: [{ import, first }] } with callee and first what is
// known of the function index; and the globals it reads.
function callsOf(m, f) {
  const { u32, s32, skipLeb, byte, peek, skip, seek, at } = m.read;
  const paramCount = m.types[m.funcType[f]].params.length;
  const body = m.bodies[f - m.imports.length];
  seek(body.start);
  for (let n = u32(); n > 0; --n) {
    u32();
    skip(1);
  }
  // constants: every i32.const of the function, but those that are at once
  // the function index of a call (any other may be a function pointer
  // taken).
  const calls = { direct: [], indirect: [], invokes: [], globals: new Set(), setToConstants: new Set(), constants: [] };
  const calledConstants = new Set();
  // Each local's writes: what is known of the value, and where (the block
  // it is written in, directly, and its place in the body).
  const assigned = new Map();
  let place = 0;
  const assign = (local, value) => {
    if (!assigned.has(local)) assigned.set(local, []);
    assigned.get(local).push({ value, block: frames[frames.length - 1], place });
  };
  // A read of a local, with the blocks it stands in.
  const read = (local) => ({ local, blocks: new Set(frames), place });
  // What a value is, seen through the locals: a parameter the function
  // never sets, a local set once (a parameter set once, where that write
  // comes first: the read follows it in the block it is written in).
  const resolve = (value, depth = 0) => {
    if (value.local !== undefined) {
      const writes = assigned.get(value.local);
      if (writes === undefined) return value.local < paramCount ? { param: value.local } : Unknown;
      if (writes.length !== 1 || depth >= 8) return Unknown;
      const [write] = writes;
      const first = value.local >= paramCount || (value.blocks.has(write.block) && value.place > write.place);
      return first ? resolve(write.value, depth + 1) : Unknown;
    }
    if (value.load !== undefined) return { load: value.load, from: resolve(value.from, depth + 1) };
    return value;
  };
  // A function index loaded from slot K of the vtable of an object that is
  // also an argument of the call (obj->vptr[K](..., obj, ...)) is a virtual
  // call: { slot: K }; any other stays as it is known.
  const virtualSlot = (callee, args) => {
    const vptr = callee.from;
    if (callee.load === undefined || vptr === undefined || vptr.load !== 0 || vptr.from === Unknown) return callee;
    const object = JSON.stringify(vptr.from);
    return args.some((arg) => JSON.stringify(arg) === object) ? { slot: callee.load } : callee;
  };
  const stack = [];
  const frames = [{ height: 0, results: 0 }];
  const pop = () => (stack.length > frames[frames.length - 1].height ? stack.pop() : Unknown);
  const pops = (n) => {
    const values = [];
    for (let i = 0; i < n; ++i) values.unshift(pop());
    return values;
  };
  const push = (value = Unknown) => stack.push(value);
  // After a branch, a return or unreachable: nothing more is known of the
  // stack until the block ends.
  const dead = () => {
    stack.length = frames[frames.length - 1].height;
  };
  const blockResults = () => {
    const kind = peek();
    if (kind === 0x40) { skip(1); return { params: 0, results: 0 }; }
    if (kind >= 0x6f && kind <= 0x7f) { skip(1); return { params: 0, results: 1 }; }
    const t = m.types[s32()];
    return { params: t.params.length, results: t.results.length };
  };
  const enter = () => {
    const { params, results } = blockResults();
    const args = pops(params);
    frames.push({ height: stack.length, results });
    args.forEach(push);
  };
  const callOf = (index, args) => {
    const type = m.types[m.funcType[index]];
    const name = m.names.get(index) || '';
    if (index < m.imports.length && /^(?:legalimport\$)?invoke_[vijfd]+$/.test(name)) {
      calls.invokes.push({ import: index, first: args[0], args: args.slice(1) });
      calledConstants.add(args[0]);
    } else {
      calls.direct.push({ f: index, args });
    }
    return type;
  };
  while (at() < body.end) {
    ++place;
    const op = byte();
    if (op === 0x00) dead();
    else if (op === 0x01) { /* nop */ }
    else if (op === 0x02 || op === 0x03) enter();
    else if (op === 0x04) { pop(); enter(); }
    else if (op === 0x05) {
      // The else arm: a block of its own (what its then arm wrote it does
      // not follow).
      const frame = frames.pop();
      stack.length = frame.height;
      frames.push({ height: frame.height, results: frame.results });
    } else if (op === 0x0b) {
      const frame = frames.pop();
      stack.length = frame.height;
      for (let i = 0; i < frame.results; ++i) push();
      if (frames.length === 0) break;
    } else if (op === 0x0c) { u32(); dead(); }
    else if (op === 0x0d) { u32(); pop(); }
    else if (op === 0x0e) { for (let n = u32(); n >= 0; --n) u32(); pop(); dead(); }
    else if (op === 0x0f) dead();
    else if (op === 0x10) {
      const index = u32();
      const type = m.types[m.funcType[index]];
      const args = pops(type.params.length);
      callOf(index, args);
      for (let i = 0; i < type.results.length; ++i) push();
    } else if (op === 0x11) {
      const type = u32();
      u32();
      const callee = pop();
      const args = pops(m.types[type].params.length);
      calls.indirect.push({ type, callee, args });
      calledConstants.add(callee);
      for (let i = 0; i < m.types[type].results.length; ++i) push();
    } else if (op === 0x1a) pop();
    else if (op === 0x1b) { pops(3); push(); }
    else if (op === 0x1c) { skip(u32()); pops(3); push(); }
    else if (op === 0x20) {
      push(read(u32()));
    } else if (op === 0x21) assign(u32(), pop());
    else if (op === 0x22) {
      const local = u32();
      const value = pop();
      assign(local, value);
      push(value);
    }
    else if (op === 0x23) { calls.globals.add(u32()); push(); }
    else if (op === 0x24) {
      const global = u32();
      if (pop().constant !== undefined) calls.setToConstants.add(global);
    }
    else if (op === 0x25) { u32(); pop(); push(); }
    else if (op === 0x26) { u32(); pops(2); }
    else if (op >= 0x28 && op <= 0x35) {
      u32();
      const offset = u32();
      push({ load: offset, from: pop() });
    } else if (op >= 0x36 && op <= 0x3e) { u32(); u32(); pops(2); }
    else if (op === 0x3f) { skip(1); push(); }
    else if (op === 0x40) { skip(1); pop(); push(); }
    else if (op === 0x41) {
      const constant = { constant: s32() };
      calls.constants.push(constant);
      push(constant);
    }
    else if (op === 0x42) { skipLeb(); push(); }
    else if (op === 0x43) { skip(4); push(); }
    else if (op === 0x44) { skip(8); push(); }
    else if (op === 0x45 || op === 0x50 || (op >= 0x67 && op <= 0x69) || (op >= 0x79 && op <= 0x7b) ||
             (op >= 0x8b && op <= 0x91) || (op >= 0x99 && op <= 0x9f) || (op >= 0xa7 && op <= 0xc4)) {
      pop();
      push();
    } else if ((op >= 0x46 && op <= 0x4f) || (op >= 0x51 && op <= 0x66) || (op >= 0x6a && op <= 0x78) ||
               (op >= 0x7c && op <= 0x8a) || (op >= 0x92 && op <= 0x98) || (op >= 0xa0 && op <= 0xa6)) {
      pops(2);
      push();
    } else if (op === 0xd0) { skip(1); push(); }
    else if (op === 0xd1) { pop(); push(); }
    else if (op === 0xd2) { u32(); push(); }
    else if (op === 0xfc) {
      const sub = u32();
      if (sub <= 7) { pop(); push(); }
      else if (sub === 8) { u32(); skip(1); pops(3); }
      else if (sub === 9 || sub === 13) u32();
      else if (sub === 10) { skip(2); pops(3); }
      else if (sub === 11) { skip(1); pops(3); }
      else if (sub === 12 || sub === 14) { u32(); u32(); pops(3); }
      else if (sub === 15) { u32(); pops(2); push(); }
      else if (sub === 16) { u32(); push(); }
      else if (sub === 17) { u32(); pops(3); }
      else throw new Error(`waits.mjs: opcode 0xfc ${sub}`);
    } else {
      throw new Error(`waits.mjs: opcode 0x${op.toString(16)} in ${m.names.get(f) || f}`);
    }
  }
  calls.constants = calls.constants.filter((c) => !calledConstants.has(c)).map((c) => c.constant);
  for (const call of calls.direct) call.args = call.args.map((arg) => resolve(arg));
  for (const call of calls.indirect) call.callee = virtualSlot(resolve(call.callee), call.args.map((arg) => resolve(arg)));
  for (const call of calls.invokes) call.first = virtualSlot(resolve(call.first), call.args.map((arg) => resolve(arg)));
  return calls;
}

// ---- Which functions can wait -------------------------------------------------------

// The slots of the vtables in the data: for each table index, the offsets K
// (from the vtable's first slot, where an object's vtable pointer points)
// at which it stands in a vtable. A vtable is a run of table indices after
// its offset to the top (0, or below for a base's part) and its type_info,
// an object whose second word points to the type's mangled name.
function vtableSlots(m) {
  const memory = new Map();  // word address -> word, of the data
  for (const { at, bytes } of m.data) {
    for (let p = (4 - (at % 4)) % 4; p + 4 <= bytes.length; p += 4) memory.set(at + p, bytes.readUInt32LE(p));
  }
  const byteAt = (address) => {
    for (const { at, bytes } of m.data) if (address >= at && address < at + bytes.length) return bytes[address - at];
    return undefined;
  };
  const isMangledName = (address) => {
    let length = 0;
    for (let c = byteAt(address); c !== 0; c = byteAt(address + ++length)) {
      if (c === undefined || length > 400 || !/[0-9A-Za-z_]/.test(String.fromCharCode(c))) return false;
    }
    return length > 0;
  };
  const isTypeInfo = (address) => address % 4 === 0 && memory.has(address) && memory.has(address + 4) &&
    isMangledName(memory.get(address + 4));
  const isIndex = (word) => word > 0 && word < m.table.length && m.table[word] !== undefined;
  const slots = new Map();
  const inVtables = new Set();
  for (const [address, word] of memory) {
    const offsetToTop = memory.get(address - 8);
    if (!isIndex(word) || offsetToTop === undefined || (offsetToTop | 0) > 0 || (offsetToTop | 0) < -65536 ||
        !isTypeInfo(memory.get(address - 4))) continue;
    for (let at = address; isIndex(memory.get(at)); at += 4) {
      const index = memory.get(at);
      if (!slots.has(index)) slots.set(index, new Set());
      slots.get(index).add(at - address);
      inVtables.add(at);
    }
  }
  // The table indices the data holds outside vtables (any word that could
  // be one).
  const inData = new Set();
  for (const [address, word] of memory) if (isIndex(word) && !inVtables.has(address)) inData.add(word);
  return { slots, inData };
}

export function waitingFunctions(wasm, glue) {
  const m = readModule(wasm);
  const asyncNames = new Set([...glue.matchAll(/function __asyncjs__([A-Za-z_$][\w$]*)/g)].map((match) => match[1]));
  if (asyncNames.size === 0) throw new Error('waits.mjs: the program has no EM_ASYNC_JS function');
  if (m.names.size === 0) throw new Error('waits.mjs: the WebAssembly has no names (link it with --profiling-funcs)');
  const count = m.funcType.length;
  const typeKey = (f) => m.types[m.funcType[f]].key;
  const { slots, inData } = vtableSlots(m);
  const tableByType = new Map();
  for (let index = 0; index < m.table.length; ++index) {
    const f = m.table[index];
    if (f === undefined) continue;
    const key = typeKey(f);
    if (!tableByType.has(key)) tableByType.set(key, []);
    tableByType.get(key).push({ index, f });
  }
  // Every function's calls, and what its callers pass it.
  const calls = [];
  m.globalsRead = [];
  m.globalsSetToConstants = [];
  const passed = Array.from({ length: count }, () => []);
  for (let f = m.imports.length; f < count; ++f) {
    calls[f] = callsOf(m, f);
    m.globalsRead[f] = calls[f].globals;
    m.globalsSetToConstants[f] = calls[f].setToConstants;
    for (const { f: g, args } of calls[f].direct) passed[g].push({ caller: f, args });
  }
  // Functions that may be called with any arguments: those of the table,
  // the exports, the imports.
  const open = new Set([...m.table.filter((f) => f !== undefined), ...m.exported]);
  // The table indices taken as function pointers: in the data outside
  // vtables, or a constant of the code that is not at once a call's.
  const taken = new Set(inData);
  const inCode = new Set();
  for (let f = m.imports.length; f < count; ++f) for (const c of calls[f].constants) inCode.add(c);
  inCode.forEach((c) => taken.add(c));
  // The functions a call through a function index of this type may reach,
  // when the index is known as `known` in function f.
  const reach = (key, known, f, depth = 0) => {
    const entries = tableByType.get(key) || [];
    if (known.constant !== undefined) {
      const g = m.table[known.constant];
      if (g !== undefined && typeKey(g) === key) return [g];
    }
    if (known.slot !== undefined) {
      return entries.filter(({ index }) => slots.has(index) && slots.get(index).has(known.slot)).map(({ f: g }) => g);
    }
    // A parameter the function never changes, of a function called only
    // directly: what its callers pass.
    const { param } = known;
    if (param !== undefined && depth < 4 && !open.has(f)) {
      const found = new Set();
      for (const { caller, args } of passed[f]) {
        for (const g of reach(key, args[param] || Unknown, caller, depth + 1)) found.add(g);
      }
      return [...found];
    }
    // Any function of the table of this type whose pointer is taken, in
    // the data or as a constant of the code; but a function the vtables
    // hold, and no constant, is reached through them alone (a pointer to a
    // virtual member is its vtable offset).
    return entries.filter(({ index }) => taken.has(index) && (!slots.has(index) || inCode.has(index))).map(({ f: g }) => g);
  };
  const Letter = { i: 127, j: 126, f: 125, d: 124 };
  const invokeTarget = (name) => {
    const [result, ...params] = /invoke_([vijfd]+)$/.exec(name)[1];
    return `${params.map((c) => Letter[c]).join(',')}->${result === 'v' ? '' : Letter[result]}`;
  };
  const callees = Array.from({ length: count }, () => new Set());
  for (let f = m.imports.length; f < count; ++f) {
    for (const { f: g } of calls[f].direct) callees[f].add(g);
    for (const { type, callee } of calls[f].indirect) {
      for (const g of reach(m.types[type].key, callee, f)) callees[f].add(g);
    }
    for (const { import: i, first } of calls[f].invokes) {
      for (const g of reach(invokeTarget(m.names.get(i)), first, f)) callees[f].add(g);
    }
  }
  const callers = Array.from({ length: count }, () => []);
  callees.forEach((set, f) => set.forEach((g) => callers[g].push(f)));
  const waits = new Set();
  const todo = [];
  for (let i = 0; i < m.imports.length; ++i) {
    if (asyncNames.has(m.names.get(i))) {
      waits.add(i);
      todo.push(i);
    }
  }
  if (todo.length !== asyncNames.size) throw new Error('waits.mjs: an EM_ASYNC_JS function is not among the imports');
  const via = new Map();
  while (todo.length > 0) {
    const g = todo.pop();
    for (const f of callers[g]) {
      if (!waits.has(f)) {
        waits.add(f);
        via.set(f, g);
        todo.push(f);
      }
    }
  }
  m.via = via;
  return { m, waiting: [...waits].filter((f) => f >= m.imports.length) };
}

// The global that holds Asyncify's state: the one asyncify_start_unwind
// sets to a constant (it sets its data to its argument). Every function
// Asyncify instruments reads it.
function stateGlobalOf(m) {
  const start = [...m.names].find(([, name]) => name === 'asyncify_start_unwind');
  if (!start) throw new Error('waits.mjs: no asyncify_start_unwind in the program (is it linked with ASYNCIFY?)');
  const set = [...m.globalsSetToConstants[start[0]]];
  if (set.length !== 1) throw new Error('waits.mjs: asyncify_start_unwind does not set one global to a constant');
  return set[0];
}

if (process.argv[1] && resolvePath(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [mode, wasmPath, gluePath, out] = process.argv.slice(2);
  if (!['list', 'check', 'why'].includes(mode) || !gluePath || (mode !== 'check' && !out)) {
    console.error('usage: node web/waits.mjs list|check|why PROGRAM.wasm PROGRAM.js [OUT.txt | NAME]');
    process.exit(2);
  }
  const wasm = readFileSync(wasmPath);
  const { m, waiting } = waitingFunctions(wasm, readFileSync(gluePath, 'utf8'));
  if (mode === 'list') {
    // Emscripten reads a '.' of a name as a blank: each stands as '*', the
    // list's wildcard.
    const names = [...new Set(waiting.map((f) => m.names.get(f).replace(/\./g, '*')))].sort();
    writeFileSync(out, names.join('\n') + '\n');
  } else if (mode === 'why') {
    // The calls by which the first waiting function whose name starts so waits.
    const found = waiting.find((f) => m.names.get(f).startsWith(out));
    if (found === undefined) console.log(`no function that waits starts with ${out}`);
    for (let f = found; f !== undefined; f = m.via.get(f)) console.log(m.names.get(f));
  } else {
    const state = stateGlobalOf(m);
    const missing = waiting.filter((f) => !m.globalsRead[f].has(state)).map((f) => m.names.get(f));
    if (missing.length > 0) {
      console.error('waits.mjs: these functions can be on the stack while the program waits, but Asyncify ' +
        `left them as they were (is the list of the build's first link out of date?):\n  ${missing.join('\n  ')}`);
      process.exit(1);
    }
  }
}
