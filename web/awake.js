// The screen stays on while a turn is on (from the first speeds entered to
// the program's end), and lets go while the page is hidden; a browser
// without the Screen Wake Lock simply lets it sleep.

let awake = false;     // whether the screen should stay on
let wakeLock = null;   // the lock held, or null
let asking = false;    // a lock asked for and not yet given

export function stayAwake(on) {
  awake = on;
  if (awake) takeWakeLock();
  else dropWakeLock();
}

function takeWakeLock() {
  if (!awake || wakeLock || asking || document.hidden || !navigator.wakeLock) return;
  asking = true;
  navigator.wakeLock.request('screen').then((lock) => {
    asking = false;
    wakeLock = lock;
    lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
    if (!awake || document.hidden) dropWakeLock();
  }, () => { asking = false; });
}

function dropWakeLock() {
  const lock = wakeLock;
  wakeLock = null;
  if (lock) lock.release().catch(() => { /* already let go */ });
}

document.addEventListener('visibilitychange', () => {
  if (document.hidden) dropWakeLock();
  else takeWakeLock();
});
