// The page from start to a new game in Chromium against kavro-web: loader, main menu, load errors, Singleplayer.
import { rm } from 'node:fs/promises';
import path from 'node:path';
import { afterEach, expect, test } from 'vitest';
import { start_from_setup } from './game/game_page.js';
import { animations_settled, hold_calls, screenshot_folder, start_game_page } from './harness.js';

const MENU_LABELS = ['Singleplayer', 'Load game', 'Host game', 'Join game', 'Settings'];

let game;

afterEach(async () => {
  await game?.close();
  game = undefined;
});

test('the loader shows while the configuration loads, then the menu; the start writes factors, then decisions', async () => {
  let release_load;
  game = await start_game_page({
    before_goto: async (page) => (release_load = await hold_calls(page, 'Initial_app_load')),
  });
  const { page } = game;

  const loader = page.locator('.popup_layer .loader');
  await expect.poll(() => loader.count()).toBe(1);
  expect(await loader.evaluate((element) => getComputedStyle(element, '::before').content)).toBe('"Loading..."');
  expect(await page.locator('.title_menu').count()).toBe(0);
  // Characters of "Loading..." uncovered in each quarter of the animation's second.
  const shown = await loader.evaluate((element) => {
    const [dots] = element.getAnimations();
    dots.pause();
    const widths = [0, 250, 500, 750, 999].map((time) => {
      dots.currentTime = time;
      return element.getBoundingClientRect().width;
    });
    dots.play();
    return widths.map((width) => Math.round((width / widths[0]) * 7));
  });
  expect(shown).toEqual([7, 8, 9, 10, 10]);
  await page.screenshot({ path: path.join(screenshot_folder, 'loader.png') });

  release_load();
  const menu = page.locator('.title_menu');
  await menu.waitFor();
  await expect.poll(() => page.locator('.popup_layer').count()).toBe(0);
  expect(await menu.locator('h1').textContent()).toBe('Kavro');
  // The heading lies on the white backdrop: it takes the theme's dark colour to be read.
  expect(await menu.locator('h1').evaluate((heading) => getComputedStyle(heading).color)).toBe('rgb(18, 18, 18)');
  expect(await menu.locator('button').allTextContents()).toEqual(MENU_LABELS);
  await animations_settled(page); // the menu's fade-in
  await page.screenshot({ path: path.join(screenshot_folder, 'main_menu.png') });

  await game.settle_console();
  const logs = game.console_lines.filter((line) => line.type === 'log');
  expect(logs).toHaveLength(2);
  const [factors, decisions] = logs.map((line) => line.values[0]);
  expect(factors).toHaveProperty('Machine_on_offer');
  expect(factors).toHaveProperty('External_storage_price', 0);
  expect(decisions).toHaveProperty('Marketing.Price', 0);
  expect(decisions.Production.Machines).toBeNull();
  expect(game.calls.slice(0, 3)).toEqual(['Get_Decisions', 'Get_External_Factors', 'Initial_app_load']);
});

test('Host game and Join game change nothing; Singleplayer and Start start a game behind the loader', async () => {
  let release_start;
  game = await start_game_page({
    before_goto: async (page) => (release_start = await hold_calls(page, 'Start_game')),
  });
  const { page } = game;
  const menu = page.locator('.title_menu');
  await menu.waitFor();
  await expect.poll(() => page.locator('.popup_layer').count()).toBe(0);
  await animations_settled(page); // the menu's fade-in

  const app_html = () => page.locator('#app').innerHTML();
  const before = await app_html();
  const calls_before = game.calls.length;
  for (const label of ['Host game', 'Join game']) {
    await page.getByRole('button', { name: label }).click();
    await page.mouse.move(1400, 880); // away from the buttons, so no hover look remains
    await animations_settled(page);
    expect(await app_html()).toBe(before);
  }
  expect(game.calls.length).toBe(calls_before);

  await page.getByRole('button', { name: 'Singleplayer' }).click();
  await start_from_setup(page);
  await expect.poll(() => page.locator('.popup_layer .loader').count()).toBe(1);
  // The loader covers the window: a click on the menu lands on the popup layer instead.
  const hit = await page.evaluate(() => document.elementFromPoint(100, 150)?.closest('.popup_layer') !== null);
  expect(hit).toBe(true);

  release_start();
  await page.locator('.game_interface').waitFor({ state: 'attached' });
  await expect.poll(() => menu.count()).toBe(0);
  await expect.poll(() => page.locator('.popup_layer').count()).toBe(0);
  expect(game.calls.filter((name) => name === 'Start_game')).toHaveLength(1);
  expect(await page.locator('.backdrop_fill').evaluate((element) => element.classList.contains('blurred'))).toBe(true);
});

test('without sim_config.json the error popup names the file and the menu never appears', async () => {
  let config_path;
  game = await start_game_page({
    before_open: async (server) => {
      config_path = path.join(server.folder, 'simulation/config/sim_config.json');
      await rm(config_path);
    },
  });
  const { page } = game;
  const popup = page.locator('.popup_layer');
  await popup.getByRole('button', { name: 'OK' }).waitFor();
  expect(await popup.locator('.error_text').textContent()).toBe(`error loading sim_config.json at '${config_path}'`);
  await popup.getByRole('button', { name: 'OK' }).click();
  await animations_settled(page);
  expect(await page.locator('.title_menu').count()).toBe(0);
  expect(await popup.count()).toBe(1);
});

/** Makes the page's calls of method fail with text, as the service would report an error. */
const fail_calls = (method, text) => (page) =>
  page.route(`**/call/${method}`, (route) => route.fulfill({ contentType: 'application/json', body: JSON.stringify({ error: text }) }));

test('a failed fetch of the working copies shows its text instead of loading the configuration', async () => {
  game = await start_game_page({ before_goto: fail_calls('Get_External_Factors', 'factors unavailable') });
  const popup = game.page.locator('.popup_layer');
  await popup.getByRole('button', { name: 'OK' }).waitFor();
  expect(await popup.locator('.error_text').textContent()).toBe('factors unavailable');
  expect(game.calls).not.toContain('Initial_app_load');
  expect(await game.page.locator('.title_menu').count()).toBe(0);
});

test('a failed Start_game shows its text; OK returns to the setup panel without starting a game', async () => {
  game = await start_game_page({ before_goto: fail_calls('Start_game', 'no game today') });
  const { page } = game;
  await page.locator('.title_menu').waitFor();
  await page.getByRole('button', { name: 'Singleplayer' }).click();
  await start_from_setup(page);
  const popup = page.locator('.popup_layer', { hasText: 'no game today' });
  await popup.getByRole('button', { name: 'OK' }).click();
  await expect.poll(() => page.locator('.popup_layer').count()).toBe(0);
  expect(await page.locator('.setup_panel').count()).toBe(1);
  expect(await page.locator('.game_interface').count()).toBe(0);
});
