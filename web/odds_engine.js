// The program's own odds engine, as the Odds panel asks it: kemi_odds of a
// running program (kemi.js's Module), on the page's thread or in the
// panel's worker (odds_worker.js), which both import this.
import { inMemory } from './memory.js';

const Figures = new Set(['expected_damage', 'sd', 'no_damage', 'hit_chance', 'expected_hits']);
const decoder = new TextDecoder();

// The program's answer for the weapons and the span's ends as typed ('' for
// the default end), with the charts in force (a chart file's text or
// bytes, none for the built-in charts).
export function oddsOf(program, weapons, fromText, toText, charts = '') {
  return inMemory(program, [weapons, charts],
    ([weaponsAt, chartsAt]) => answerOf(program, weaponsAt, chartsAt, fromText, toText));
}

// The same for a request ({ weapons, from, to, charts }) whose weapons, as
// the program reads them, fire at most `most` shots; null for more, not
// worked out.
export function smallOrderOdds(program, { weapons, from, to, charts = '' }, most) {
  return inMemory(program, [weapons, charts], ([weaponsAt, chartsAt]) =>
    (program._kemi_odds_shots(weaponsAt, chartsAt) <= most ? answerOf(program, weaponsAt, chartsAt, from, to) : null));
}

// kemi_odds of the weapons and the charts in the program's memory, read.
function answerOf(program, weaponsAt, chartsAt, fromText, toText) {
  const end = (text) => (String(text).trim() === '' ? -1 : Math.trunc(Number(text)));
  const answer = program._kemi_odds(weaponsAt, end(fromText), end(toText), chartsAt);
  const length = program._kemi_odds_length();
  const text = decoder.decode(program.HEAPU8.subarray(answer, answer + length));
  // The figures travel beside the text, as doubles; the text holds their places.
  const figuresAt = program._kemi_odds_figures() / 8;
  const figures = program.HEAPF64.slice(figuresAt, figuresAt + program._kemi_odds_figure_count());
  return JSON.parse(text, (key, value) => {
    if (Figures.has(key)) return figures[value];
    if (key === 'at_least') return value.map((place) => figures[place]);
    return value;
  });
}
