// Every window before and after a month in Chromium against kavro-web, with a screenshot of each: each
// shows the game's figures, says so where no month has run yet, and follows the month once it has.
import { afterAll, beforeAll, expect, test } from 'vitest';
import { choose_tab, open_window, screenshot, start_session, window_frame } from '../game/game_page.js';
import { GAME_WINDOWS, press_ready, service } from './play_page.js';

let session;
beforeAll(async () => (session = await start_session()));
afterAll(async () => session?.close());

/** The windows and the tabs worth a picture: all but Companies, which the rivals' test pictures. */
const WINDOWS = GAME_WINDOWS.filter(({ title }) => title !== 'Companies');

async function picture_every_window(page, when) {
  for (const { title, tabs } of WINDOWS) {
    await open_window(page, title);
    const frame = window_frame(page, title);
    // Full screen, so that the picture shows the whole content.
    await frame.locator('.window_button').nth(1).click();
    for (const tab of tabs.length > 0 ? tabs : [null]) {
      if (tab) await choose_tab(page, title, tab);
      await page.mouse.move(1400, 880);
      // The drawer slides back out of view before the picture is taken.
      await page.waitForFunction(() => document.querySelector('.game_interface > .sidebar').getBoundingClientRect().left <= -190);
      await expect.poll(() => frame.innerText()).not.toMatch(/Loading/);
      await screenshot(page, `window_${when}_${title}${tab ? '_' + tab.replace(/\W+/g, '_') : ''}`.toLowerCase());
    }
    await frame.getByRole('button', { name: 'Close' }).click();
  }
}

test('every window before and after the first month', async () => {
  const { page } = await session.new_game();
  await picture_every_window(page, 'before');
  await press_ready(page);
  expect(await service(page, 'Get_simulation_step')).toBe(0);
  await page.locator('.top-bar .messages').click();
  await page.locator('.messages_panel .message').first().waitFor();
  // The panel flies in from the right edge.
  await page.waitForFunction(() => Math.abs(document.querySelector('.messages_panel').getBoundingClientRect().right - window.innerWidth) < 1);
  expect(await page.locator('.top-bar .unread').count()).toBe(0);
  await screenshot(page, 'window_after_messages');
  await page.locator('.messages_panel').getByRole('button', { name: 'Close' }).click();
  await picture_every_window(page, 'after');
});
