import { describe, expect, test } from 'vitest';
import { offer_bubbles } from './market.svelte.js';

const offer = (Price, Quality, Market_share) => ({ Price, Quality, Market_share });

describe('offer map', () => {
  test('the cheapest offer is leftmost, the best highest, and bubble areas follow the shares', () => {
    const [cheap, dear] = offer_bubbles([offer(80, 1, 25), offer(120, 2, 75)], 400, 300, 40).bubbles;
    expect(cheap.x).toBeLessThan(dear.x);
    expect(dear.y).toBeLessThan(cheap.y);
    expect((dear.r / cheap.r) ** 2).toBeCloseTo(3, 5);
    for (const bubble of [cheap, dear]) {
      expect(bubble.x - bubble.r).toBeGreaterThanOrEqual(0);
      expect(bubble.x + bubble.r).toBeLessThanOrEqual(400);
    }
  });

  test('offers alike, and offers without a share, still land inside the map as dots', () => {
    const { bubbles } = offer_bubbles([offer(100, 1, 0), offer(100, 1, 0)], 400, 300, 40);
    for (const bubble of bubbles) {
      expect(bubble.r).toBe(3);
      expect(bubble.x).toBeGreaterThan(0);
      expect(bubble.x).toBeLessThan(400);
      expect(bubble.y).toBeGreaterThan(0);
      expect(bubble.y).toBeLessThan(300);
    }
  });
});
