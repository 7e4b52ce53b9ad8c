// The program's sounds in Web Audio. A sound is scheduled whole on the
// audio clock: one square wave whose pitch and loudness change at each
// note's start. A new sound cuts what is left of the one before. Browsers
// start audio only on a person's tap or key, so the first one starts it
// (startSound); between sounds the audio is suspended, so that no audio
// thread runs while kemi is silent.

const Volume = 0.06;

let audio = null;          // the AudioContext, once made
let audioAllowed = false;  // the browser has let it start
let playing = null;        // the wave of the sound playing, or null
let quiet = false;

// Starts the audio, from inside a person's tap or key.
export function startSound() {
  if (quiet || audioAllowed) return;
  const Audio = window.AudioContext || window.webkitAudioContext;
  if (!Audio) return;
  if (!audio) {
    try { audio = new Audio(); } catch (e) { return; }
  }
  audio.resume().then(() => {
    audioAllowed = true;
    if (!playing) audio.suspend();
  }).catch(() => { /* stays silent */ });
}

// Quiet: no sound from now on, and none left playing.
export function setQuiet(on) {
  quiet = on;
  if (quiet) silence();
}

function silence() {
  if (!playing) return;
  try { playing.stop(); } catch (e) { /* already over */ }
  playing = null;
}

// A sound of the program: pairs of numbers, a pitch in hertz (0 a rest)
// and how long it lasts in milliseconds. True when it is heard (not quiet,
// the audio started).
export function play(notes) {
  const sound = [];
  for (let i = 0; i + 1 < notes.length; i += 2) sound.push({ hertz: notes[i], ms: notes[i + 1] });
  const heard = !quiet && audioAllowed;
  if (!heard) return false;
  silence();
  if (audio.state === 'suspended') audio.resume().catch(() => { /* stays silent */ });
  const wave = audio.createOscillator();
  const level = audio.createGain();
  wave.type = 'square';
  level.gain.value = 0;
  wave.connect(level).connect(audio.destination);
  const start = audio.currentTime;
  let at = start;
  for (const note of sound) {
    if (note.ms <= 0) continue;
    if (note.hertz > 0) wave.frequency.setValueAtTime(note.hertz, at);
    level.gain.setValueAtTime(note.hertz > 0 ? Volume : 0, at);
    at += note.ms / 1000;
  }
  level.gain.setValueAtTime(0, at);
  wave.start(start);
  wave.stop(at);
  wave.onended = () => {
    wave.disconnect();
    level.disconnect();
    if (playing === wave) playing = null;
    if (!playing) audio.suspend().catch(() => { /* already closed */ });
  };
  playing = wave;
  return true;
}
