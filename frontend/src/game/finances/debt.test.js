// Unit tests of the bank-loan figures and estimates of the Debt view.
import { describe, expect, it } from 'vitest';
import { debt_estimates, debt_figures } from './debt.js';

/** A company with 30'000 of its own, a bridge loan of 30'000 and a bank loan of 40'000. */
const company = { Balance: 100000, Bank_loan: 40000, Bridge_loan: 30000, Intrest_rate: 0.0015, Bridge_loans_intrest_rate: 0.003 };

describe('debt_figures', () => {
  it('takes the loans and rates from the company and leaves room above the loans', () => {
    const figures = debt_figures(company);
    expect(figures.balance_without_loans).toBe(30000);
    expect(figures.bank_loan).toBe(40000);
    expect(figures.max_bank_loan).toBe(1100000);
    expect(figures.limit).toBe(1130000);
  });
});

describe('debt_estimates', () => {
  const figures = debt_figures(company);
  it.each([
    // new loan, change, estimated balance, estimated interest (planned loan 40000: balance 100000, interest 150)
    [40000, 0, 100000, 150],
    [60000, 20000, 120000, 180],
    [20000, -20000, 80000, 120],
    [0, -40000, 60000, 90],
    [120000, 80000, 180000, 270],
  ])('with the loan moved to %i', (new_loan, change, balance, interest) => {
    const estimate = debt_estimates(figures, 40000, new_loan);
    expect(estimate.change).toBe(change);
    expect(estimate.current_balance).toBe(100000);
    expect(estimate.estimated_balance).toBe(balance);
    expect(estimate.current_interest).toBeCloseTo(150, 9);
    expect(estimate.estimated_interest).toBeCloseTo(interest, 9);
    expect(estimate.changed).toBe(change !== 0);
  });

  it('gives exactly equal interest when nothing changes, so the difference is drawn as unchanged', () => {
    for (const loan of [0, 13000, 40000, 77000, 120000]) {
      const estimate = debt_estimates(figures, loan, loan);
      expect(estimate.estimated_interest).toBe(estimate.current_interest);
    }
  });
});
