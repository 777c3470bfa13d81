import { describe, expect, test } from 'vitest';
import { label_indices, nice_ticks } from './ticks.js';

describe('axis ticks', () => {
  test.each([
    [0, 100, 4, [0, 25, 50, 75, 100]],
    [0, 1, 4, [0, 0.25, 0.5, 0.75, 1]],
    [-30, 70, 4, [-50, -25, 0, 25, 50, 75]],
    [0.1, 0.3, 2, [0.1, 0.2, 0.3]],
    [0, 1234567, 4, [0, 500000, 1000000, 1500000]],
  ])('ticks of [%s, %s] (about %s) are round and cover the range', (low, high, count, expected) => {
    expect(nice_ticks(low, high, count)).toEqual(expected);
  });

  test('a range of no width, or not a number, still gets ticks around it', () => {
    const ticks = nice_ticks(100, 100);
    expect(ticks[0]).toBeLessThan(100);
    expect(ticks[ticks.length - 1]).toBeGreaterThan(100);
    expect(nice_ticks(0, 0)).toContain(0);
    expect(nice_ticks(NaN, 5)).toEqual([0, 1]);
  });

  test.each([
    [5, 8, [0, 1, 2, 3, 4]],
    [24, 6, [0, 5, 10, 15, 20, 23]],
    [12, 6, [0, 3, 6, 9, 11]],
    [1, 6, [0]],
    [0, 6, []],
  ])('%s labels, at most %s: %j', (count, most, expected) => {
    expect(label_indices(count, most)).toEqual(expected);
  });
});
