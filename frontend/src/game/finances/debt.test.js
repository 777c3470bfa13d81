// Unit tests of the bank-loan estimates of the Debt view.
import { describe, expect, it } from 'vitest';
import { debt_estimates } from './debt.js';

describe('debt_estimates', () => {
  it.each([
    // new loan, change, estimated balance, estimated interest (current loan 40000: balance 100000, interest 150)
    [40000, 0, 100000, 150],
    [60000, 20000, 120000, 180],
    [20000, -20000, 80000, 120],
    [0, -40000, 60000, 90],
    [120000, 80000, 180000, 270],
  ])('with the loan moved to %i', (new_loan, change, balance, interest) => {
    const estimate = debt_estimates(40000, new_loan);
    expect(estimate.change).toBe(change);
    expect(estimate.current_balance).toBe(100000);
    expect(estimate.estimated_balance).toBe(balance);
    expect(estimate.current_interest).toBeCloseTo(150, 9);
    expect(estimate.estimated_interest).toBeCloseTo(interest, 9);
    expect(estimate.changed).toBe(change !== 0);
  });

  it('gives exactly equal interest when nothing changes, so the difference is drawn as unchanged', () => {
    for (const loan of [0, 13000, 40000, 77000, 120000]) {
      const estimate = debt_estimates(loan, loan);
      expect(estimate.estimated_interest).toBe(estimate.current_interest);
    }
  });
});
