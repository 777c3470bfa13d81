// The Marketing window in Chromium against kavro-web: edits on copies of the working decisions, the game's figures.
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { format_money, format_number } from '../../src/lib/format.js';
import { press_ready, service } from '../play/play_page.js';
import { choose_tab, open_window, screenshot, start_session, window_frame } from './game_page.js';

let session;
beforeAll(async () => (session = await start_session()));
afterEach(async () => session.close_pages());
afterAll(async () => session?.close());

async function open_marketing() {
  const game = await session.new_game();
  await open_window(game.page, 'Marketing');
  return { ...game, marketing: window_frame(game.page, 'Marketing') };
}

/** The decisions the page logged last ("decisions have been updated" is followed by their snapshot). */
async function last_logged_decisions({ console_lines, settle_console }) {
  await settle_console();
  const index = console_lines.findLastIndex((line) => line.text === 'decisions have been updated');
  return console_lines[index + 1].values[0];
}

function buttons_greyed(view) {
  return view
    .locator('.cancel_apply button')
    .evaluateAll((buttons) => buttons.map((button) => [button.textContent, button.classList.contains('greyed_out')]));
}

/** The product sliders as a new game's working decisions set them: material quality 1, no investments. */
const NEW_GAME_SLIDERS = ['1', '0', '0', '0', '0'];

describe('Product', () => {
  test("the sliders start at the working decisions, the stats are the product's; a move enables the buttons and Cancel restores", async () => {
    const { page, marketing } = await open_marketing();
    const view = marketing.locator('.product_view');
    const sliders = view.locator('input[type="range"]');
    const values = () => sliders.evaluateAll((inputs) => inputs.map((input) => input.value));

    expect(await values()).toEqual(NEW_GAME_SLIDERS);
    expect(await buttons_greyed(view)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);
    const { Product, Production_staff } = await service(page, 'Get_company_state', 0);
    const factors = await service(page, 'Get_External_Factors', 0, 0);
    await expect.poll(() => view.locator('.value').count()).toBe(7);
    expect(await view.locator('.label').allTextContents()).toEqual(['Quality:', 'Ecology:', 'Coolness:', 'Durability:', 'Manufacturing Speed:', 'Material Cost:', 'Weight:']);
    expect(await view.locator('.value').allTextContents()).toEqual(
      [
        format_number(Product.Quality_factor, false, 2),
        format_number(Product.Ecology_factor, false, 2),
        format_number(Product.Coolness_factor, false, 2),
        `${Product.Durabilty} ${Product.Durabilty === 1 ? 'month' : 'months'}`,
        `${format_number(Production_staff.Avg_working_hours / 8, false, 2)}x`,
        `${format_money(Product.Material_use * factors.Material_price, 2)} a unit`,
        format_number(Product.Weight, false, 2),
      ],
    );
    await page.mouse.move(1400, 800);
    await screenshot(page, 'marketing_product');

    await sliders.nth(4).fill('2.5');
    expect(await buttons_greyed(view)).toEqual([
      ['Cancel', false],
      ['Apply', false],
    ]);
    await view.getByRole('button', { name: 'Cancel' }).click();
    expect(await values()).toEqual(NEW_GAME_SLIDERS);
    expect(await buttons_greyed(view)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);
  });

  test('unapplied moves survive a change of tab and show their unit; Apply takes them at the first click', async () => {
    const game = await open_marketing();
    const { page, marketing } = game;
    const view = marketing.locator('.product_view');
    const sliders = view.locator('input[type="range"]');

    await sliders.nth(0).fill('1.5');
    await sliders.nth(2).fill('2');
    await choose_tab(page, 'Marketing', 'Price');
    await choose_tab(page, 'Marketing', 'Product');
    expect(await sliders.evaluateAll((inputs) => inputs.map((input) => input.value))).toEqual(['1.5', '0', '2', '0', '0']);
    expect(await view.locator('.slider_value').allTextContents()).toEqual([
      'quality 1.5',
      format_money(0, 0) + ' a month',
      format_money(200000, 0) + ' a month',
      format_money(0, 0) + ' a month',
      '0 % clean energy',
    ]);
    expect(await view.locator('.caption').allTextContents()).not.toContainEqual(expect.stringMatching(/Ethical Sourcing|Material Efficiency/));

    await sliders.nth(0).fill('2.5');
    await sliders.nth(4).fill('4');
    await view.getByRole('button', { name: 'Apply' }).click();
    expect(await buttons_greyed(view)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);
    const decisions = await last_logged_decisions(game);
    expect(decisions.Marketing.Product.Materials).toMatchObject({ Quality: 2.5, Ecology: 0 });
    expect(decisions.Marketing.Product.Manufacturing).toMatchObject({ Quality: 2, Durability: 0, Ecological_energy: 4 });

    await choose_tab(page, 'Marketing', 'Promotion');
    await choose_tab(page, 'Marketing', 'Product');
    expect(await sliders.evaluateAll((inputs) => inputs.map((input) => input.value))).toEqual(['2.5', '0', '2', '0', '4']);
  });
});

describe('Price and Promotion', () => {
  test("the price starts at the offer's; 12.5 shows 12.50 CHF and Apply sets the decisions; text that is no number changes nothing", async () => {
    const game = await open_marketing();
    const { page, marketing } = game;
    await choose_tab(page, 'Marketing', 'Price');
    const view = marketing.locator('.price_view');
    const field = view.locator('input');
    const { Price } = await service(page, 'Get_company_state', 0);
    expect(await field.inputValue()).toBe(format_money(Price, 2));

    await field.click(); // the field shows its bare number for editing once it has the focus
    await field.fill('12.5');
    // What is typed counts at once: Apply is ready before the field loses the focus, so its first click applies.
    expect(await buttons_greyed(view)).toEqual([
      ['Cancel', false],
      ['Apply', false],
    ]);
    await view.getByRole('button', { name: 'Apply' }).click();
    expect(await buttons_greyed(view)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);
    expect(await field.inputValue()).toBe('12.50 CHF');
    expect((await last_logged_decisions(game)).Marketing.Price).toBe(12.5);

    await field.fill('abc');
    await field.blur();
    expect(await field.inputValue()).toBe('12.50 CHF');
    await page.mouse.move(1400, 800);
    await screenshot(page, 'marketing_price');
  });

  test("250000 typed as promotion quantity shows 250’000 CHF; the customer chart shows the market's averages once a month has run", async () => {
    const { page, marketing } = await open_marketing();
    await choose_tab(page, 'Marketing', 'Promotion');
    const view = marketing.locator('.promotion_view');
    await expect.poll(() => view.locator('.customers').innerText()).toContain('No month has run yet');
    await press_ready(page);
    const field = view.locator('h2 input');
    await field.fill('250000');
    await field.blur();
    expect(await field.inputValue()).toBe('250’000 CHF');
    expect(await view.locator('input[type="range"]').count()).toBe(0); // the style sliders changed nothing
    const market = await service(page, 'Get_sales_statistics', -1, 0);
    const round2 = (value) => format_number(Math.round(value * 100) / 100, false, 2);
    await expect.poll(() => view.locator('.donut_legend tr').count()).toBe(4);
    const legend = await view.locator('.donut_legend tr').allInnerTexts();
    expect(legend.map((row) => row.trim())).toEqual([
      `Avg. Quality Preference\t${round2(market.Avr_quality_factor)}`,
      `Avg. Durability Preference\t${round2(market.Avr_durability_factor)}`,
      `Avg. Ecology Preference\t${round2(market.Avr_ecology_factor)}`,
      `Avg. Coolness Preference\t${round2(market.Avr_coolness_factor)}`,
    ]);
    await page.mouse.move(1400, 800);
    await screenshot(page, 'marketing_promotion');

    await view.getByRole('button', { name: 'Cancel' }).click();
    expect(await field.inputValue()).toBe('0 CHF');
  });

  test('Enter applies the price; an edit not applied survives a change of tab and Cancel drops it', async () => {
    const game = await open_marketing();
    const { page, marketing } = game;
    await choose_tab(page, 'Marketing', 'Price');
    const view = marketing.locator('.price_view');
    const field = view.locator('input');
    await field.click();
    await field.fill('95');
    await field.press('Enter');
    expect((await last_logged_decisions(game)).Marketing.Price).toBe(95);
    expect(await buttons_greyed(view)).toEqual([
      ['Cancel', true],
      ['Apply', true],
    ]);

    await field.fill('90');
    await choose_tab(page, 'Marketing', 'Product');
    await choose_tab(page, 'Marketing', 'Price');
    expect(await field.inputValue()).toBe('90.00 CHF');
    expect((await last_logged_decisions(game)).Marketing.Price).toBe(95);
    await view.getByRole('button', { name: 'Cancel' }).click();
    expect(await field.inputValue()).toBe('95.00 CHF');
  });

  test('no tab is a placeholder: every tab is drawn in full and none reads "Coming Soon"', async () => {
    const { page, marketing } = await open_marketing();
    const tabs = marketing.locator('.sidebar_button');
    expect(await tabs.allTextContents()).toEqual(['Product', 'Price', 'Promotion']);
    expect(await tabs.evaluateAll((buttons) => buttons.map((button) => getComputedStyle(button).opacity))).toEqual(['1', '1', '1']);
    // No label is cut: each tab is at least as wide as its text.
    expect(await tabs.evaluateAll((buttons) => buttons.every((button) => button.scrollWidth <= button.clientWidth))).toBe(true);
    expect(await marketing.innerText()).not.toMatch(/Coming Soon|Product Image/);
    await open_window(page, 'Production');
    expect(await window_frame(page, 'Production').locator('.sidebar_button').allTextContents()).toEqual(['Machines', 'Logistics']);
  });
});
