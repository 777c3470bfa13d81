// Every figure a person reads, in Chromium against kavro-web: the text of every window, tab, the top
// bar and the messages before and after a month holds no raw float, no field name, no NaN and no
// "undefined"; after ten months the books' windows are pictured.
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { choose_tab, open_window, screenshot, start_session, window_frame } from '../game/game_page.js';
import { GAME_WINDOWS, press_ready, service } from './play_page.js';

let session;
beforeAll(async () => {
  session = await start_session();
  // A tenth of the shipped customers, each wanting ten times as much: the same market, quicker,
  // so the Standard rules play as in a shipped game and nobody goes bankrupt for want of buyers.
  const config_path = path.join(session.server.folder, 'simulation/config/sim_config.json');
  const config = JSON.parse(await readFile(config_path, 'utf8'));
  config.Population_size = 100000;
  config.Min_base_need *= 10;
  config.Max_base_need = (config.Max_base_need - 1) * 10 + 1;
  await writeFile(config_path, JSON.stringify(config));
  // No credit limit: a player who never changes a decision is bankrupt within months under the
  // Standard rules, and this test reads ten months of figures, not a contest.
  const rules_path = path.join(session.server.folder, 'simulation/defaults/rules.json');
  const rules = JSON.parse(await readFile(rules_path, 'utf8'));
  rules.Credit_limit = 0;
  await writeFile(rules_path, JSON.stringify(rules));
});
afterAll(async () => session?.close());


/** What a person should never read: a raw float, a field name, a figure that is not a number. */
const UNREADABLE = [/\d\.\d{4,}/, /[A-Za-z]+_[A-Za-z_]+/, /NaN/, /undefined/];

function expect_readable(text, where) {
  for (const pattern of UNREADABLE) {
    const found = text.match(pattern);
    expect(found?.[0], `${where}: ${pattern} in\n${text}`).toBeUndefined();
  }
}

/** Scans every window and tab, the top bar and the messages panel. */
async function scan_everything(page, when) {
  expect_readable(await page.locator('.top-bar').innerText(), `${when}, top bar`);
  for (const { title, tabs } of GAME_WINDOWS) {
    await open_window(page, title);
    const frame = window_frame(page, title);
    for (const tab of tabs.length > 0 ? tabs : [null]) {
      if (tab) await choose_tab(page, title, tab);
      await expect.poll(() => frame.innerText()).not.toMatch(/Loading/);
      expect_readable(await frame.innerText(), `${when}, ${title}${tab ? ' / ' + tab : ''}`);
    }
    await frame.getByRole('button', { name: 'Close' }).click();
  }
  await page.locator('.top-bar .messages').click();
  const panel = page.locator('.messages_panel');
  await panel.waitFor();
  expect_readable(await panel.innerText(), `${when}, messages`);
  await panel.getByRole('button', { name: 'Close' }).click();
}

/** A window or tab full screen, pictured once the drawer has slid away. */
async function picture(page, title, tab, name) {
  await open_window(page, title);
  const frame = window_frame(page, title);
  await frame.locator('.window_button').nth(1).click();
  if (tab) await choose_tab(page, title, tab);
  await expect.poll(() => frame.innerText()).not.toMatch(/Loading/);
  await page.mouse.move(1400, 880);
  await page.waitForFunction(() => document.querySelector('.game_interface > .sidebar').getBoundingClientRect().left <= -190);
  await screenshot(page, name);
  await frame.getByRole('button', { name: 'Close' }).click();
}

test('every window reads as figures before and after a month, and the books after ten', async () => {
  const { page } = await session.new_game({ name: 'Ada Works', rivals: 3, difficulty: 'normal', length: 12, seed: 4242 });
  await scan_everything(page, 'before the first month');
  await press_ready(page);
  expect(await service(page, 'Get_simulation_step')).toBe(0);
  await scan_everything(page, 'after the first month');

  for (let month = 1; month < 10; month++) await press_ready(page);
  expect(await service(page, 'Get_simulation_step')).toBe(9);
  await scan_everything(page, 'after ten months');
  await picture(page, 'Finances', 'Balance Sheet', 'books_balance_sheet');
  await picture(page, 'Finances', 'Income & Loss', 'books_income_and_loss');
  await picture(page, 'Companies', null, 'books_companies');
  await page.locator('.top-bar .messages').click();
  await page.locator('.messages_panel .message').first().waitFor();
  await page.waitForFunction(() => Math.abs(document.querySelector('.messages_panel').getBoundingClientRect().right - window.innerWidth) < 1);
  await screenshot(page, 'books_messages');
});
