// The page's options, from its address: ?seed=N repeatable rolls; ?quiet no
// sounds; ?mono the monitor question, as kemi without C asks it; ?new start
// afresh, forgetting what is kept of a turn; ?contrast the high-contrast
// colours.

const MaxSeed = (1n << 64n) - 1n;

// The options of an address's search part: { seed: { low, high } or null,
// quiet, mono, fresh, contrast }, with problem set when ?seed= is no seed.
export function readOptions(search) {
  const query = new URLSearchParams(search);
  const options = { seed: null, quiet: query.has('quiet'), mono: query.has('mono'), fresh: query.has('new'),
    contrast: query.has('contrast') };
  if (query.has('seed')) {
    const text = query.get('seed');
    const seed = /^[0-9]{1,20}$/.test(text) ? BigInt(text) : -1n;
    if (seed >= 0n && seed <= MaxSeed) {
      options.seed = { low: Number(seed & 0xffffffffn), high: Number(seed >> 32n) };
    } else {
      options.problem = '?seed= needs a whole number from 0 to ' + MaxSeed + '; the rolls are not repeatable.';
    }
  }
  return options;
}

// ?new is done once it is read: it goes from the address, so that a later
// reload goes on with the new turn.
export function dropFreshOption() {
  const query = new URLSearchParams(window.location.search);
  query.delete('new');
  const search = query.toString();
  try {
    window.history.replaceState(null, '', window.location.pathname + (search ? '?' + search : '') + window.location.hash);
  } catch (e) { /* the address stays as it is */ }
}
