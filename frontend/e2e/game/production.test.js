// The Production window in Chromium against kavro-web: stock from the game service, warehouses, machines, goal.
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { format_money } from '../../src/lib/format.js';
import { COLOURS, choose_tab, open_window, screenshot, start_session, window_frame } from './game_page.js';

let session;
beforeAll(async () => (session = await start_session()));
afterEach(async () => session.close_pages());
afterAll(async () => session?.close());

async function open_production() {
  const game = await session.new_game();
  await open_window(game.page, 'Production');
  return { ...game, production: window_frame(game.page, 'Production') };
}

/** Answers the open confirmation dialog after checking its name and sentence. */
async function confirm(page, id, sentence, answer) {
  const dialog = page.locator(`dialog#${id}`);
  await dialog.waitFor();
  expect(await dialog.locator('p').textContent()).toBe(sentence);
  await dialog.getByRole('button', { name: answer }).click();
  await dialog.waitFor({ state: 'detached' });
}

async function logged_lines({ console_lines, settle_console }) {
  await settle_console();
  return console_lines.map((line) => line.text);
}

describe('Logistics', () => {
  test('the capacity estimate uses the stock from the game service as warehouses are bought and sold', async () => {
    const game = await open_production();
    const { page, production } = game;
    await choose_tab(page, 'Production', 'Logistics');
    const estimate = production.locator('.estimate');
    const available = estimate.locator('span');
    const cards = production.locator('.warehouse_card');
    const storage_cost = () => production.locator('.explanation small').innerText();

    await expect.poll(() => estimate.innerText()).toContain('+ Existing stock: 10’000');
    expect(await estimate.innerText()).toBe(
      'Production goal: 0\n- Sales estimate: 0\n+ Existing stock: 10’000\n\n= 10’000\n\nEst. Required warehouse capacity\nTotal capacity: 0\nAvailable capacity: -10’000',
    );
    expect(await available.evaluate((span) => getComputedStyle(span).color)).toBe(COLOURS.red);
    expect(await storage_cost()).toBe('Avg. local storage cost: 0 CHF /item/month\nExternal storage cost: 0 CHF /item/month');

    const buy = production.getByRole('button', { name: "Buy: 10'000 CHF" });
    await buy.click();
    await confirm(page, 'buy_new', "Are you sure you want to buy a new warehouse for 10'000 CHF", 'No');
    expect(await cards.count()).toBe(1);

    await buy.click();
    await confirm(page, 'buy_new', "Are you sure you want to buy a new warehouse for 10'000 CHF", 'Yes');
    expect(await cards.count()).toBe(2);
    const bought = cards.nth(1);
    expect(await bought.locator('h3').textContent()).toBe('Warehouse');
    expect(await bought.locator('td').allTextContents()).toEqual(['Capacity:', '10’000', 'Operating costs:', '7’000 CHF / month']);
    expect(await bought.locator('button').textContent()).toBe('Sell: 10’000 CHF');
    expect(await storage_cost()).toBe('Avg. local storage cost: 0.7 CHF /item/month\nExternal storage cost: 0 CHF /item/month');
    expect(await available.textContent()).toBe('0');
    expect(await available.evaluate((span) => getComputedStyle(span).color)).toBe(COLOURS.red);

    await buy.click();
    await confirm(page, 'buy_new', "Are you sure you want to buy a new warehouse for 10'000 CHF", 'Yes');
    expect(await available.textContent()).toBe('10’000');
    expect(await available.evaluate((span) => getComputedStyle(span).color)).toBe(COLOURS.green);
    await page.mouse.move(1400, 800);
    await screenshot(page, 'production_logistics');

    await cards.nth(1).getByRole('button', { name: 'Sell: 10’000 CHF' }).click();
    await confirm(page, 'sell_0', 'Are you sure you want to sell this warehouse for 10’000 CHF', 'Yes');
    await expect.poll(() => cards.count()).toBe(2); // the sold card fades out
    expect(await estimate.innerText()).toContain('Total capacity: 10’000');

    const lines = await logged_lines(game);
    expect(lines.filter((line) => /warehouse/i.test(line))).toEqual(['Warehouse Bought', 'Warehouse Bought', 'warehouse sold']);
    const decisions = game.console_lines.findLast((line) => line.text === 'decisions have been updated');
    const snapshot = game.console_lines[game.console_lines.indexOf(decisions) + 1].values[0];
    // The first warehouse was sold: the one bought second (Id 1) is left.
    expect(snapshot.Production.Logistics).toEqual([{ Id: 1, Capacity: 10000, Operating_costs: 7000, Value: 10000 }]);
  });

  test('the stock is asked once per opening, and purchases outlive the window', async () => {
    const { page, production, calls } = await open_production();
    await choose_tab(page, 'Production', 'Logistics');
    await production.getByRole('button', { name: "Buy: 10'000 CHF" }).click();
    await confirm(page, 'buy_new', "Are you sure you want to buy a new warehouse for 10'000 CHF", 'Yes');
    expect(calls.filter((name) => name === 'Get_current_stock')).toHaveLength(1);

    await production.getByRole('button', { name: 'Close' }).click();
    await open_window(page, 'Production');
    expect(await production.locator('.sidebar_button.selected').textContent()).toBe('Machines');
    await choose_tab(page, 'Production', 'Logistics');
    expect(await production.locator('.warehouse_card').count()).toBe(2);
    expect(calls.filter((name) => name === 'Get_current_stock')).toHaveLength(2);
  });
});

describe('Machines', () => {
  test('the offer card reads the factors received at start; a bought machine gets a card with its worker', async () => {
    const game = await open_production();
    const { page, production } = game;
    // The page logs the factors it received at start first. Before the server's first game they are all
    // zero; this server may have made games for earlier tests, whose factors the page then received.
    await game.settle_console();
    const offered = game.console_lines.find((line) => line.type === 'log').values[0].Machine_on_offer;
    const price = format_money(offered.Value, 0);

    const cards = production.locator('.machine_card');
    const offer = cards.first();
    // Figures on the card are written plainly, without grouping.
    expect(await offer.locator('.machine_info').innerText()).toBe(
      `Machine\nBase Production Capacity\n${offered.Production_capacity} items/month\n` +
        `Min / Max Required Employees\n${offered.Minimum_workers} / ${offered.Required_workers}\n` +
        `Energy Use\n${offered.Energy_use} kWh/month\nBuy: ${price}`,
    );

    await offer.getByRole('button', { name: `Buy: ${price}` }).click();
    await confirm(page, 'buy_machine', `Are you sure you want to buy a new machine for ${format_money(offered.Value)}`, 'Yes');
    expect(await cards.count()).toBe(2);
    const bought = cards.nth(1);
    expect(await bought.getByRole('button').textContent()).toBe(`Sell: ${price}`);
    expect(await bought.locator('.employee_card').innerText()).toBe('img\nTim\nSkill\tMotivation\n10\t1.1');
    expect(await production.locator('.goal').innerText()).toContain(`Base Production Capacity: ${offered.Production_capacity}`);
    await page.mouse.move(1400, 800);
    await page.waitForTimeout(500); // the new card's fade-in
    await screenshot(page, 'production_machines');

    await bought.getByRole('button', { name: `Sell: ${price}` }).click();
    await confirm(page, 'sell_machine_0', `Are you sure you want to sell this machine for ${format_money(offered.Value)}`, 'Yes');
    await expect.poll(() => cards.count()).toBe(1);
    expect(await production.locator('.goal').innerText()).toContain('Base Production Capacity: 0');
    const lines = await logged_lines(game);
    expect(lines.filter((line) => line === 'Machine Bought' || line === 'machine_sold')).toEqual(['Machine Bought', 'machine_sold']);
  });

  test('a goal above the machine capacity shows the warning; the typed goal stays out of the decisions', async () => {
    const { page, production } = await open_production();
    const goal = production.locator('.goal');
    const warning = 'Not enough machines to achieve goal';
    expect(await goal.innerText()).not.toContain(warning);

    const field = goal.locator('input');
    await field.fill('1000');
    await field.blur();
    expect(await field.inputValue()).toBe('1’000');
    expect(await goal.innerText()).toContain(warning);

    await choose_tab(page, 'Production', 'Logistics');
    expect(await production.locator('.estimate').innerText()).toContain('Production goal: 0');
    await choose_tab(page, 'Production', 'Machines');
    expect(await field.inputValue()).toBe('1’000');

    await choose_tab(page, 'Production', 'Graphs');
    const tab = production.locator('.sidebar_button', { hasText: 'Graphs' });
    expect(await tab.evaluate((button) => getComputedStyle(button).opacity)).toBe('0.6');
    expect(await production.locator('.machines_view, .logistics_view').count()).toBe(0);
  });
});
