// The sixteen colours the program's cells are drawn in, in the order of
// their numbers (a cell's attribute: background * 16 + foreground), as the
// program hands them over before its first screen.

let colours = [];

// The colours as 0xRRGGBB numbers.
export function usePalette(values) {
  colours = coloursOf(values);
}

// Colours given as 0xRRGGBB numbers, as CSS gives them ('#rrggbb').
export function coloursOf(values) {
  return Array.from(values, (value) => '#' + [(value >> 16) & 255, (value >> 8) & 255, value & 255]
    .map((part) => part.toString(16).padStart(2, '0')).join(''));
}

// Colour n as CSS gives it ('#rrggbb').
export function colour(n) {
  return colours[n];
}
