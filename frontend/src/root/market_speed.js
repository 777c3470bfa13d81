// What a market of a given size costs: a month's time and the memory, read off the measured figures
// of docs/PERFORMANCE.md (8 companies, one thread), in between them in proportion.

/** [customers, ms a month, MB of memory] as measured. */
const MEASURED = [
  [100_000, 21.3, 14],
  [1_000_000, 141.5, 96],
  [10_000_000, 935.8, 853],
];

function between(customers, column) {
  const upper = MEASURED.findIndex(([size]) => size >= customers);
  if (upper === 0) return MEASURED[0][column];
  if (upper < 0) return MEASURED.at(-1)[column];
  const [low, high] = [MEASURED[upper - 1], MEASURED[upper]];
  return low[column] + ((high[column] - low[column]) * (customers - low[0])) / (high[0] - low[0]);
}

/** { month_ms, memory_mb } to expect of a market of `customers` with eight companies on one processor. */
export function market_speed(customers) {
  return { month_ms: Math.round(between(customers, 1)), memory_mb: Math.round(between(customers, 2)) };
}
