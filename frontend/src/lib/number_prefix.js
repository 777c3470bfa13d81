// Reads the number a typed text begins with, the way a formatted number field accepts input.

// Leading blanks, a sign, digits with at most one decimal point, an optional exponent.
const NUMBER_PREFIX = /^\s*[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/;

/** The longest decimal number at the start of text, or null when the text does not begin with one. */
export function parse_number_prefix(text) {
  const match = NUMBER_PREFIX.exec(text);
  return match ? Number(match[0]) : null;
}
