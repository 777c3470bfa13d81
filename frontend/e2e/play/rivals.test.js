// A game against computer rivals in Chromium against kavro-web: the setup panel, three months, the
// Companies window's league table and share chart, the rivals' messages and the end of a 12-month game.
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { open_window, screenshot, start_session, window_frame } from '../game/game_page.js';
import { press_ready, service } from './play_page.js';

let session;
beforeAll(async () => {
  session = await start_session();
  // A smaller market than the shipped million customers keeps twelve months quick; the page reads
  // the settings when it loads.
  const config_path = path.join(session.server.folder, 'simulation/config/sim_config.json');
  const config = JSON.parse(await readFile(config_path, 'utf8'));
  config.Population_size = 20000;
  await writeFile(config_path, JSON.stringify(config));
  // A market this small could not keep a company out of bankruptcy under the Standard rules, and
  // this test is about the rivals: the game plays by neutral ones.
  await writeFile(path.join(session.server.folder, 'simulation/defaults/rules.json'), '{}');
});
afterAll(async () => session?.close());

/** A figure as the page writes it ("33.3 %", "1’234 CHF") as a number. */
const figure = (text) => Number(text.replace(/[^\d.-]/g, ''));

test('two rivals, three months in the Companies window, and the end screen of a 12-month game', async () => {
  const { page } = await session.new_game({
    name: 'Ada Works',
    rivals: 2,
    difficulty: 'hard',
    length: 12,
    seed: 4242,
    on_filled: (page) => screenshot(page, 'rivals_setup_panel'),
  });
  expect(await service(page, 'Get_game_setup')).toEqual({ Company_name: 'Ada Works', Rivals: 2, Difficulty: 'hard', Length: 12, Seed: 4242 });
  // The panel remembers the settings for the next game.
  expect(JSON.parse(await page.evaluate(() => localStorage.getItem('kavro.game_setup')))).toMatchObject({ rivals: 2, seed: '4242' });

  for (let month = 0; month < 3; month++) await press_ready(page);
  expect(await service(page, 'Get_simulation_step')).toBe(2);

  await open_window(page, 'Companies');
  const frame = window_frame(page, 'Companies');
  await frame.locator('.window_button').nth(1).click(); // full screen, for the picture
  const rows = frame.locator('.league_table tbody tr');
  await expect.poll(() => rows.count()).toBe(3);
  const shares = await frame.locator('.league_table td.share').allTextContents();
  expect(Math.abs(shares.map(figure).reduce((sum, share) => sum + share, 0) - 100)).toBeLessThanOrEqual(0.2);
  expect(await frame.locator('tr.player td.name').textContent()).toBe('Ada Works');
  expect(await frame.locator('.line_chart .legend').count()).toBe(3);
  // An earlier month from the selector.
  await frame.locator('select[name=league_month]').selectOption('0');
  const first_month = await service(page, 'Get_league_table', 0);
  await expect.poll(() => frame.locator('.league_table td.name').allTextContents()).toEqual(first_month.map((row) => row.Name));
  await page.mouse.move(1400, 880);
  await page.waitForFunction(() => document.querySelector('.game_interface > .sidebar').getBoundingClientRect().left <= -190);
  await screenshot(page, 'rivals_companies_window');
  await frame.getByRole('button', { name: 'Close' }).click();

  const messages = await service(page, 'Get_messages', 0);
  expect(messages.filter((message) => /your company ranks \d of 3 by market share/.test(message.Text))).toHaveLength(3);

  for (let month = 3; month < 11; month++) await press_ready(page);
  // The last month ends the game: the end screen comes up and Ready stays disabled.
  await page.locator('.top-bar button.ready').click();
  const end = page.locator('.end_screen');
  await end.waitFor();
  await expect.poll(() => page.locator('.top-bar button.ready').isDisabled()).toBe(true);
  const result = await service(page, 'Get_game_result');
  expect(result.Ended).toBe(true);
  expect(await end.locator('.ranking tbody tr').count()).toBe(3);
  expect(await end.locator('.ranking td.name').allTextContents()).toEqual(result.Ranking.map((company) => company.Name));
  expect(await end.locator('.explanation').textContent()).toMatch(/Score = equity \+ cumulative profit/);
  await screenshot(page, 'rivals_end_screen');
  await expect(service(page, 'Trigger_simulation', true)).rejects.toThrow('the game has ended after 12 months');

  await end.getByRole('button', { name: 'New game' }).click();
  const panel = page.locator('.setup_panel');
  await panel.waitFor();
  expect(await panel.locator('input[name=company_name]').inputValue()).toBe('Ada Works');
  await panel.getByRole('button', { name: 'Back' }).click();
  await page.locator('.title_menu').waitFor();
});
