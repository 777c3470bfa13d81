// The game's calendar: month 0 is January of year 1, and each month run adds one.

const MONTH_NAMES = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December'];

/** "March, year 1": the calendar month of the game's month `month` (counted from 0). */
export function calendar_month(month) {
  return `${MONTH_NAMES[((month % 12) + 12) % 12]}, year ${Math.floor(month / 12) + 1}`;
}

/** "Month 3 (March, year 1)": the game's month `month` (counted from 0) as a person reads it. */
export function month_text(month) {
  return `Month ${month + 1} (${calendar_month(month)})`;
}

/** "Month n": the month being decided after step `step` (the last month run), counted from 1. */
export function decided_month_label(step) {
  return `Month ${step + 2}`;
}

/**
 * The top bar's calendar after step `step` of a game of `length` months (0: open-ended): the month
 * being decided, or once the game has ended the last month played; never a month past the game.
 */
export function top_bar_calendar(step, length, ended) {
  const of_length = length > 0 ? ` of ${length}` : '';
  if (ended) return { date: calendar_month(step), label: `Month ${step + 1}${of_length}, the last` };
  return { date: calendar_month(step + 1), label: `${decided_month_label(step)}${of_length}` };
}
