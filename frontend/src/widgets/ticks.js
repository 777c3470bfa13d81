// Axis ticks at round figures: 1, 2, 2.5 or 5 times a power of ten apart.

/**
 * About `count` ticks covering [low, high], each a whole multiple of a round step, the first at or
 * below low and the last at or above high. A range of no width gets one tick either side of it.
 */
export function nice_ticks(low, high, count = 4) {
  if (!Number.isFinite(low) || !Number.isFinite(high)) return [0, 1];
  if (high < low) [low, high] = [high, low];
  if (high === low) {
    const pad = low === 0 ? 1 : Math.abs(low) * 0.1;
    return nice_ticks(low - pad, high + pad, count);
  }
  const rough = (high - low) / Math.max(count, 1);
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 2.5, 5, 10]
    .map((factor) => Number((factor * power).toPrecision(2)))
    .find((candidate) => candidate >= rough);
  const first = Math.floor(low / step);
  const last = Math.ceil(high / step);
  const ticks = [];
  // Rounded to the step's own decimals, so that 0.1 + 0.2 shows as 0.3.
  const decimals = (String(step).split('.')[1] ?? '').length;
  for (let i = first; i <= last; i++) ticks.push(Number((i * step).toFixed(decimals)));
  return ticks;
}

/** At most `most` of the indices 0…count-1, evenly spaced, always with the first and the last. */
export function label_indices(count, most) {
  if (count <= 0) return [];
  if (count <= most) return Array.from({ length: count }, (_, index) => index);
  const every = Math.ceil((count - 1) / (most - 1));
  const indices = [];
  for (let index = 0; index < count - 1; index += every) indices.push(index);
  // The last label must not crowd the one before it.
  if (count - 1 - indices[indices.length - 1] < every / 2) indices.pop();
  indices.push(count - 1);
  return indices;
}
