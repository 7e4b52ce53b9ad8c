// The end panel: over the screen once the program has ended (its farewell
// or a stop), with "Start again"; or once the WebAssembly itself stopped,
// with "Reload". While it is up the page takes no keys for the program.

const panel = document.getElementById('ended');
const said = document.getElementById('ended-text');
const again = document.getElementById('again');

let ended = false;
let restart = null;  // starts the program again, while "Start again" is offered

export function isEnded() {
  return ended;
}

// The program has ended with this status (0: its farewell) and message.
// Resolves when the person asks to start again, the panel gone.
export function showEnd(status, message) {
  ended = true;
  said.textContent = status === 0 ? 'kemi has ended.' : 'kemi stopped (status ' + status + '): ' + message;
  panel.hidden = false;
  again.focus({ preventScroll: true });
  return new Promise((resolve) => {
    restart = () => {
      restart = null;
      ended = false;
      panel.hidden = true;
      resolve();
    };
  });
}

// The WebAssembly stopped: only a reload starts it again.
export function showStop(what) {
  ended = true;
  restart = null;
  said.textContent = 'kemi stopped: ' + what;
  again.textContent = 'Reload';
  panel.hidden = false;
}

again.addEventListener('click', () => {
  if (restart) restart();
  else window.location.reload();
});
