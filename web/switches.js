// The switches beside the keys: Quiet and High contrast, each remembered
// (or set by ?quiet and ?contrast), and Full screen.
import { entry, setEntry } from './store.js';
import { setQuiet, startSound } from './sound.js';
import { useHighContrast } from './program.js';

const quietSwitch = document.getElementById('quiet');
const contrastSwitch = document.getElementById('contrast');
const fullScreenButton = document.getElementById('full-screen');

let highContrast = false;

// A switch ticked by a press lets the focus go back to the screen, so that
// the next key is kemi's; one ticked from the keyboard keeps it, as on any
// page.
let pressed = false;
window.addEventListener('pointerdown', () => { pressed = true; }, { capture: true });
window.addEventListener('keydown', () => { pressed = false; }, { capture: true });
function switched(element) {
  if (pressed) element.blur();
}

export function startSwitches(options) {
  quietSwitch.checked = options.quiet || entry('quiet') === '1';
  setQuiet(quietSwitch.checked);
  quietSwitch.addEventListener('change', () => {
    setQuiet(quietSwitch.checked);
    setEntry('quiet', quietSwitch.checked ? '1' : '0');
    if (!quietSwitch.checked) startSound();
    switched(quietSwitch);
  });

  // High contrast: the program's colours through the core's colour map,
  // under which every text reads at 4.5:1 at least.
  highContrast = options.contrast || entry('contrast') === '1';
  contrastSwitch.checked = highContrast;
  document.body.classList.toggle('contrast', highContrast);
  contrastSwitch.addEventListener('change', () => {
    highContrast = contrastSwitch.checked;
    setEntry('contrast', highContrast ? '1' : '0');
    useContrast();
    switched(contrastSwitch);
  });

  startFullScreen();
}

// The program has started: its colours as the switch says.
export function programStarted() {
  if (highContrast) useContrast();
}

function useContrast() {
  document.body.classList.toggle('contrast', highContrast);
  useHighContrast(highContrast);
}

// Full screen in a tab, held sideways where the browser allows it.
function startFullScreen() {
  const root = document.documentElement;
  const enterFull = root.requestFullscreen || root.webkitRequestFullscreen;
  const fullNow = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  const installed = window.matchMedia &&
    window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  fullScreenButton.hidden = !enterFull || installed || document.fullscreenEnabled === false;
  fullScreenButton.addEventListener('pointerdown', (event) => event.preventDefault());
  fullScreenButton.addEventListener('click', () => {
    startSound();
    if (fullNow()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document).catch?.(() => { /* stays */ });
      return;
    }
    Promise.resolve(enterFull.call(root, { navigationUI: 'hide' })).then(() => {
      const orientation = window.screen.orientation;
      if (orientation && orientation.lock) orientation.lock('landscape').catch(() => { /* not allowed here */ });
    }).catch(() => { /* the browser said no */ });
  });
  const fullChanged = () => { fullScreenButton.textContent = fullNow() ? 'Leave full screen' : 'Full screen'; };
  document.addEventListener('fullscreenchange', fullChanged);
  document.addEventListener('webkitfullscreenchange', fullChanged);
}
