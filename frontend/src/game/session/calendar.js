// The calendar of the top bar: which month is being decided, as a date and as a count.

/**
 * The date of the month being decided, dd/mm/yyyy: the end of the last month run, so a new game
 * (step -1) shows 01/02/0001 and each month adds one.
 */
export function decided_month_date(step) {
  const months = step + 2; // months since the game's calendar began, counting the one being decided
  const month_of_year = (months % 12) + 1;
  const year = Math.floor(months / 12) + 1;
  return `01/${String(month_of_year).padStart(2, '0')}/${String(year).padStart(4, '0')}`;
}

/** "Month n": the month being decided, counted from 1. */
export function decided_month_label(step) {
  return `Month ${step + 2}`;
}
