// The statement built from a month's ledger: which line each ledger line lands in, and totals that add up.
import { describe, expect, it } from 'vitest';
import { Finance_entry_group as G } from '$generated/records.js';
import { invoice_entries, statement_sections } from './statement.js';

const entry = (Name, Group, Value, Cash_cost = true) => ({ Name, Group, Info: '', Cash_cost, Value });

/** A month with one line of every kind the books write, and the report the books would give for it. */
const invoice_log = [
  entry('Pay for production employee 1', G.personelle, -5000),
  entry('Severance pay for a production employee', G.severance, -1000),
  entry('Production personelle training', G.employee_training, -500),
  entry('Marketing investment', G.marketing, -2000),
  entry('Quality development investment', G.product_development, -3000),
  entry('Machine depreciation', G.production, -900, false),
  entry('Selling of machine', G.investments, 8100),
  entry('Purchase of machine', G.investments, -100000),
  entry('Material costs', G.production, -400),
  entry('Energy costs', G.production, -100),
  entry('Warehouse depreciation', G.logistics, -400, false),
  entry('Purchase of warehouse', G.investments, -100000),
  entry('Internal storage costs', G.logistics, -20000),
  entry('Products sold in stores', G.sales, 300000),
  entry('Intrest payments', G.loan_intrest, -150),
  entry('Bridge loan intrest payments', G.bridge_loan_intrest, -50),
  entry('Income from bank loan', G.loans, 50000),
  entry('Change of stock', G.production, 1200, false),
  entry('Taxes', G.taxes, -10000),
  entry('Payment of bridge loan', G.bridge_loans, -7000),
];
// What the books sum: every line but loans and investments, which move cash and not the profit.
const financing = [G.loans, G.bridge_loans, G.investments];
const net_profit = invoice_log.filter((line) => !financing.includes(line.Group)).reduce((sum, line) => sum + line.Value, 0);
const report = { Taxes: -10000, Net_Profit: net_profit };

function lines_of(sections) {
  return Object.fromEntries(sections.flatMap((section) => section.Lines).map((line) => [line.Name.trim(), line.Value]));
}

describe('statement_sections', () => {
  const sections = statement_sections(invoice_log, report, ['Income', 'Operating Expenses', 'Non-Operating Expenses'], 'period');
  const lines = lines_of(sections);

  it.each([
    ['Gross Sales', 300000],
    ['Cost of Goods Sold', -5000 - 1000 - 500 - 400 - 100],
    ['Change of Stock', 1200],
    ['Advertising', -2000],
    ['Facilities & Logistics', -20000],
    ['Research & Development', -3000],
    ['Depreciation', -900 - 400],
    ['Loan interest', -150],
    ['Bridge Loan interest', -50],
    ['Taxes', -10000],
    ['Investments (machines, warehouses)', 8100 - 100000 - 100000],
    ['Loans borrowed less repaid', 50000 - 7000],
  ])('puts %s at %d', (name, value) => expect(lines[name]).toBe(value));

  it('adds up: gross profit, the two totals and the taxes make the net income the books report', () => {
    expect(lines['Gross Profit']).toBe(lines['Gross Sales'] + lines['Cost of Goods Sold'] + lines['Change of Stock']);
    expect(lines['Gross Profit'] + lines['Total Operating Expenses'] + lines['Total Non-Operating Expenses'] + lines['Taxes']).toBe(lines['Net Income']);
    expect(lines['Net Income']).toBe(net_profit);
  });

  it('takes the cash flow from the lines that move cash, a new bridge loan included', () => {
    const with_bridge = [...invoice_log, entry('Bridge loan', G.bridge_loans, 4000)];
    const cash = with_bridge.filter((line) => line.Cash_cost).reduce((sum, line) => sum + line.Value, 0);
    const bridged = lines_of(statement_sections(with_bridge, report, ['a', 'b', 'c'], ''));
    expect(bridged.Cashflow).toBe(cash);
    // The cash that is neither profit nor loss, and the net income, explain the whole change.
    expect(bridged['Net Income'] + bridged['Investments (machines, warehouses)'] + bridged['Loans borrowed less repaid'] + 900 + 400 - 1200).toBe(cash);
    expect(bridged['Gross Profit']).toBe(lines['Gross Profit']);
  });

  it('names the sections and the period, and keeps the sample layout of rules', () => {
    expect(sections.map((section) => section.Name)).toEqual(['Income', 'Operating Expenses', 'Non-Operating Expenses']);
    expect(sections[0].Period).toBe('period');
    const ruled = sections.flatMap((section) => section.Lines.filter((line) => line.line_above).map((line) => line.Name));
    expect(ruled).toEqual(['Gross Profit', 'Total Operating Expenses', 'Total Non-Operating Expenses', 'Net Income', 'Cashflow']);
  });
});

describe('invoice_entries', () => {
  it("names each line's group", () => {
    expect(invoice_entries([entry('Taxes', G.taxes, -1)])).toEqual([{ Name: 'Taxes', Info: '', Category: 'Taxes', Value: -1 }]);
    expect(invoice_entries([entry('Purchase of machine', G.investments, -1)])[0].Category).toBe('Investments');
    expect(invoice_entries(null)).toEqual([]);
  });
});
