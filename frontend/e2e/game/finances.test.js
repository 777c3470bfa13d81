// The Finances window in Chromium against kavro-web: the game's statements, the forecast, loans and balance sheet.
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { format_money } from '../../src/lib/format.js';
import { press_ready, service } from '../play/play_page.js';
import { COLOURS, choose_tab, open_window, screenshot, start_session, texts_and_colours, window_frame } from './game_page.js';

let session;
beforeAll(async () => (session = await start_session()));
afterEach(async () => session.close_pages());
afterAll(async () => session?.close());

async function open_finances() {
  const game = await session.new_game();
  await open_window(game.page, 'Finances');
  return { ...game, finances: window_frame(game.page, 'Finances') };
}

describe('statements', () => {
  test('before the first month the books say so; the Budget is an estimate of month 1 that follows the decisions', async () => {
    const game = await session.new_game();
    const { page, calls } = game;
    // The forecasts the page receives; the market's draws differ from one forecast to the next.
    const forecasts_received = [];
    page.on('response', async (response) => {
      if (response.url().endsWith('/call/Forecast_month')) forecasts_received.push((await response.json()).result);
    });
    await open_window(page, 'Finances');
    const finances = window_frame(page, 'Finances');
    const lines = finances.locator('.statement_pane tr.line');
    await lines.first().waitFor();
    expect(await finances.locator('.estimate').textContent()).toContain('Estimate');
    expect(await finances.locator('.period').textContent()).toBe('Budget Month 1 (January, year 1)');
    expect(await texts_and_colours(finances.locator('.statement_pane h3'))).toEqual([
      ['Est. Income', COLOURS.cream],
      ['Est. Operating Expenses', COLOURS.cream],
      ['Est. Non-Operating Expenses', COLOURS.cream],
    ]);
    const net_income = () => lines.filter({ hasText: 'Net Income' }).locator('.value').textContent();
    await expect.poll(() => forecasts_received.length).toBe(1);
    expect(await net_income()).toBe(format_money(forecasts_received[0].Financial_Report.Net_Profit, 0, true));
    await screenshot(page, 'finances_budget');

    // A change of the working decisions asks for a new forecast once the controls are still.
    const forecasts = () => calls.filter((name) => name === 'Forecast_month').length;
    const asked = forecasts();
    await open_window(page, 'Marketing');
    const marketing = window_frame(page, 'Marketing');
    await choose_tab(page, 'Marketing', 'Promotion');
    const quantity = marketing.locator('.promotion_view input').first();
    await quantity.click();
    await quantity.fill('500000');
    await quantity.press('Tab');
    await marketing.getByRole('button', { name: 'Apply' }).click();
    await expect.poll(forecasts).toBe(asked + 1);
    const advertising = lines.filter({ hasText: 'Advertising' }).locator('.value');
    await expect.poll(() => advertising.textContent()).toBe('-500’000 CHF');
    await marketing.getByRole('button', { name: 'Close' }).click();

    for (const tab of ['Income & Loss', 'Balance Sheet', 'Graphs']) {
      await choose_tab(page, 'Finances', tab);
      await expect.poll(() => finances.innerText()).toContain('No month has run yet');
    }
  });

  test('after a month, Income & Loss shows its statement in the main colour with every ledger line; Taxes is flush', async () => {
    const { page, finances } = await open_finances();
    await press_ready(page);
    await choose_tab(page, 'Finances', 'Income & Loss');
    const lines = finances.locator('.statement_pane tr.line');
    await lines.first().waitFor();
    expect(await texts_and_colours(finances.locator('.statement_pane h3'))).toEqual([
      ['Income', COLOURS.white],
      ['Operating Expenses', COLOURS.white],
      ['Non-Operating Expenses', COLOURS.white],
    ]);
    expect(await finances.locator('.period').textContent()).toBe('Income & Loss statement Month 1 (January, year 1)');
    const report = await service(page, 'Get_financial_report', 0, 0);
    const rows = await lines.evaluateAll((rows) => rows.map((row) => [row.querySelector('.name').textContent, row.querySelector('.value').textContent]));
    expect(rows).toContainEqual(['Net Income', format_money(report.Net_Profit, 0, true)]);
    expect(rows).toContainEqual(['Taxes', format_money(report.Taxes, 0, true)]);
    const sales = rows.find(([name]) => name === 'Gross Sales')[1];
    expect(await lines.filter({ hasText: 'Gross Sales' }).locator('.value').evaluate((cell) => getComputedStyle(cell).color)).toBe(
      sales.startsWith('+') ? COLOURS.green : COLOURS.white,
    );

    // "Taxes" is stored with leading blanks but drawn flush with the other names.
    const name_left = (name) =>
      lines
        .filter({ hasText: name })
        .locator('.name')
        .evaluate((cell) => {
          const range = document.createRange();
          range.selectNodeContents(cell);
          return range.getBoundingClientRect().left;
        });
    expect(await name_left('Taxes')).toBe(await name_left('Net Income'));

    const invoice_log = await service(page, 'Get_accounting_data', 0, 0, 'Income_statement');
    expect(await finances.locator('.invoice_entry .entry_name h4').allTextContents()).toEqual(invoice_log.map((entry) => entry.Name));
    await screenshot(page, 'finances_income');
  });
});

describe('Debt', () => {
  /** The two estimates: [figure text, difference text, difference colour]. */
  function estimates(finances) {
    return finances.locator('.balance').evaluateAll((figures) =>
      figures.map((figure) => {
        const difference = figure.querySelector('span');
        return [figure.firstChild.textContent.trim(), difference.textContent, getComputedStyle(difference).color];
      }),
    );
  }

  function buttons_greyed(finances) {
    return finances
      .locator('.debt_view .buttons button')
      .evaluateAll((buttons) => buttons.map((button) => [button.textContent, button.classList.contains('greyed_out')]));
  }

  test('the planner starts from the real loans; Apply puts the new loan into the month, Cancel restores', async () => {
    const { page, finances } = await open_finances();
    await choose_tab(page, 'Finances', 'Debt');
    const slider = finances.locator('.debt_view input[type="range"]');
    const company = await service(page, 'Get_company_state', 0);
    const balance = company.Balance;
    expect(company.Bank_loan).toBe(0);

    expect(await finances.locator('.slider_value_label').textContent()).toBe('0 CHF');
    expect(await estimates(finances)).toEqual([
      [`Est. Balance: ${format_money(balance, 0)}`, '(0)', COLOURS.grey],
      ['Est. Monthly Interest: 0 CHF', '(0)', COLOURS.grey],
    ]);
    expect(await buttons_greyed(finances)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);
    await screenshot(page, 'finances_debt');

    await slider.fill('300000');
    const interest = Math.round(company.Intrest_rate * 300000);
    expect(await estimates(finances)).toEqual([
      [`Est. Balance: ${format_money(balance + 300000, 0)}`, '(+300’000)', COLOURS.green],
      [`Est. Monthly Interest: ${format_money(interest, 0)}`, `(${interest > 0 ? '+' : ''}${format_money(interest, 0).replace(' CHF', '')})`, interest > 0 ? COLOURS.red : COLOURS.grey],
    ]);
    await finances.getByRole('button', { name: 'Cancel' }).click();
    expect(await slider.inputValue()).toBe('0');

    await slider.fill('200000');
    await finances.getByRole('button', { name: 'Apply' }).click();
    expect(await buttons_greyed(finances)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);
    // Leaving the tab keeps the applied loan: it is in the working copy now.
    await choose_tab(page, 'Finances', 'Balance Sheet');
    await choose_tab(page, 'Finances', 'Debt');
    expect(await slider.inputValue()).toBe('200000');

    await press_ready(page);
    expect((await service(page, 'Get_past_decisions', 0, 0)).Increase_of_loans).toBe(200000);
    expect((await service(page, 'Get_company_state', 0)).Bank_loan).toBe(200000);
    // The new month plans from the loan as it now stands.
    await expect.poll(() => slider.inputValue()).toBe('200000');
    expect(await buttons_greyed(finances)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);
  });
});

describe('Balance Sheet', () => {
  test("after a month the balance sheet lists the game's assets and liabilities, and both totals agree", async () => {
    const { page, finances } = await open_finances();
    await press_ready(page);
    await choose_tab(page, 'Finances', 'Balance Sheet');
    await page.mouse.move(1400, 800);
    const sheet = finances.locator('.balance_sheet');
    await sheet.waitFor();
    await screenshot(page, 'finances_balance_sheet');

    expect(await sheet.locator('h2').allTextContents()).toEqual(['Assets', 'Liabilities and equity']);
    expect(await sheet.locator('h3').allTextContents()).toEqual(['Current assets', 'Machines and warehouses', 'Loans', 'Equity']);
    const assets = await service(page, 'Get_accounting_data', 0, 0, 'Assets');
    const sum = (list) => list.reduce((total, entry) => total + entry.Value, 0);
    // The cash first, as the bank has it; both sides total what the company owns.
    const names = await sheet.locator('.tables:not(.totals) .entry_name').allTextContents();
    const values = await sheet.locator('.tables:not(.totals) .entry_value').allTextContents();
    expect(names[0]).toBe('Cash');
    expect(values[0]).toBe(format_money(await service(page, 'Get_bank_balance', 0), 2));
    expect(names).toContain('Machines');
    expect(await sheet.locator('.totals td').allTextContents()).toEqual(['Total', format_money(sum(assets), 2), 'Total', format_money(sum(assets), 2)]);
    // The Standard rules' credit limit stands below, with the debts it is measured against.
    expect(await sheet.locator('.credit').textContent()).toMatch(
      /^\s*Debts of .+ against a credit limit of 10’000’000 CHF: past the\s+limit the company is bankrupt\.\s*$/,
    );
  });
});
