// The Production window in Chromium against kavro-web: the company's machines, warehouses and stock, and
// purchases, sales and the goal reaching the month's decisions.
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { format_money, format_number } from '../../src/lib/format.js';
import { press_ready, service } from '../play/play_page.js';
import { COLOURS, choose_tab, open_window, screenshot, start_session, window_frame } from './game_page.js';

let session;
beforeAll(async () => (session = await start_session()));
afterEach(async () => session.close_pages());
afterAll(async () => session?.close());

async function open_production() {
  const game = await session.new_game();
  await open_window(game.page, 'Production');
  const company = await service(game.page, 'Get_company_state', 0);
  return { ...game, company, production: window_frame(game.page, 'Production') };
}

/** Answers the open confirmation dialog after checking its name and sentence. */
async function confirm(page, id, sentence, answer) {
  const dialog = page.locator(`dialog#${id}`);
  await dialog.waitFor();
  expect(await dialog.locator('p').textContent()).toBe(sentence);
  await dialog.getByRole('button', { name: answer }).click();
  await dialog.waitFor({ state: 'detached' });
}

describe('Logistics', () => {
  test("the estimate uses the company's stock and warehouses; warehouses bought and sold reach the month", async () => {
    const { page, production, company } = await open_production();
    await choose_tab(page, 'Production', 'Logistics');
    const estimate = production.locator('.estimate');
    const available = estimate.locator('span');
    const cards = production.locator('.warehouse_card');
    const owned_capacity = company.Warehouses.reduce((sum, warehouse) => sum + warehouse.Capacity, 0);
    const stock = company.Items_in_storage;

    expect(await estimate.innerText()).toBe(
      `Production goal: 0\n- Sales estimate: 0\n+ Existing stock: ${format_number(stock)}\n\n= ${format_number(stock)}\n\n` +
        `Est. Required warehouse capacity\nTotal capacity: ${format_number(owned_capacity)}\nAvailable capacity: ${format_number(owned_capacity - stock)}`,
    );
    expect(await available.evaluate((span) => getComputedStyle(span).color)).toBe(owned_capacity - stock >= stock ? COLOURS.green : COLOURS.red);
    expect(await cards.count()).toBe(1 + company.Warehouses.length);

    const buy = production.getByRole('button', { name: 'Buy: 100’000 CHF' });
    await buy.click();
    await confirm(page, 'buy_new', 'Are you sure you want to buy a new warehouse for 100’000 CHF', 'No');
    expect(await cards.count()).toBe(1 + company.Warehouses.length);
    for (let i = 0; i < 2; i++) {
      await buy.click();
      await confirm(page, 'buy_new', 'Are you sure you want to buy a new warehouse for 100’000 CHF', 'Yes');
    }
    const bought = cards.last();
    expect(await bought.locator('td').allTextContents()).toEqual(['Capacity:', '20’000', 'Operating costs:', '20’000 CHF / month']);
    expect(await bought.locator('button').textContent()).toBe('Sell: 100’000 CHF');
    await page.mouse.move(1400, 800);
    await screenshot(page, 'production_logistics');

    await bought.getByRole('button', { name: 'Sell: 100’000 CHF' }).click();
    await confirm(page, `sell_${company.Warehouses.length + 1}`, 'Are you sure you want to sell this warehouse for 100’000 CHF', 'Yes');
    await expect.poll(() => cards.count()).toBe(2 + company.Warehouses.length);
    expect(await estimate.innerText()).toContain(`Total capacity: ${format_number(owned_capacity + 20000)}`);

    await press_ready(page);
    expect((await service(page, 'Get_past_decisions', 0, 0)).Purchase_of_warehouses).toBe(1);
    expect((await service(page, 'Get_company_state', 0)).Warehouses).toHaveLength(company.Warehouses.length + 1);
    await expect.poll(() => cards.count()).toBe(2 + company.Warehouses.length);
  });
});

describe('Machines', () => {
  test("the offer and the owned machines are the company's; a purchase and a sale reach the month", async () => {
    const { page, production, company } = await open_production();
    const offered = company.Machine_on_offer;
    const price = format_money(offered.Value, 0);
    expect(offered.Production_capacity).toBeGreaterThan(0);

    const cards = production.locator('.machine_card');
    const offer = cards.first();
    // Figures on the card are written plainly, without grouping.
    expect(await offer.locator('.machine_info').innerText()).toBe(
      `Machine\nBase Production Capacity\n${offered.Production_capacity} items/month\n` +
        `Min / Max Required Employees\n${offered.Minimum_workers} / ${offered.Required_workers}\n` +
        `Energy Use\n${offered.Energy_use} kWh/month\nBuy: ${price}`,
    );
    expect(await cards.count()).toBe(1 + company.Machines.length);
    expect(await production.locator('.goal').innerText()).toContain(`Base Production Capacity: ${company.Production_capacity}`);

    await offer.getByRole('button', { name: `Buy: ${price}` }).click();
    await confirm(page, 'buy_machine', `Are you sure you want to buy a new machine for ${format_money(offered.Value)}`, 'Yes');
    await expect.poll(() => cards.count()).toBe(2 + company.Machines.length);
    expect(await production.locator('.goal').innerText()).toContain(`Base Production Capacity: ${company.Production_capacity + offered.Production_capacity}`);
    await page.mouse.move(1400, 800);
    await screenshot(page, 'production_machines');

    // Selling an owned machine: the game sells its oldest.
    const first_owned = cards.nth(1);
    const owned_price = format_money(company.Machines[0].Value, 0);
    await first_owned.getByRole('button', { name: `Sell: ${owned_price}` }).click();
    await confirm(page, 'sell_machine_0', `Are you sure you want to sell this machine for ${format_money(company.Machines[0].Value)}`, 'Yes');
    await expect.poll(() => cards.count()).toBe(1 + company.Machines.length);

    await press_ready(page);
    expect(await service(page, 'Get_past_decisions', 0, 0)).toMatchObject({ Purchase_of_machines: 1, Selling_of_machines: 1 });
    expect((await service(page, 'Get_production_report', 0, 0))).toMatchObject({ Machines_purchased: 1, Machines_sold: 1 });
  });

  test('a goal above the machine capacity shows the warning; the goal reaches the month', async () => {
    const { page, production, company } = await open_production();
    const goal = production.locator('.goal');
    const warning = 'Not enough machines to achieve goal';
    expect(await goal.innerText()).not.toContain(warning);

    const field = goal.locator('input');
    const too_much = company.Production_capacity + 1000;
    await field.fill(String(too_much));
    await field.blur();
    expect(await field.inputValue()).toBe(format_number(too_much, false, 0));
    expect(await goal.innerText()).toContain(warning);

    await choose_tab(page, 'Production', 'Logistics');
    expect(await production.locator('.estimate').innerText()).toContain(`Production goal: ${format_number(too_much)}`);

    // No placeholder tab or operator: the cards show only the workers the month assigned.
    expect(await production.locator('.sidebar_button').allTextContents()).toEqual(['Machines', 'Logistics']);
    await choose_tab(page, 'Production', 'Machines');
    expect(await production.locator('.machines_view').innerText()).not.toMatch(/\bTim\b|\bimg\b|Manually Assign Workers/);

    await press_ready(page);
    expect((await service(page, 'Get_past_decisions', 0, 0)).Production_target).toBe(too_much);
  });
});
