// A whole game from the page in Chromium against kavro-web: decisions from three windows reach the month,
// Ready runs it, the figures shown are the game's own, a failed month changes nothing, Undo goes back.
import { afterAll, beforeAll, expect, test } from 'vitest';
import { format_money } from '../../src/lib/format.js';
import { choose_tab, open_window, press_drawer_button, screenshot, start_from_setup, start_session, window_frame } from '../game/game_page.js';
import { press_ready, service, top_bar, type_into } from './play_page.js';

let session;
beforeAll(async () => (session = await start_session()));
afterAll(async () => session?.close());

/** The top bar shows the balance the service holds, the date and the month of the step given. */
async function expect_top_bar(page, date, month) {
  const balance = await service(page, 'Get_bank_balance', 0);
  expect(await top_bar(page)).toEqual({ balance: `Balance: ${format_money(balance, 0)}`, date, month });
}

/** The statement line with this name, as shown in the Income & Loss tab. */
function statement_value(finances, name) {
  return finances.locator('.statement_pane tr.line').filter({ has: finances.page().locator('td.name', { hasText: new RegExp(`^${name}$`) }) }).locator('.value').textContent();
}

/** Raises a window above the others, as a press anywhere on it does (the windows open on top of each other). */
async function bring_up(page, title) {
  await window_frame(page, title).dispatchEvent('pointerdown');
}

/** Chooses the Employees window's slider of a field and sets it. */
async function set_slider(page, field, value) {
  await window_frame(page, 'Employees').locator(`.control[data-field="${field}"] input[type="range"]`).fill(String(value));
}

test('three months from the page, one failed month, one undo, and the graphs of three months', async () => {
  const { page } = await session.new_game();

  // A new game: the company's own balance, the end of month 0, nothing to undo, nothing to read yet.
  await expect_top_bar(page, 'January, year 1', 'Month 1');
  expect(await page.locator('.top-bar button.undo').isDisabled()).toBe(true);
  await open_window(page, 'Finances');
  const finances = window_frame(page, 'Finances');
  await choose_tab(page, 'Finances', 'Income & Loss');
  await expect.poll(() => finances.locator('.statement_pane').innerText()).toContain('No month has run yet');
  await choose_tab(page, 'Finances', 'Graphs');
  await expect.poll(() => finances.locator('.graphs_view').innerText()).toContain('No month has run yet');

  // Changes in three windows: a price in Marketing, hires in Employees, a warehouse in Production.
  await open_window(page, 'Marketing');
  const marketing = window_frame(page, 'Marketing');
  await choose_tab(page, 'Marketing', 'Price');
  await type_into(marketing.locator('.price_view input'), 120);
  await marketing.getByRole('button', { name: 'Apply' }).click();

  await open_window(page, 'Employees');
  const employees = window_frame(page, 'Employees');
  await type_into(employees.locator('.control[data-field="New_hires_in_production"] input'), 2);

  await open_window(page, 'Production');
  const production = window_frame(page, 'Production');
  await choose_tab(page, 'Production', 'Logistics');
  await production.getByRole('button', { name: /^Buy: / }).click();
  await page.locator('dialog#buy_new').getByRole('button', { name: 'Yes' }).click();
  await screenshot(page, 'play_before_first_month');

  await press_ready(page);
  expect(await service(page, 'Get_simulation_step')).toBe(0);
  await expect_top_bar(page, 'February, year 1', 'Month 2');
  const first = await service(page, 'Get_past_decisions', 0, 0);
  expect(first).toMatchObject({ Selling_price: 120, New_hires_in_production: 2, Purchase_of_warehouses: 1, Working_hours_for_production: 8 });
  expect(Number(await page.locator('.top-bar .unread').textContent())).toBeGreaterThan(0);

  // The one-off actions do not carry into the next month's working copy; the price does.
  expect(await employees.locator('.control[data-field="New_hires_in_production"] input').inputValue()).toBe('0');

  // Income & Loss shows the game's statement of the month.
  await bring_up(page, 'Finances');
  await choose_tab(page, 'Finances', 'Income & Loss');
  const report = await service(page, 'Get_financial_report', 0, 0);
  await expect.poll(() => statement_value(finances, 'Net Income')).toBe(format_money(report.Net_Profit, 0, true));
  expect(await statement_value(finances, 'Taxes')).toBe(format_money(report.Taxes, 0, true));
  const invoice_log = await service(page, 'Get_accounting_data', 0, 0, 'Income_statement');
  expect(await finances.locator('.invoice_entry').count()).toBe(invoice_log.length);
  await screenshot(page, 'play_after_first_month');

  // A month that cannot run: production works 0 hours. The service says why; nothing changes.
  const balance_before = await service(page, 'Get_bank_balance', 0);
  await bring_up(page, 'Employees');
  await set_slider(page, 'Working_hours_for_production', 0);
  await press_ready(page);
  const popup = page.locator('.popup_box', { has: page.locator('.failure_reason') });
  await popup.waitFor();
  expect((await popup.locator('.failure_reason').textContent()).length).toBeGreaterThan(0);
  await screenshot(page, 'play_failed_month');
  await popup.getByRole('button', { name: 'OK' }).click();
  expect(await service(page, 'Get_simulation_step')).toBe(0);
  expect(await service(page, 'Get_bank_balance', 0)).toBe(balance_before);
  await expect_top_bar(page, 'February, year 1', 'Month 2');
  // The working copy is kept as it was when Ready was pressed.
  expect(await employees.locator('.control[data-field="Working_hours_for_production"] input').inputValue()).toBe('0');

  // Two more months; the third hires one marketing employee, which the undo must bring back.
  await bring_up(page, 'Employees');
  await set_slider(page, 'Working_hours_for_production', 8);
  await press_ready(page);
  expect(await service(page, 'Get_simulation_step')).toBe(1);
  await expect_top_bar(page, 'March, year 1', 'Month 3');
  await type_into(employees.locator('.control[data-field="New_hires_in_marketing"] input'), 1);
  await press_ready(page);
  expect(await service(page, 'Get_simulation_step')).toBe(2);
  await expect_top_bar(page, 'April, year 1', 'Month 4');
  expect((await service(page, 'Get_past_decisions', 0, 2)).New_hires_in_marketing).toBe(1);

  // Undo, behind its confirmation: the month before, and the undone month's decisions to change.
  await page.locator('.top-bar button.undo').click();
  await page.locator('dialog#undo_month').getByRole('button', { name: 'Yes' }).click();
  await expect.poll(() => service(page, 'Get_simulation_step')).toBe(1);
  await expect.poll(() => top_bar(page).then((bar) => bar.date)).toBe('March, year 1');
  await expect_top_bar(page, 'March, year 1', 'Month 3');
  expect(await page.locator('.top-bar button.undo').isDisabled()).toBe(true);
  expect(await employees.locator('.control[data-field="New_hires_in_marketing"] input').inputValue()).toBe('+1');

  // Run it again: three months in the graphs, one point per month on every series.
  await press_ready(page);
  await expect_top_bar(page, 'April, year 1', 'Month 4');
  await bring_up(page, 'Finances');
  await choose_tab(page, 'Finances', 'Graphs');
  const charts = finances.locator('.line_chart');
  await expect.poll(() => charts.count()).toBe(6);
  const history = await service(page, 'Get_history', 0);
  expect(history.Balance).toHaveLength(3);
  const points = await charts.evaluateAll((figures) => figures.map((figure) => figure.querySelectorAll('.point').length));
  expect(points).toEqual([3, 3, 3, 6, 3, 3]);
  const balance_points = await charts.first().locator('.point').evaluateAll((circles) => circles.map((circle) => Number(circle.dataset.value)));
  expect(balance_points).toEqual(history.Balance);
  await screenshot(page, 'play_graphs_three_months');
});

test('"Main Menu" opens the game menu, whose Quit asks about the unsaved month, then leaves for the menu, from which a new game starts afresh', async () => {
  const { page } = await session.new_game();
  await press_ready(page);
  await press_drawer_button(page, 'Main Menu');
  const dialog = page.locator('dialog#game_menu');
  await dialog.getByRole('button', { name: 'Back to the game' }).click();
  await expect.poll(() => dialog.count()).toBe(0);
  expect(await page.locator('.game_interface').count()).toBe(1);

  await press_drawer_button(page, 'Main Menu');
  await dialog.getByRole('button', { name: 'Quit to main menu' }).click();
  expect(await dialog.locator('p').textContent()).toBe('Save the months played since the last save?');
  await dialog.getByRole('button', { name: "Don't save" }).click();
  await page.locator('.title_menu').waitFor();
  await expect.poll(() => page.locator('.game_interface').count()).toBe(0);

  await page.getByRole('button', { name: 'Singleplayer' }).click();
  await start_from_setup(page);
  await page.locator('.game_interface').waitFor();
  await expect.poll(() => service(page, 'Get_simulation_step')).toBe(-1);
  await expect_top_bar(page, 'January, year 1', 'Month 1');
});
