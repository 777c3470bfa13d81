// Bank-loan planning: the fixed figures of the Debt view and the estimates derived from a new loan.

/** The company's fixed debt figures (money in CHF, rates per month). */
export const DEBT = {
  /** The company's money without any loan. */
  balance_without_loans: 30000,
  /** Bridge loans outstanding. */
  bridge_loans: 30000,
  /** The bank loan in force when the view opens. */
  starting_bank_loan: 40000,
  /** The most the company may owe in bridge and bank loans together. */
  credit_limit: 150000,
  /** Monthly interest on the bank loan. */
  bank_loan_rate: 0.0015,
  /** Monthly interest on bridge loans. */
  bridge_loan_rate: 0.003,
};

/** The largest bank loan the credit limit allows next to the bridge loans. */
export const MAX_BANK_LOAN = DEBT.credit_limit - DEBT.bridge_loans;

/** Balances and monthly interest now and with the bank loan changed to new_bank_loan. */
export function debt_estimates(current_bank_loan, new_bank_loan) {
  const change = new_bank_loan - current_bank_loan;
  const current_balance = DEBT.balance_without_loans + DEBT.bridge_loans + current_bank_loan;
  const bridge_interest = DEBT.bridge_loan_rate * DEBT.bridge_loans;
  const estimated_bank_interest = DEBT.bank_loan_rate * (current_bank_loan + change);
  return {
    change,
    current_balance,
    estimated_balance: current_balance + change,
    current_interest: DEBT.bank_loan_rate * current_bank_loan + bridge_interest,
    estimated_interest: estimated_bank_interest + bridge_interest,
    bridge_interest,
    estimated_bank_interest,
    changed: new_bank_loan !== current_bank_loan,
  };
}
