// Checks the Swiss number and money formats, the gradient text and record equality.
import { describe, expect, test } from 'vitest';
import { build_gradient, format_money, format_number, same_json } from './format.js';
import { apply_page_looks, page_looks } from './page_looks.js';

describe('format_money', () => {
  test.each([
    [[1800000, 0, true], '+1\u2019800\u2019000 CHF'],
    [[-670000], '-670\u2019000 CHF'],
    [[0, undefined, true], '0 CHF'],
    [[2.5, 2], '2.50 CHF'],
    [[1234.5678], '1\u2019234.57 CHF'],
    [[999999.9996], '1\u2019000\u2019000 CHF'],
  ])('format_money(%j) is %s', (args, expected) => {
    expect(format_money(...args)).toBe(expected);
  });
});

describe("the player's grouping sign", () => {
  test.each([
    ['\u2019', '-1\u2019234\u2019567.89 CHF'],
    [',', '-1,234,567.89 CHF'],
    // A point between groups makes the comma the decimal sign.
    ['.', '-1.234.567,89 CHF'],
    [' ', '-1 234 567.89 CHF'],
  ])('with %j money is written %s', (group, expected) => {
    apply_page_looks({ Number_grouping: group, Page_scale: 100, Reduced_motion: false }, null);
    try {
      expect(format_money(-1234567.891, 2)).toBe(expected);
    } finally {
      page_looks.group = '\u2019';
    }
  });
});

describe('format_number', () => {
  test.each([
    [[1234.5, false, 0], '1\u2019235'],
    [[-2.5, false, 0], '-3'],
    [[2.5, false, 0], '3'],
    [[5, true, 2], '+5.00'],
    [[0, true, 2], '0.00'],
    [[-5, true], '-5'],
    [[0.1 + 0.2], '0.3'],
    // At most two decimals: a figure for a person, not a float.
    [[1.0514035], '1.05'],
    [[1.005], '1.01'],
    [[1234567.25, false, 1], '1\u2019234\u2019567.3'],
    // A value that rounds to zero is written without a sign.
    [[-0.0001, false, 2], '0.00'],
    [[0.0001, true, 2], '0.00'],
    [['n/a', true, 2], 'n/a'],
    [['1234', false], '1234'],
  ])('format_number(%j) is %s', (args, expected) => {
    expect(format_number(...args)).toBe(expected);
  });
});

describe('build_gradient', () => {
  const items = [
    { Value: 1, Color: 'red' },
    { Value: 3, Color: 'blue' },
  ];

  test('bands follow each share of the given total, the rest is transparent', () => {
    expect(build_gradient(items, 'linear-gradient', 'to right', 8)).toBe(
      'linear-gradient(to right, red 0%, red 12.5%, blue 12.5%, blue 50%, rgba(0, 0, 0, 0) 50%, rgba(0, 0, 0, 0) 100%)',
    );
  });

  test('the default total leaves a transparent band without width', () => {
    expect(build_gradient(items, 'conic-gradient', 'from 0deg')).toBe(
      'conic-gradient(from 0deg, red 0%, red 25%, blue 25%, blue 100%, rgba(0, 0, 0, 0) 100%, rgba(0, 0, 0, 0) 100%)',
    );
  });

  test('a total of zero draws nothing instead of NaN stops', () => {
    expect(build_gradient([{ Value: 0, Color: 'red' }], 'linear-gradient', 'to right')).toBe(
      'linear-gradient(to right, red 0%, red 0%, rgba(0, 0, 0, 0) 0%, rgba(0, 0, 0, 0) 100%)',
    );
  });
});

test('same_json compares the JSON texts, field order included', () => {
  expect(same_json({ A: 1, B: [1, 2] }, { A: 1, B: [1, 2] })).toBe(true);
  expect(same_json({ A: 1, B: 2 }, { B: 2, A: 1 })).toBe(false);
  expect(same_json({ A: null }, { A: [] })).toBe(false);
});
