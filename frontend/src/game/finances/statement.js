// The statement of a month from the game's books: every ledger line in one statement line, the totals,
// and the invoice log in the shape the statement view shows.
import { Finance_entry_group } from '$generated/records.js';

const GROUP_NAMES = Object.fromEntries(Object.entries(Finance_entry_group).map(([name, value]) => [value, name]));

/** What the invoice log calls each finance entry group. */
const GROUP_LABELS = {
  production: 'Production',
  marketing: 'Marketing',
  personelle: 'Staff',
  logistics: 'Logistics',
  materials: 'Materials',
  energy: 'Energy',
  product_development: 'Product development',
  employee_training: 'Staff training',
  loans: 'Bank loan',
  loan_intrest: 'Loan interest',
  bridge_loans: 'Bridge loan',
  bridge_loan_intrest: 'Bridge loan interest',
  taxes: 'Taxes',
  sales: 'Sales',
  severance: 'Severance',
  predictions: 'Forecasts',
  other: 'Other',
  investments: 'Investments',
};

/** Statement line of a ledger line that moves cash, by its finance entry group. */
const LINE_OF_GROUP = {
  sales: 'Gross Sales',
  production: 'Cost of Goods Sold',
  personelle: 'Cost of Goods Sold',
  severance: 'Cost of Goods Sold',
  employee_training: 'Cost of Goods Sold',
  materials: 'Cost of Goods Sold',
  energy: 'Cost of Goods Sold',
  marketing: 'Advertising',
  logistics: 'Facilities & Logistics',
  product_development: 'Research & Development',
  loan_intrest: 'Loan interest',
  bridge_loan_intrest: 'Bridge Loan interest',
  taxes: 'Taxes',
};

/** Lines of the books outside the net income: they move cash and what is owned or owed, not the profit. */
const CASH_ONLY = { investments: 'Investments (machines, warehouses)', loans: 'Loans borrowed less repaid', bridge_loans: 'Loans borrowed less repaid' };

/** Name of a finance entry group value. */
export function group_name(value) {
  return GROUP_NAMES[value] ?? 'other';
}

/** What a person reads for a finance entry group value. */
export function group_label(value) {
  return GROUP_LABELS[group_name(value)] ?? 'Other';
}

/** The statement line a ledger line belongs to. */
function statement_line(entry) {
  const group = group_name(entry.Group);
  if (CASH_ONLY[group]) return CASH_ONLY[group];
  // What units in stock are worth changes the cost of the goods sold; every other line that moves
  // no cash writes off what machines and warehouses lose.
  if (entry.Name === 'Change of stock') return 'Change of Stock';
  if (!entry.Cash_cost) return 'Depreciation';
  return LINE_OF_GROUP[group] ?? 'Other';
}

/**
 * The statement's sections from a month's invoice log and Financial_Report. names: the three section
 * names; period: the text beside the first. Net Income and Taxes are the report's own figures; the lines
 * above them add up to it. Below it the cash that left or came in without being profit or loss, and the
 * Cashflow, the change of the bank balance (every line that moves cash).
 */
export function statement_sections(invoice_log, report, names, period) {
  const sums = {};
  let cashflow = 0;
  for (const entry of invoice_log ?? []) {
    const line = statement_line(entry);
    sums[line] = (sums[line] ?? 0) + entry.Value;
    if (entry.Cash_cost) cashflow += entry.Value;
  }
  const value = (name) => sums[name] ?? 0;
  const gross_profit = value('Gross Sales') + value('Cost of Goods Sold') + value('Change of Stock');
  const operating = ['Advertising', 'Facilities & Logistics', 'Research & Development', 'Other'];
  const non_operating = ['Depreciation', 'Loan interest', 'Bridge Loan interest'];
  const total = (lines) => lines.reduce((sum, name) => sum + value(name), 0);
  const line = (Name, Value, line_above = false) => ({ Name, Value, line_above });
  return [
    {
      Name: names[0],
      Period: period,
      Lines: [
        line('Gross Sales', value('Gross Sales')),
        line('Cost of Goods Sold', value('Cost of Goods Sold')),
        line('Change of Stock', value('Change of Stock')),
        line('Gross Profit', gross_profit, true),
      ],
    },
    {
      Name: names[1],
      Period: '',
      Lines: [...operating.map((name) => line(name, value(name))), line('Total Operating Expenses', total(operating), true)],
    },
    {
      Name: names[2],
      Period: '',
      Lines: [
        ...non_operating.map((name) => line(name, value(name))),
        line('Total Non-Operating Expenses', total(non_operating), true),
        line('    Taxes', report.Taxes),
        line('Net Income', report.Net_Profit, true),
        line('Investments (machines, warehouses)', value('Investments (machines, warehouses)')),
        line('Loans borrowed less repaid', value('Loans borrowed less repaid')),
        line('Cashflow', cashflow, true),
      ],
    },
  ];
}

/** The invoice log as the statement view lists it: name, info, the group's label and the value. */
export function invoice_entries(invoice_log) {
  return (invoice_log ?? []).map((entry) => ({
    Name: entry.Name,
    Info: entry.Info,
    Category: group_label(entry.Group),
    Value: entry.Value,
  }));
}
