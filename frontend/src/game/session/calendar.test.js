// The top bar's calendar: the date and count of the month being decided.
import { expect, it } from 'vitest';
import { decided_month_date, decided_month_label } from './calendar.js';

it.each([
  // last month run, date, label
  [-1, '01/02/0001', 'Month 1'],
  [0, '01/03/0001', 'Month 2'],
  [9, '01/12/0001', 'Month 11'],
  [10, '01/01/0002', 'Month 12'],
  [22, '01/01/0003', 'Month 24'],
])('after step %i the bar reads %s and %s', (step, date, label) => {
  expect(decided_month_date(step)).toBe(date);
  expect(decided_month_label(step)).toBe(label);
});
