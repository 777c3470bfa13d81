// The Finances window in Chromium against kavro-web: sample statements, the Debt planner, the balance sheet.
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { COLOURS, choose_tab, open_window, screenshot, start_session, texts_and_colours, window_frame } from './game_page.js';

let session;
beforeAll(async () => (session = await start_session()));
afterEach(async () => session.close_pages());
afterAll(async () => session?.close());

async function open_finances() {
  const { page } = await session.new_game();
  await open_window(page, 'Finances');
  return { page, finances: window_frame(page, 'Finances') };
}

/** The colour stops of one band of a gradient in an inline style, as [from %, to %]. */
function band(style, colour) {
  const escaped = colour.replace(/[()-]/g, '\\$&');
  const match = new RegExp(`${escaped} ([\\d.]+)%, ${escaped} ([\\d.]+)%`).exec(style);
  return [Number(match[1]), Number(match[2])];
}

describe('statements', () => {
  test('the Budget tab shows the sample statement in cream with signed, coloured figures and the invoice log', async () => {
    const { page, finances } = await open_finances();
    const lines = finances.locator('.statement_pane tr.line');
    await lines.first().waitFor();
    await screenshot(page, 'finances_budget');

    const rows = await lines.evaluateAll((rows) =>
      rows.map((row) => [row.querySelector('.name').textContent, row.querySelector('.value').textContent, getComputedStyle(row.querySelector('.value')).color]),
    );
    expect(rows).toHaveLength(15);
    expect(rows[0]).toEqual(['Gross Sales', '+123 CHF', COLOURS.green]);
    expect(rows[1]).toEqual(['Cost of Goods Sold', '-123 CHF', COLOURS.red]);
    expect(rows.map(([name]) => name)).toContain('Taxes');
    expect(await finances.locator('.period').textContent()).toBe('Budget 03/0001');
    expect(await texts_and_colours(finances.locator('.statement_pane h3'))).toEqual([
      ['Est. Income', COLOURS.cream],
      ['Est. Operating Expenses', COLOURS.cream],
      ['Est. Non-Operating Expenses', COLOURS.cream],
    ]);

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

    expect(await texts_and_colours(finances.locator('.invoice_entry .entry_value h4'))).toEqual([
      ['+1’800’000 CHF', COLOURS.green],
      ['-670’000 CHF', COLOURS.red],
    ]);
    expect(await finances.locator('.invoice_entry .info').allTextContents()).toEqual([
      "Sold 14'000 Products",
      'Sales',
      'Payed 150 production personelle',
      'Personelle',
    ]);
  });

  test('the Income & Loss tab shows its own sections and period in the main colour', async () => {
    const { page, finances } = await open_finances();
    await choose_tab(page, 'Finances', 'Income & Loss');
    expect(await texts_and_colours(finances.locator('.statement_pane h3'))).toEqual([
      ['Income', COLOURS.white],
      ['Operating Expenses', COLOURS.white],
      ['Non-Operating Expenses', COLOURS.white],
    ]);
    expect(await finances.locator('.period').textContent()).toBe('Income & Loss statement 02/0001');
    expect(await finances.locator('.invoice_entry').count()).toBe(2);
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

  function slider_labels(finances) {
    return Promise.all(
      ['.slider_min_label', '.slider_max_label', '.slider_value_label'].map((label) => finances.locator(label).textContent()),
    );
  }

  const chart_style = (finances) => finances.locator('.bar').getAttribute('style');

  test('moving the planned loan updates the estimates, their colours and the chart; Apply makes it current', async () => {
    const { page, finances } = await open_finances();
    await choose_tab(page, 'Finances', 'Debt');
    const slider = finances.locator('.debt_view input[type="range"]');

    expect(await slider_labels(finances)).toEqual(['0 CHF', '120000', '40’000 CHF']);
    expect(await estimates(finances)).toEqual([
      ['Est. Balance: 100’000 CHF', '(0)', COLOURS.grey],
      ['Est. Monthly Interest: 150 CHF', '(0)', COLOURS.grey],
    ]);
    expect(await buttons_greyed(finances)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);
    await screenshot(page, 'finances_debt');

    await slider.fill('60000');
    expect(await estimates(finances)).toEqual([
      ['Est. Balance: 120’000 CHF', '(+20’000)', COLOURS.green],
      ['Est. Monthly Interest: 180 CHF', '(+30)', COLOURS.red],
    ]);
    expect(await buttons_greyed(finances)).toEqual([
      ['Cancel', false],
      ['Apply', false],
    ]);
    let style = await chart_style(finances);
    const [new_from, new_to] = band(style, 'var(--red3)');
    expect(new_to - new_from).toBeCloseTo((20000 / 150000) * 100, 9);
    expect(band(style, 'var(--red)')).toEqual([0, 20]);

    await slider.fill('20000');
    expect(await estimates(finances)).toEqual([
      ['Est. Balance: 80’000 CHF', '(-20’000)', COLOURS.red],
      ['Est. Monthly Interest: 120 CHF', '(-30)', COLOURS.green],
    ]);
    style = await chart_style(finances);
    const [current_from, current_to] = band(style, 'var(--red2)');
    expect(current_to - current_from).toBeCloseTo((20000 / 150000) * 100, 9);
    const [shrunk_from, shrunk_to] = band(style, 'var(--red3)');
    expect(shrunk_to - shrunk_from).toBe(0);

    await finances.locator('.balance').first().hover();
    const details = finances.locator('.balance .details').first();
    await expect.poll(() => details.evaluate((element) => element.getBoundingClientRect().height), { timeout: 3000 }).toBeGreaterThan(40);
    expect(await details.innerText()).toBe('Balance without loans: 30’000\nBridge Loans: 30’000\nBank Loans: 20’000');
    await screenshot(page, 'finances_debt_20000');

    await slider.fill('60000');
    await finances.getByRole('button', { name: 'Apply' }).click();
    expect(await buttons_greyed(finances)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);
    expect(await estimates(finances)).toEqual([
      ['Est. Balance: 120’000 CHF', '(0)', COLOURS.grey],
      ['Est. Monthly Interest: 180 CHF', '(0)', COLOURS.grey],
    ]);
    expect(await slider.inputValue()).toBe('60000');
  });

  test('Cancel restores the current loan, and leaving the tab starts the planner over at 40000', async () => {
    const { page, finances } = await open_finances();
    await choose_tab(page, 'Finances', 'Debt');
    const slider = finances.locator('.debt_view input[type="range"]');

    await slider.fill('90000');
    await finances.getByRole('button', { name: 'Cancel' }).click();
    expect(await slider.inputValue()).toBe('40000');
    expect(await buttons_greyed(finances)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);

    await slider.fill('70000');
    await finances.getByRole('button', { name: 'Apply' }).click();
    await choose_tab(page, 'Finances', 'Balance Sheet');
    await choose_tab(page, 'Finances', 'Debt');
    expect(await slider.inputValue()).toBe('40000');
    expect(await estimates(finances)).toEqual([
      ['Est. Balance: 100’000 CHF', '(0)', COLOURS.grey],
      ['Est. Monthly Interest: 150 CHF', '(0)', COLOURS.grey],
    ]);
  });
});

describe('Balance Sheet and Graphs', () => {
  test('the balance sheet lists the sample groups with totals of 400 CHF and 420 CHF; Graphs is coming soon', async () => {
    const { page, finances } = await open_finances();
    await choose_tab(page, 'Finances', 'Balance Sheet');
    await page.mouse.move(1400, 800);
    await screenshot(page, 'finances_balance_sheet');

    const sheet = finances.locator('.balance_sheet');
    expect(await sheet.locator('h2').allTextContents()).toEqual(['Assets', 'Liabilities']);
    expect(await sheet.locator('h3').allTextContents()).toEqual([
      'Current_assets',
      'NonCurrent_assets',
      'Liabilities',
      'Private_equity',
    ]);
    expect(await sheet.locator('.tables:not(.totals) .entry_value').allTextContents()).toEqual([
      '100 CHF',
      '100 CHF',
      '100 CHF',
      '100 CHF',
      '220 CHF',
      '100 CHF',
      '100 CHF',
    ]);
    expect(await sheet.locator('.totals td').allTextContents()).toEqual(['Total: ', '400 CHF', '\u200b', '420 CHF']);

    await choose_tab(page, 'Finances', 'Graphs');
    expect(await finances.locator('h1').textContent()).toBe('Coming Soon');
  });
});
