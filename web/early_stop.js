// Linked into the program (kemi.js, with --pre-js), ahead of its own code.
// The program loads beside the page's modules and may stop (its
// WebAssembly not there, say) before they have run and given it their
// onAbort: such a stop is kept on Module for them to show.
if (!Module['onAbort']) {
  Module['onAbort'] = (what) => {
    Module['kemiStopped'] = String(what);
  };
}
