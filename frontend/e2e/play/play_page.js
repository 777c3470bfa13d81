// Helpers of the play-through tests: the service as the test sees it, and the top bar's figures.
import { expect } from 'vitest';

/** Calls a method of the game service the page is served by, with the page's token; resolves to its answer. */
export async function service(page, method, ...args) {
  const answer = await page.evaluate(
    async ([method, args]) => {
      const token = new URLSearchParams(window.location.search).get('token');
      const response = await fetch(`/call/${method}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Kavro-Token': token },
        body: JSON.stringify(args),
      });
      return response.json();
    },
    [method, args],
  );
  if ('error' in answer) throw new Error(answer.error);
  return answer.result ?? null;
}

/** The top bar's balance, date and month texts. */
export async function top_bar(page) {
  const bar = page.locator('.top-bar');
  return {
    balance: (await bar.locator('.balance').textContent()).trim(),
    date: (await bar.locator('.date').textContent()).trim(),
    month: (await bar.locator('.month_label').textContent()).trim(),
  };
}

/** Presses Ready and waits until the month has run (or failed) and the loader is gone. */
export async function press_ready(page) {
  const ready = page.locator('.top-bar button.ready');
  await ready.click();
  await expect.poll(() => ready.isDisabled(), { timeout: 30000 }).toBe(false);
}

/** Sets a FormattedInput to a number as a player types it. */
export async function type_into(input, value) {
  await input.click();
  await input.fill(String(value));
  await input.press('Tab');
}

/** The game's windows from the drawer, each with its tabs (none for a window without). */
export const GAME_WINDOWS = [
  { title: 'Finances', tabs: ['Budget', 'Income & Loss', 'Debt', 'Balance Sheet', 'Graphs'] },
  { title: 'Marketing', tabs: ['Product', 'Promotion'] },
  { title: 'Production', tabs: ['Machines', 'Logistics'] },
  { title: 'Employees', tabs: [] },
  { title: 'Research', tabs: [] },
  { title: 'Companies', tabs: [] },
  { title: 'Market', tabs: [] },
];
