// The sixteen colours the program's cells are drawn in, in the order of
// their numbers (a cell's attribute: background * 16 + foreground).

const Colours = [
  '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
  '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
];
const Rgb = Colours.map((colour) => [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16)));

// Colour n as CSS gives it ('#rrggbb').
export function colour(n) {
  return Colours[n];
}

// Colour n as [red, green, blue], 0..255 each.
export function rgb(n) {
  return Rgb[n];
}
