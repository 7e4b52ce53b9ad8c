// Texts handed to the program's functions: put in its memory (kemi.js's
// Module), on the page's thread or in the Odds panel's worker.

const encoder = new TextEncoder();

// Texts (a string or bytes each) put in the program's memory, each ended by
// a zero, for the time of use(their addresses).
export function inMemory(program, texts, use) {
  const bytes = texts.map((text) => (typeof text === 'string' ? encoder.encode(text) : text));
  const at = program._malloc(bytes.reduce((sum, b) => sum + b.length + 1, 0));
  const places = [];
  let place = at;
  for (const b of bytes) {
    program.HEAPU8.set(b, place);
    program.HEAPU8[place + b.length] = 0;
    places.push(place);
    place += b.length + 1;
  }
  try {
    return use(places);
  } finally {
    program._free(at);
  }
}
