// Bank-loan planning: the company's loans and rates, and the estimates derived from a new bank loan.

/** How far above the loans owed the planning slider reaches; the bank sets no limit of its own. */
export const PLANNING_ROOM = 1000000;

/** The debt figures of a Company_state (money in CHF, rates per month). */
export function debt_figures(company) {
  const bank_loan = company.Bank_loan;
  const bridge_loans = company.Bridge_loan;
  const room = Math.ceil((bank_loan + PLANNING_ROOM) / 100000) * 100000;
  return {
    /** The company's money without any loan. */
    balance_without_loans: company.Balance - bank_loan - bridge_loans,
    bridge_loans,
    /** The bank loan in force now. */
    bank_loan,
    bank_loan_rate: company.Intrest_rate,
    bridge_loan_rate: company.Bridge_loans_intrest_rate,
    /** The top of the planning scale, bridge loans included. */
    limit: room + bridge_loans,
    /** The largest bank loan the slider offers. */
    max_bank_loan: room,
  };
}

/** Balances and monthly interest with the planned bank loan (current_bank_loan) and with new_bank_loan. */
export function debt_estimates(figures, current_bank_loan, new_bank_loan) {
  const change = new_bank_loan - current_bank_loan;
  const current_balance = figures.balance_without_loans + figures.bridge_loans + current_bank_loan;
  const bridge_interest = figures.bridge_loan_rate * figures.bridge_loans;
  const estimated_bank_interest = figures.bank_loan_rate * (current_bank_loan + change);
  return {
    change,
    current_balance,
    estimated_balance: current_balance + change,
    current_interest: figures.bank_loan_rate * current_bank_loan + bridge_interest,
    estimated_interest: estimated_bank_interest + bridge_interest,
    bridge_interest,
    estimated_bank_interest,
    changed: new_bank_loan !== current_bank_loan,
  };
}
