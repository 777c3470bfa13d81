// A hosted game in Chromium against kavro-web: a host and two players, each in a browser context of
// their own on 127.0.0.1. The lobby, two joins and the start; three months in which each changes their
// own price; a player closing their page and coming back to their seat; the turn timer running a month
// for a player who never pressed Ready, while a spectator's league table follows the market; a save
// and load by the host, after which both players rejoin; and the end screen on all three.
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { choose_tab, open_window, press_drawer_button, screenshot, window_frame } from './game/game_page.js';
import { animations_settled, launch_browser, start_kavro_web } from './harness.js';
import { service, type_into } from './play/play_page.js';

// Long enough that three pages pressing Ready never race it; the timer month waits for it once.
const TURN_TIMER_SECONDS = 25;

let server;
let browser;
beforeAll(async () => {
  server = await start_kavro_web({ timeout_ms: 60000 });
  // A small market keeps twelve months quick, under neutral rules so no company goes bankrupt.
  const config_path = path.join(server.folder, 'simulation/config/sim_config.json');
  const config = JSON.parse(await readFile(config_path, 'utf8'));
  config.Population_size = 20000;
  await writeFile(config_path, JSON.stringify(config));
  await writeFile(path.join(server.folder, 'simulation/defaults/rules.json'), '{}');
  browser = await launch_browser();
});
afterAll(async () => {
  await browser?.close();
  await server?.stop();
});

async function new_page(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  return page;
}

/** The month the top bar shows as being decided ("Month 4 of 12" gives 4). */
const month_shown = async (page) => Number(/^Month (\d+)/.exec(await page.locator('.top-bar .month_label').textContent())?.[1]);

/** Sets the price in the Marketing window and applies it. */
async function set_price(page, price) {
  await open_window(page, 'Marketing');
  const marketing = window_frame(page, 'Marketing');
  await choose_tab(page, 'Marketing', 'Price');
  await type_into(marketing.locator('.price_view input'), price);
  await marketing.getByRole('button', { name: 'Apply' }).click();
}

/**
 * Presses Ready; resolves once the page waits for the others, or the month it completed has run (the
 * page hears of it at once, so the waiting may never be seen), or that month ended the game.
 */
async function press_ready(page) {
  const before = await month_shown(page);
  await page.locator('.top-bar button.ready').click();
  await expect
    .poll(
      async () =>
        (await page.locator('.end_screen').count()) > 0 ||
        (await page.locator('.top-bar .waiting').count()) > 0 ||
        (await month_shown(page)) !== before,
    )
    .toBe(true);
}

/** Waits until every page shows the month after `step`. */
async function every_page_shows(pages, step) {
  for (const page of pages) await expect.poll(() => month_shown(page), { timeout: 60000 }).toBe(step + 2);
}

test('a host and two players share one market through twelve months', async () => {
  const contexts = await Promise.all([0, 1, 2].map(() => browser.newContext({ viewport: { width: 1440, height: 900 } })));
  const host = await new_page(contexts[0], server.url);

  // The lobby.
  await host.getByRole('button', { name: 'Host game' }).click();
  const panel = host.locator('.host_panel');
  await panel.waitFor();
  await panel.locator('input[name=host_name]').fill('Hana');
  await panel.locator('input[name=company_name]').fill('Hana Works');
  await panel.locator('select[name=rivals]').selectOption('1');
  await panel.locator('select[name=length]').selectOption('12');
  await panel.locator('input[name=seed]').fill('99');
  await panel.locator('select[name=human_seats]').selectOption('3');
  await panel.locator('input[name=turn_timer]').fill(String(TURN_TIMER_SECONDS));
  await panel.getByRole('button', { name: 'Open lobby' }).click();
  const link = await host.locator('.lobby .join_link').inputValue();
  expect(link).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/\?join=[A-Z2-9]{6}$/);

  // Two joins from the link.
  const players = [];
  for (const [i, name] of ['Ana', 'Ben'].entries()) {
    const page = await new_page(contexts[i + 1], link);
    const join = page.locator('.join_panel');
    await join.locator('input[name=player_name]').fill(name);
    await join.locator('input[name=company_name]').fill(`${name} Co`);
    await join.getByRole('button', { name: 'Join' }).click();
    await page.locator('.lobby').waitFor();
    players.push(page);
  }
  await expect.poll(() => host.locator('.lobby .seat').count()).toBe(3);
  await screenshot(host, 'hosted_lobby');
  await host.locator('.lobby').getByRole('button', { name: 'Start' }).click();
  const everyone = [host, ...players];
  for (const page of everyone) await page.locator('.game_interface').waitFor();
  for (const page of everyone) await animations_settled(page);

  // Three months, each player with a price of their own.
  for (let step = 0; step < 3; step++) {
    for (const [company, page] of everyone.entries()) {
      await set_price(page, 130 + 10 * company + step);
      await press_ready(page);
    }
    await every_page_shows(everyone, step);
    for (let company = 0; company < 3; company++)
      expect((await service(host, 'Get_past_decisions', company, step)).Selling_price).toBe(130 + 10 * company + step);
  }
  // A player sees their own books, never another's.
  const ana_reads = await players[0].evaluate(async () => {
    const call = (method, args) =>
      fetch(`/seat/${method}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Kavro-Seat': localStorage.getItem('kavro.seat') },
        body: JSON.stringify(args),
      }).then((answer) => answer.json());
    return [await call('Get_financial_report', [1, 0]), await call('Get_financial_report', [2, 0])];
  });
  expect(ana_reads[0]).toHaveProperty('result');
  expect(ana_reads[1]).toEqual({ error: 'a seat reads and acts only for its own company' });

  // Ana closes her page and comes back to her seat.
  await players[0].close();
  players[0] = await new_page(contexts[1], link);
  await players[0].locator('.game_interface').waitFor();
  expect(await month_shown(players[0])).toBe(4);
  everyone[1] = players[0];

  // A spectator joins and watches the market: the league table of the last month, every company in it.
  const spectator_context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const spectator = await new_page(spectator_context, link);
  const watch = spectator.locator('.join_panel');
  await watch.locator('input[name=player_name]').fill('Sam');
  await watch.locator('input[name=watch_only]').check();
  await watch.getByRole('button', { name: 'Join' }).click();
  const market = spectator.locator('.lobby .market_watch');
  await expect.poll(() => market.locator('.league_table tbody tr').count()).toBe(4);
  expect(await market.locator('.league_table td.name').allTextContents()).toEqual(expect.arrayContaining(['Ana Co', 'Ben Co']));
  const watched_month = await market.locator('h3').textContent();

  // Ben never presses Ready: the turn timer runs the month, and he is told.
  await press_ready(host);
  await press_ready(players[0]);
  await every_page_shows(everyone, 3);
  await expect.poll(() => players[1].locator('.hosted_notice').first().textContent()).toContain('before you were ready');
  // The spectator's table follows the month.
  await expect.poll(() => market.locator('h3').textContent()).not.toBe(watched_month);
  await spectator_context.close();

  // The host saves and loads; both players come back to their seats.
  await press_drawer_button(host, 'Main Menu');
  const menu = host.locator('dialog#game_menu');
  await menu.getByRole('button', { name: 'Save as…' }).click();
  await menu.locator('input[name=save_name]').fill('our market');
  await menu.getByRole('button', { name: 'Save', exact: true }).click();
  await expect.poll(() => menu.count()).toBe(0);
  await press_drawer_button(host, 'Main Menu');
  await menu.getByRole('button', { name: 'Load game' }).click();
  await host.locator('.load_panel tr.save[data-name="our market"]').getByRole('button', { name: 'Load' }).click();
  await host.locator('.game_interface').waitFor();
  for (const [i, page] of players.entries()) {
    await expect.poll(() => page.locator('.hosted_notice').first().textContent()).toContain('loaded a saved game');
    await page.reload();
    await page.locator('.game_interface').waitFor();
    expect(await month_shown(page)).toBe(5);
    everyone[i + 1] = page;
  }

  // The rest of the twelve months, then the end screen on all three.
  for (let step = 4; step < 12; step++) {
    for (const page of everyone) await press_ready(page);
    if (step < 11) await every_page_shows(everyone, step);
  }
  for (const page of everyone) await page.locator('.end_screen').waitFor({ timeout: 60000 });
  await screenshot(host, 'hosted_end_screen');
  await Promise.all(contexts.map((context) => context.close()));
});
