// The balance sheet as the page shows it: the month's assets, debts and equity in groups with headings.
import { group_name } from './statement.js';

/**
 * The balance sheet's sides from a month's assets and liabilities and the net income of every month up
 * to it: each side a list of groups { heading, lines }, machines and warehouses one line per kind. The
 * equity is the starting capital and the earnings kept since; both sides add up to the same total.
 */
export function balance_sheet_sides(assets, liabilities, net_incomes) {
  // The books list one line for all machines and one for all warehouses; games saved before listed
  // one line each ("Machine", "Warehouse as asset").
  const summed = (entries, name) => {
    const kind = entries.filter((entry) => [`${name}s`, name, `${name} as asset`].includes(entry.Name));
    return kind.length > 0 ? [{ Name: `${name}s`, Value: kind.reduce((sum, entry) => sum + entry.Value, 0) }] : [];
  };
  const own = assets ?? [];
  const owed = liabilities ?? [];
  const equity = owed.find((entry) => entry.Name === 'Private equity')?.Value ?? 0;
  const retained = net_incomes.reduce((sum, value) => sum + value, 0);
  return {
    assets: [
      { heading: 'Current assets', lines: own.filter((entry) => entry.Name === 'Cash' || entry.Name === 'Stock') },
      { heading: 'Machines and warehouses', lines: [...summed(own, 'Machine'), ...summed(own, 'Warehouse')] },
    ],
    liabilities: [
      { heading: 'Loans', lines: owed.filter((entry) => ['loans', 'bridge_loans'].includes(group_name(entry.Group))) },
      {
        heading: 'Equity',
        lines: [
          { Name: 'Starting capital', Value: equity - retained },
          { Name: 'Earnings kept since', Value: retained },
        ],
      },
    ],
  };
}
