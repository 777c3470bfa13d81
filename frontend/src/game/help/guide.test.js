import { describe, expect, test } from 'vitest';
import { GUIDE_STEPS, dismiss_guide, guide_opens, restore_guide } from './guide.js';

function memory_storage() {
  const items = new Map();
  return {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => items.set(key, String(value)),
    removeItem: (key) => items.delete(key),
  };
}

describe('first-game guide', () => {
  test('it opens by itself in the first three months only, until dismissed', () => {
    const storage = memory_storage();
    expect([-1, 0, 1, 2, 10].map((step) => guide_opens(step, storage))).toEqual([true, true, true, false, false]);
    dismiss_guide(storage);
    expect(guide_opens(-1, storage)).toBe(false);
    restore_guide(storage);
    expect(guide_opens(-1, storage)).toBe(true);
  });

  test('its steps go from the month to Ready through the windows the issue names', () => {
    expect(GUIDE_STEPS.map((step) => step.title)).toEqual(['A month', 'The forecast', 'Price', 'Output', 'The Market window', 'Ready']);
  });
});
