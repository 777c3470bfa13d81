// The statement of a month from the game's books: every ledger line in one statement line, the totals,
// and the invoice log in the shape the statement view shows.
import { Finance_entry_group } from '../../generated/records.js';

const GROUP_NAMES = Object.fromEntries(Object.entries(Finance_entry_group).map(([name, value]) => [value, name]));

/** Statement line of a ledger line by its finance entry group; the production group is split by line below. */
const LINE_OF_GROUP = {
  sales: 'Gross Sales',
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
  loans: 'Loans',
  taxes: 'Taxes',
};

/** Name of a finance entry group value. */
export function group_name(value) {
  return GROUP_NAMES[value] ?? 'other';
}

/** The statement line a ledger line belongs to, or null for lines outside the net income (new bridge loans). */
function statement_line(entry) {
  const group = group_name(entry.Group);
  if (group === 'production') {
    // Machines bought and sold are equipment, their depreciation a write-off, materials and energy the goods' cost.
    if (!entry.Cash_cost) return 'Write-Offs';
    return /machine/i.test(entry.Name) ? 'Equipment (machines)' : 'Cost of Goods Sold';
  }
  if (group === 'bridge_loans') return entry.Value < 0 ? 'Loans' : null;
  return LINE_OF_GROUP[group] ?? 'Write-Offs';
}

/**
 * The statement's sections from a month's invoice log and Financial_Report. names: the three section
 * names; period: the text beside the first. Net Income and Taxes are the report's own figures; the lines
 * above them add up to it; Cashflow is the change of the bank balance (every line that moves cash).
 */
export function statement_sections(invoice_log, report, names, period) {
  const sums = {};
  let cashflow = 0;
  for (const entry of invoice_log ?? []) {
    const line = statement_line(entry);
    if (line !== null) sums[line] = (sums[line] ?? 0) + entry.Value;
    if (entry.Cash_cost) cashflow += entry.Value;
  }
  const value = (name) => sums[name] ?? 0;
  const gross_profit = value('Gross Sales') + value('Cost of Goods Sold');
  const operating = ['Advertising', 'Facilities & Logistics', 'Equipment (machines)', 'Research & Development'];
  const non_operating = ['Write-Offs', 'Loan interest', 'Bridge Loan interest', 'Loans'];
  const total = (lines) => lines.reduce((sum, name) => sum + value(name), 0);
  const line = (Name, Value, line_above = false) => ({ Name, Value, line_above });
  return [
    {
      Name: names[0],
      Period: period,
      Lines: [line('Gross Sales', value('Gross Sales')), line('Cost of Goods Sold', value('Cost of Goods Sold')), line('Gross Profit', gross_profit, true)],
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
        line('Cashflow', cashflow, true),
      ],
    },
  ];
}

/** The invoice log as the statement view lists it: name, info, the group's name and the value. */
export function invoice_entries(invoice_log) {
  return (invoice_log ?? []).map((entry) => ({
    Name: entry.Name,
    Info: entry.Info,
    Category: group_name(entry.Group),
    Value: entry.Value,
  }));
}
