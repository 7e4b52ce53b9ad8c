// What the page keeps in the browser's local storage: one entry for each
// thing kept, all under "kemi.". Each entry has one owner: "turn", "colour",
// "left" and "tab" the kept turn and its tab (kept.js), "quiet" and
// "contrast" the switches (switches.js), "charts" and "built-in-charts" the
// chart file (charts.js). A browser that keeps nothing
// (private mode, storage refused) keeps nothing, and the page goes on.

// The storage key of an entry, as a storage event names it.
export function entryKey(name) {
  return 'kemi.' + name;
}

// The entry's text, or null.
export function entry(name) {
  try { return window.localStorage.getItem(entryKey(name)); } catch (e) { return null; }
}

export function setEntry(name, value) {
  try { window.localStorage.setItem(entryKey(name), value); } catch (e) { /* not kept */ }
}

export function removeEntry(name) {
  try { window.localStorage.removeItem(entryKey(name)); } catch (e) { /* nothing kept */ }
}
