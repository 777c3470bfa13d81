// Checks which typed texts a formatted number field turns into a number.
import { expect, test } from 'vitest';
import { parse_number_prefix } from './number_prefix.js';

test.each([
  ['12abc', 12],
  ["1'000", 1],
  ['  -3.5e2 CHF', -350],
  ['.5', 0.5],
  ['7.', 7],
  ['1e', 1],
  ['+4.2.1', 4.2],
  ['abc', null],
  ['', null],
  ['Infinity', null],
  ['-', null],
])('%j reads as %j', (text, expected) => {
  expect(parse_number_prefix(text)).toBe(expected);
});
