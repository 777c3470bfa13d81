// Number and money formatters, the hard-stop gradient builder and record equality shared by every screen.

import { page_looks } from './page_looks.js';

// Intl decides rounding (halves away from zero) and decimals; the separators are set here because
// engines disagree on the de-CH grouping sign (' versus ’), and the player chooses the grouping sign.
const SIGNS = { minusSign: '-', plusSign: '+' };

/** The separators of the player's grouping sign; with '.' between groups the decimal sign is ','. */
function separators() {
  const group = page_looks.group;
  return { ...SIGNS, group, decimal: group === '.' ? ',' : '.' };
}

const formatters = new Map();

function number_format(show_plus, fraction_digits) {
  const key = `${show_plus}|${fraction_digits}`;
  let formatter = formatters.get(key);
  if (!formatter) {
    const digits = fraction_digits === undefined
      ? { minimumFractionDigits: 0, maximumFractionDigits: 2 }
      : { minimumFractionDigits: fraction_digits, maximumFractionDigits: fraction_digits };
    formatter = new Intl.NumberFormat('de-CH', {
      ...digits,
      useGrouping: 'always',
      roundingMode: 'halfExpand',
      // The sign follows the written figure: a value that rounds to zero is written without one.
      signDisplay: show_plus ? 'exceptZero' : 'negative',
    });
    formatters.set(key, formatter);
  }
  return formatter;
}

/**
 * Writes a number with the player's grouping sign (1’234.5 by default, 1.234,5 with '.'); anything that
 * is not a number comes back as its own text.
 */
export function format_number(value, show_plus = false, fraction_digits = undefined) {
  if (typeof value !== 'number') return String(value);
  const signs = separators();
  return number_format(Boolean(show_plus), fraction_digits ?? undefined)
    .formatToParts(value)
    .map((part) => signs[part.type] ?? part.value)
    .join('');
}

/** format_number followed by the currency. */
export function format_money(value, fraction_digits = undefined, show_plus = false) {
  return `${format_number(value, show_plus, fraction_digits)} CHF`;
}

/**
 * A CSS gradient of solid bands, one per item as wide as its share of total, transparent after them.
 * total defaults to the sum of the values; a total of zero gives no bands at all.
 */
export function build_gradient(items, kind, start, total = undefined) {
  const sum = total ?? items.reduce((acc, item) => acc + item.Value, 0);
  let reached = 0;
  const stops = [];
  for (const item of items) {
    const share = sum > 0 ? (item.Value / sum) * 100 : 0;
    stops.push(`${item.Color} ${reached}%`, `${item.Color} ${reached + share}%`);
    reached += share;
  }
  stops.push(`rgba(0, 0, 0, 0) ${reached}%`, 'rgba(0, 0, 0, 0) 100%');
  return `${kind}(${start}, ${stops.join(', ')})`;
}

/** True when both records write the same JSON text (field order counts). */
export function same_json(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}
