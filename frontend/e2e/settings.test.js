// The Settings screen in Chromium against kavro-web: each setting changes what it says, is kept in
// settings.json across a restart, and a broken file or a refused value is told to the player.
import { chmod, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterEach, expect, test } from 'vitest';
import { start_from_setup } from './game/game_page.js';
import { animations_settled, launch_browser, open_page, start_kavro_web } from './harness.js';
import { press_ready, service, top_bar } from './play/play_page.js';

let server;
let browser;

afterEach(async () => {
  await browser?.close();
  await server?.stop();
  browser = server = undefined;
});

/** Starts kavro-web (in `folder` when given, as a restart; with `env` set) and opens the page on its main menu. */
async function open_menu(folder = null, env = {}) {
  server = await start_kavro_web({ folder, env });
  browser ??= await launch_browser();
  const { page } = await open_page(browser);
  await page.goto(server.url);
  await page.locator('.title_menu').waitFor();
  return page;
}

async function open_settings(page) {
  await page.getByRole('button', { name: 'Settings' }).click();
  const panel = page.locator('.settings_panel');
  await panel.waitFor();
  return panel;
}

/** Sets a field of the panel as a player does (typing, then leaving it) and waits for the service to take it. */
async function set_field(page, panel, name, value, field) {
  const input = panel.locator(`[name=${name}]`);
  if (typeof value === 'boolean') await input.setChecked(value);
  else if ((await input.evaluate((element) => element.tagName)) === 'SELECT') await input.selectOption(String(value));
  else {
    await input.fill(String(value));
    await input.press('Tab');
  }
  if (field) await expect.poll(async () => (await service(page, 'Get_settings')).Settings[field]).toEqual(value);
}

const settings_file = () => path.join(server.folder, 'settings.json');

test('each setting changes what it says, and all of them are read again after a restart', async () => {
  let page = await open_menu();
  let panel = await open_settings(page);
  expect(await panel.locator('.saves_folder').textContent()).toBe(path.join(server.folder, 'saves'));

  // Numbers: the sample at once, then every figure of the game.
  await set_field(page, panel, 'number_grouping', '.', 'Number_grouping');
  expect(await panel.locator('.number_sample').textContent()).toBe('1.234.567,89');
  // Page scale and reduced motion reach the document's looks at once.
  await panel.locator('[name=page_scale]').fill('150');
  await expect.poll(async () => (await service(page, 'Get_settings')).Settings.Page_scale).toBe(150);
  expect(await page.evaluate(() => getComputedStyle(document.getElementById('app')).zoom)).toBe('1.5');
  // Scaled up, the page still fits the window.
  expect(await page.evaluate(() => document.scrollingElement.scrollHeight <= innerHeight)).toBe(true);
  await set_field(page, panel, 'reduced_motion', true, 'Reduced_motion');
  expect(await page.evaluate(() => document.documentElement.classList.contains('reduced_motion'))).toBe(true);

  // The market size says when it applies and what to expect.
  await set_field(page, panel, 'market_size', 200000, 'Market_size');
  expect(await panel.locator('.market_note').textContent()).toMatch(/applies to the next game.*about 35 ms.*about 23 MB/s);
  // Stored for what is built on them: autosave, hosting and joining.
  await set_field(page, panel, 'autosave', false, 'Autosave');
  await set_field(page, panel, 'autosave_games', 12, 'Autosave_games');
  await set_field(page, panel, 'turn_timer', 90, 'Turn_timer_seconds');
  await set_field(page, panel, 'player_name', 'Ada', 'Player_name');
  // The setup panel's defaults.
  await set_field(page, panel, 'company_name', 'Default AG');
  await set_field(page, panel, 'rivals', 2);
  await expect.poll(async () => (await service(page, 'Get_settings')).Settings.Setup_defaults.Rivals).toBe(2);
  expect((await service(page, 'Get_settings')).Settings.Setup_defaults.Company_name).toBe('Default AG');

  // Without fades, the next screen is there at once: nothing is still running as it appears.
  await panel.getByRole('button', { name: 'Back' }).click();
  await page.getByRole('button', { name: 'Singleplayer' }).click();
  const setup = page.locator('.setup_panel');
  await setup.waitFor();
  expect(await page.evaluate(() => document.getAnimations().filter((animation) => animation.playState === 'running').length)).toBe(0);
  expect(await setup.locator('input[name=company_name]').inputValue()).toBe('Default AG');
  expect(await setup.locator('select[name=rivals]').inputValue()).toBe('2');

  // A game: figures grouped with points, and with autosave off no autosave after a month.
  await start_from_setup(page, { name: 'Default AG', rivals: 0 });
  await page.locator('.game_interface').waitFor();
  expect((await top_bar(page)).balance).toMatch(/ -?\d{1,3}(\.\d{3})+ CHF$/);
  await press_ready(page);
  expect(await service(page, 'List_saves')).toEqual([]);

  // A restart of the game reads every setting again from settings.json.
  const written = JSON.parse(await readFile(settings_file(), 'utf8'));
  const folder = server.folder;
  await server.stop({ keep_folder: true });
  page = await open_menu(folder);
  expect((await service(page, 'Get_settings')).Settings).toEqual(written);
  expect(await page.evaluate(() => getComputedStyle(document.getElementById('app')).zoom)).toBe('1.5');
  expect(await page.evaluate(() => document.documentElement.classList.contains('reduced_motion'))).toBe(true);
  panel = await open_settings(page);
  expect(await panel.locator('[name=market_size]').inputValue()).toBe('200000');
  expect(await panel.locator('[name=number_grouping]').inputValue()).toBe('.');
  expect(await panel.locator('[name=autosave]').isChecked()).toBe(false);
  expect(await panel.locator('[name=turn_timer]').inputValue()).toBe('90');
  expect(await panel.locator('[name=player_name]').inputValue()).toBe('Ada');
  expect(await panel.locator('.scale_value').textContent()).toBe('150 %');
});

test('a value out of range is refused with its reason and the setting stays as it was', async () => {
  const page = await open_menu();
  const panel = await open_settings(page);
  const before = (await service(page, 'Get_settings')).Settings;
  const cases = [
    ['market_size', '50', 'Market_size must be 0 or from 100000 to 10000000', ''],
    ['autosave_games', 'lots', '"lots" is not a whole number', String(before.Autosave_games)],
    ['turn_timer', '5', 'Turn_timer_seconds must be 0 or from 15 to 3600', ''],
    ['player_name', '   ', 'player name must not be empty', before.Player_name],
  ];
  for (const [name, typed, reason, shown] of cases) {
    await set_field(page, panel, name, typed);
    const popup = page.locator('.popup_layer', { hasText: reason });
    await popup.waitFor();
    expect(await popup.locator('h3').textContent()).toBe('The setting was not changed');
    await popup.getByRole('button', { name: 'OK' }).click();
    await expect.poll(() => page.locator('.popup_layer').count()).toBe(0);
    expect(await panel.locator(`[name=${name}]`).inputValue()).toBe(shown);
  }
  expect((await service(page, 'Get_settings')).Settings).toEqual(before);
});

test('a broken settings.json is named to the player, kept aside and replaced by the defaults', async () => {
  let page = await open_menu();
  const defaults = (await service(page, 'Get_settings')).Settings;
  const folder = server.folder;
  await server.stop({ keep_folder: true });
  await writeFile(path.join(folder, 'settings.json'), '{"Page_scale": 400, "Reduced_motion": true}');

  page = await open_menu(folder);
  const popup = page.locator('.popup_layer', { hasText: 'The settings were reset' });
  await popup.waitFor();
  expect(await popup.locator('.failure_reason').textContent()).toBe(
    `settings.json at '${settings_file()}' was broken (Page_scale must be 150 or less), so the defaults are used; ` +
      `the broken file is kept as '${settings_file()}.broken'`,
  );
  await popup.getByRole('button', { name: 'OK' }).click();
  await animations_settled(page);
  expect((await service(page, 'Get_settings')).Settings).toEqual(defaults);
  expect(await page.evaluate(() => document.documentElement.classList.contains('reduced_motion'))).toBe(false);
  expect(await readFile(`${settings_file()}.broken`, 'utf8')).toBe('{"Page_scale": 400, "Reduced_motion": true}');
});

test('"Open" hands the saves folder to the file manager; without one the reason is told', async () => {
  // A stand-in for xdg-open, alone on the server's PATH, writes down the folder it was given.
  const bin = await mkdtemp(path.join(tmpdir(), 'kavro-e2e-bin-'));
  try {
    const opened = path.join(bin, 'opened.txt');
    await writeFile(path.join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s' "$1" > '${opened}'\n`);
    await chmod(path.join(bin, 'xdg-open'), 0o755);
    let page = await open_menu(null, { PATH: bin });
    let panel = await open_settings(page);
    await panel.getByRole('button', { name: 'Open' }).click();
    await expect.poll(() => readFile(opened, 'utf8').catch(() => '')).toBe(path.join(server.folder, 'saves'));

    const folder = server.folder;
    await server.stop({ keep_folder: true });
    page = await open_menu(folder, { PATH: path.join(bin, 'nothing') });
    panel = await open_settings(page);
    await panel.getByRole('button', { name: 'Open' }).click();
    const popup = page.locator('.popup_layer', { hasText: 'the saves folder could not be opened: xdg-open could not be started' });
    await popup.waitFor();
    expect(await popup.locator('h3').textContent()).toBe('The saves folder could not be opened');
  } finally {
    await rm(bin, { recursive: true, force: true });
  }
});

test('"Show it again" brings back a dismissed first-game guide for the next game', async () => {
  const page = await open_menu();
  await page.evaluate(() => localStorage.setItem('kavro.guide_dismissed', 'yes'));
  const panel = await open_settings(page);
  await panel.getByRole('button', { name: 'Show it again' }).click();
  expect(await panel.locator('.guide_note').textContent()).toBe('The guide opens in the first three months of your next game.');
  expect(await page.evaluate(() => localStorage.getItem('kavro.guide_dismissed'))).toBeNull();
});
