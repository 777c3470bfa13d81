// Fixed sample figures of the Finances window, served through the same provider shape as real reports.

/** The lines of a statement under the given section names (the two sample statements differ only in these). */
function sample_statement([income, operating, non_operating], period) {
  return [
    {
      Name: income,
      Period: period,
      Lines: [
        { Name: 'Gross Sales', Value: 123 },
        { Name: 'Cost of Goods Sold', Value: -123 },
        { Name: 'Gross Profit', Value: 123, line_above: true },
      ],
    },
    {
      Name: operating,
      Period: '',
      Lines: [
        { Name: 'Advertising', Value: -123 },
        { Name: 'Facilities & Logistics', Value: -123 },
        { Name: 'Equipment (machines)', Value: -123 },
        { Name: 'Research & Development', Value: -123 },
        { Name: 'Total Operating Expenses', Value: -123, line_above: true },
      ],
    },
    {
      Name: non_operating,
      Period: '',
      Lines: [
        { Name: 'Write-Offs', Value: -123 },
        { Name: 'Loan interest', Value: -123 },
        { Name: 'Bridge Loan interest', Value: -123 },
        { Name: 'Total Non-Operating Expenses', Value: -123, line_above: true },
        { Name: '    Taxes', Value: -123 },
        { Name: 'Net Income', Value: 123, line_above: true },
        { Name: 'Cashflow', Value: 123, line_above: true },
      ],
    },
  ];
}

/** Budget statement provider (month and company are ignored). */
export async function sample_budget_statement() {
  return sample_statement(['Est. Income', 'Est. Operating Expenses', 'Est. Non-Operating Expenses'], 'Budget 03/0001');
}

/** Income and loss statement provider (month and company are ignored). */
export async function sample_income_statement() {
  return sample_statement(['Income', 'Operating Expenses', 'Non-Operating Expenses'], 'Income & Loss statement 02/0001');
}

/** Invoice log provider shared by both statement tabs (month and company are ignored). */
export async function sample_invoice_log() {
  return [
    { Name: 'Sale of products', Info: "Sold 14'000 Products", Category: 'Sales', Value: 1800000 },
    { Name: 'Employee pay', Info: 'Payed 150 production personelle', Category: 'Personelle', Value: -670000 },
  ];
}

function sample_entry(Value) {
  return { Name: 'Test1', Group: 1, Info: '', Value, Cash_cost: true };
}

/** Sample assets of the balance sheet, by group. */
export const sample_assets = {
  Current_assets: [sample_entry(100)],
  NonCurrent_assets: [sample_entry(100), sample_entry(100), sample_entry(100)],
};

/** Sample liabilities of the balance sheet, by group. */
export const sample_liabilities = {
  Liabilities: [sample_entry(220), sample_entry(100)],
  Private_equity: [sample_entry(100)],
};
