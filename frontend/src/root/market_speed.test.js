// The speed to expect of a market size: the measured figures at their sizes, in proportion between them.
import { expect, test } from 'vitest';
import { market_speed } from './market_speed.js';

test.each([
  [100_000, { month_ms: 21, memory_mb: 14 }],
  [1_000_000, { month_ms: 142, memory_mb: 96 }],
  [5_500_000, { month_ms: 539, memory_mb: 475 }],
  [10_000_000, { month_ms: 936, memory_mb: 853 }],
])('%i customers: %o', (customers, expected) => {
  expect(market_speed(customers)).toEqual(expected);
});
