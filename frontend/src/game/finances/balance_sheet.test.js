// The balance sheet's groups: headings in words, machines and warehouses summed, equity split, equal totals.
import { expect, it } from 'vitest';
import { Finance_entry_group as G } from '$generated/records.js';
import { balance_sheet_sides } from './balance_sheet.js';

const line = (Name, Group, Value) => ({ Name, Group, Info: '', Cash_cost: false, Value });

it('groups a month of the books under headings and both sides add up to the same total', () => {
  const assets = [
    line('Cash', G.other, 500000),
    line('Stock', G.production, 80000),
    line('Machines', G.production, 171000),
    line('Warehouses', G.logistics, 99600),
  ];
  const liabilities = [line('Bank loan', G.loans, 200000), line('Bridge loan', G.bridge_loans, 50000), line('Private equity', G.other, 600600)];
  const sides = balance_sheet_sides(assets, liabilities, [-100000, 30000, 70600]);
  expect(sides.assets).toEqual([
    { heading: 'Current assets', lines: [assets[0], assets[1]] },
    { heading: 'Machines and warehouses', lines: [{ Name: 'Machines', Value: 171000 }, { Name: 'Warehouses', Value: 99600 }] },
  ]);
  expect(sides.liabilities).toEqual([
    { heading: 'Loans', lines: [liabilities[0], liabilities[1]] },
    { heading: 'Equity', lines: [{ Name: 'Starting capital', Value: 600000 }, { Name: 'Earnings kept since', Value: 600 }] },
  ]);
  const total = (groups) => groups.flatMap((group) => group.lines).reduce((sum, entry) => sum + entry.Value, 0);
  expect(total(sides.assets)).toBe(total(sides.liabilities));
  for (const group of [...sides.assets, ...sides.liabilities]) expect(group.heading).not.toMatch(/_/);
});

it('sums the line per machine and warehouse of a game saved before, and shows a month without loans', () => {
  const assets = [line('Machine', G.production, 90), line('Machine', G.production, 10), line('Warehouse as asset', G.logistics, 100)];
  const sides = balance_sheet_sides(assets, [line('Private equity', G.other, 200)], [0]);
  expect(sides.assets[1].lines).toEqual([{ Name: 'Machines', Value: 100 }, { Name: 'Warehouses', Value: 100 }]);
  expect(sides.liabilities[0].lines).toEqual([]);
});
