// The game's calendar: the months as a person reads them, and the top bar's month that stops at the game's length.
import { expect, it } from 'vitest';
import { calendar_month, decided_month_label, month_text, top_bar_calendar } from './calendar.js';

it.each([
  [0, 'January, year 1', 'Month 1 (January, year 1)'],
  [2, 'March, year 1', 'Month 3 (March, year 1)'],
  [11, 'December, year 1', 'Month 12 (December, year 1)'],
  [12, 'January, year 2', 'Month 13 (January, year 2)'],
  [23, 'December, year 2', 'Month 24 (December, year 2)'],
])('month %i is %s, %s', (month, calendar, text) => {
  expect(calendar_month(month)).toBe(calendar);
  expect(month_text(month)).toBe(text);
});

it.each([
  // last month run, length, ended, the bar's date and label
  [-1, 0, false, 'January, year 1', 'Month 1'],
  [0, 12, false, 'February, year 1', 'Month 2 of 12'],
  [10, 12, false, 'December, year 1', 'Month 12 of 12'],
  [11, 12, true, 'December, year 1', 'Month 12 of 12, the last'],
  [23, 24, true, 'December, year 2', 'Month 24 of 24, the last'],
  [6, 24, true, 'July, year 1', 'Month 7 of 24, the last'],
])('after step %i of %i months (ended: %s) the bar reads %s and %s', (step, length, ended, date, label) => {
  expect(top_bar_calendar(step, length, ended)).toEqual({ date, label });
});

it('counts the month being decided from 1, as the saves name it', () => {
  expect(decided_month_label(-1)).toBe('Month 1');
  expect(decided_month_label(22)).toBe('Month 24');
});
