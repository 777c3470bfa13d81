// Saving and loading from the page in Chromium against kavro-web: a saved game continues from the main
// menu with the same month and balance, a damaged save is refused with its reason, and a failed
// autosave is told in the top bar and the messages.
import { execFile } from 'node:child_process';
import { chmod, mkdir, readdir, readFile, utimes, writeFile } from 'node:fs/promises';
import { promisify } from 'node:util';
import path from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { format_money } from '../src/lib/format.js';
import { press_drawer_button, screenshot, start_session } from './game/game_page.js';
import { animations_settled, hold_calls } from './harness.js';
import { press_ready, service, top_bar } from './play/play_page.js';

let session;
beforeAll(async () => (session = await start_session()));
afterAll(async () => session?.close());

const saves_folder = () => path.join(session.server.folder, 'saves');

/**
 * Makes the saves folder one the server cannot write into (also as root, which ignores permissions:
 * then the folder is marked immutable); resolves to a function that gives writing back, or to null
 * where the file system lets the server write anyway.
 */
async function make_saves_read_only() {
  const folder = saves_folder();
  await mkdir(folder, { recursive: true });
  await chmod(folder, 0o555);
  const immutable = process.getuid?.() === 0 && (await promisify(execFile)('chattr', ['+i', folder]).then(() => true, () => false));
  const give_back = async () => {
    if (immutable) await promisify(execFile)('chattr', ['-i', folder]);
    await chmod(folder, 0o755);
  };
  const writable = await writeFile(path.join(folder, 'probe'), '').then(() => true, () => false);
  if (!writable) return give_back;
  await give_back();
  return null;
}

/** Saves the game under `name` through the drawer's game menu. */
async function save_as(page, name) {
  await press_drawer_button(page, 'Main Menu');
  const menu = page.locator('dialog#game_menu');
  await menu.getByRole('button', { name: 'Save as…' }).click();
  await menu.locator('input[name=save_name]').fill(name);
  await menu.getByRole('button', { name: 'Save', exact: true }).click();
  await expect.poll(() => menu.count()).toBe(0);
}

test('two months, save, quit to the main menu, Continue: the same month and balance', async () => {
  const { page } = await session.new_game({ name: 'Saver AG', rivals: 2, seed: 77 });
  await press_ready(page);
  await press_ready(page);
  expect(await service(page, 'Get_simulation_step')).toBe(1);
  const before = await top_bar(page);
  expect(before.month).toBe('Month 3');
  await save_as(page, 'two months');

  // Nothing was played since the save: Quit leaves without asking.
  await press_drawer_button(page, 'Main Menu');
  await page.locator('dialog#game_menu').getByRole('button', { name: 'Quit to main menu' }).click();
  const menu = page.locator('.title_menu');
  await menu.waitFor();
  // Continue loads the newest save: the one just made, or the autosave of the same month.
  await expect.poll(() => menu.locator('button').first().textContent()).toBe('Continue');
  await animations_settled(page); // the game's fade-out and the menu's fade-in
  await screenshot(page, 'saves_main_menu_continue');

  await menu.getByRole('button', { name: 'Continue' }).click();
  await page.locator('.game_interface').waitFor();
  await expect.poll(() => top_bar(page)).toEqual(before);
  expect(await service(page, 'Get_simulation_step')).toBe(1);
  expect((await service(page, 'Get_rivals')).length).toBe(2);
});

test('a refused save shows its reason above the game menu; after OK the name is still asked for, as typed', async () => {
  const { page } = await session.new_game({ name: 'Refused AG' });
  await page.route('**/call/Save_game', (route) => route.fulfill({ contentType: 'application/json', body: JSON.stringify({ error: 'disk full' }) }));
  await press_drawer_button(page, 'Main Menu');
  const menu = page.locator('dialog#game_menu');
  await menu.getByRole('button', { name: 'Save as…' }).click();
  await menu.locator('input[name=save_name]').fill('kept name');
  await menu.getByRole('button', { name: 'Save', exact: true }).click();

  const popup = page.locator('.popup_layer', { hasText: 'disk full' });
  await popup.waitFor();
  expect(await popup.locator('h3').textContent()).toBe('The game could not be saved');
  // The popup, not the game menu beneath it, takes the pointer.
  const on_top = await page.evaluate(() => document.elementFromPoint(innerWidth / 2, innerHeight / 2)?.closest('.popup_layer') !== null);
  expect(on_top).toBe(true);
  await popup.getByRole('button', { name: 'OK' }).click();
  await expect.poll(() => page.locator('.popup_layer').count()).toBe(0);
  expect(await menu.locator('input[name=save_name]').inputValue()).toBe('kept name');
  await page.unroute('**/call/Save_game');
});

test('with saves on disk the main menu waits for their list, so no button moves once it is shown', async () => {
  let release_list;
  const { page, calls } = await session.open_game_page(async (page) => (release_list = await hold_calls(page, 'List_saves')));
  // The configuration has loaded when the list is asked for; until it answers only the loader shows.
  await expect.poll(() => calls.includes('List_saves')).toBe(true);
  expect(await page.locator('.title_menu').count()).toBe(0);
  release_list();
  const menu = page.locator('.title_menu');
  await menu.waitFor();
  expect(await menu.locator('button').first().textContent()).toBe('Continue');
});

test('"Load game" shows the list once it is read, so no row pushes "Back" down after it is shown', async () => {
  const { page, calls } = await session.open_game_page();
  const menu = page.locator('.title_menu');
  await menu.waitFor();
  const release_list = await hold_calls(page, 'List_saves');
  const lists_asked = () => calls.filter((call) => call === 'List_saves').length;
  const asked_before = lists_asked();
  await menu.getByRole('button', { name: 'Load game' }).click();
  await expect.poll(lists_asked).toBe(asked_before + 1);
  expect(await page.locator('.load_panel').count()).toBe(0);
  release_list();
  const panel = page.locator('.load_panel');
  await panel.waitFor();
  expect(await panel.locator('tr.save').count()).toBeGreaterThan(0);
});

test('the list shows each save; a damaged save is refused with its reason and a save can be deleted', async () => {
  const { page } = await session.new_game();
  await press_ready(page);
  await save_as(page, 'good one');
  const balance = await service(page, 'Get_bank_balance', 0);
  const good = await readFile(path.join(saves_folder(), 'good one.kavsave'));
  const damaged = Buffer.from(good);
  damaged[damaged.length - 10] ^= 0x40;
  await writeFile(path.join(saves_folder(), 'damaged.kavsave'), damaged);

  await press_drawer_button(page, 'Main Menu');
  await page.locator('dialog#game_menu').getByRole('button', { name: 'Load game' }).click();
  const panel = page.locator('.load_panel');
  await panel.waitFor();
  const row = (name) => panel.locator(`tr.save[data-name="${name}"]`);
  await row('good one').waitFor();
  expect(await row('good one').locator('.company').textContent()).toBe('Test Company');
  expect(await row('good one').locator('.month').textContent()).toBe('Month 2');
  expect(await row('good one').locator('.balance').textContent()).toBe(format_money(balance, 0));
  await animations_settled(page); // the game's fade-out and the panel's fade-in
  await screenshot(page, 'saves_load_list');

  // The damaged save's checksum no longer matches: loading it tells so and keeps the game.
  await row('damaged').getByRole('button', { name: 'Load' }).click();
  const popup = page.locator('.popup_layer');
  await expect.poll(() => popup.textContent()).toContain('this save is damaged');
  await screenshot(page, 'saves_damaged');
  await popup.getByRole('button', { name: 'OK' }).click();
  expect(await service(page, 'Get_simulation_step')).toBe(0);

  // Delete asks first.
  await row('damaged').getByRole('button', { name: 'Delete' }).click();
  await page.locator('dialog#delete_save').getByRole('button', { name: 'Yes' }).click();
  await expect.poll(() => row('damaged').count()).toBe(0);
  expect(await readdir(saves_folder())).not.toContain('damaged.kavsave');
});

test('a failed autosave shows its marker and its warning; the next written one takes the marker away', async () => {
  const { page } = await session.new_game({ name: 'Readonly AG', rivals: 0, seed: 5 });
  const give_back = await make_saves_read_only();
  if (!give_back) return; // nothing here can stop the server writing
  const marker = page.locator('.top-bar').getByRole('status');
  try {
    await press_ready(page);
    await expect.poll(() => marker.textContent()).toBe('Autosave failed');
    expect(await marker.getAttribute('title')).toMatch(/^the save could not be written: /);
    await page.locator('.top-bar .messages').click();
    await expect
      .poll(() => page.locator('.messages_panel .message').allTextContents())
      .toContainEqual(expect.stringMatching(/Month 1: the autosave failed \(the save could not be written: .*\); it is tried again after the next month\./));
    await animations_settled(page);
    await screenshot(page, 'saves_autosave_failed');
    await page.locator('.messages_panel').getByRole('button', { name: 'Close' }).click();
  } finally {
    await give_back();
  }
  await press_ready(page);
  await expect.poll(() => marker.count()).toBe(0);
});

test('Continue with a damaged newest save loads the newest intact one and says so', async () => {
  const { page } = await session.new_game({ name: 'Damaged AG', rivals: 0, seed: 9 });
  await press_ready(page);
  await press_ready(page);
  await service(page, 'Get_autosave_problem'); // returns once both autosaves are written
  const autosaves = (await service(page, 'List_saves')).filter((save) => save.Company_name === 'Damaged AG');
  const newest = autosaves.find((save) => save.Month === 1);
  // A byte of its header changed, and its file the newest of the folder.
  const file = path.join(saves_folder(), `${newest.Name}.kavsave`);
  const bytes = await readFile(file);
  bytes[13] ^= 0x10;
  await writeFile(file, bytes);
  const later = new Date(Date.now() + 3600 * 1000);
  await utimes(file, later, later);

  await press_drawer_button(page, 'Main Menu');
  const game_menu = page.locator('dialog#game_menu');
  await game_menu.getByRole('button', { name: 'Quit to main menu' }).click();
  await game_menu.getByRole('button', { name: "Don't save" }).click();
  const menu = page.locator('.title_menu');
  await menu.waitFor();
  await menu.getByRole('button', { name: 'Continue' }).click();
  const notice = page.locator('.popup_box .failure_reason');
  await expect
    .poll(() => notice.textContent())
    .toMatch(new RegExp(`^The newest save "${newest.Name}" cannot be loaded \\(this save is damaged\\); Continue loaded the autosave of .* instead\\.$`));
  expect(await service(page, 'Get_simulation_step')).toBe(0);
  await animations_settled(page);
  await screenshot(page, 'saves_continue_past_damaged');
  await page.locator('.popup_box').getByRole('button', { name: 'OK' }).click();
});
