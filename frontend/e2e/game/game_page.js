// Helpers of the game desktop tests: one kavro-web and browser per file, a fresh page and game per test.
import path from 'node:path';
import { animations_settled, launch_browser, open_page, screenshot_folder, start_kavro_web } from '../harness.js';

/** Colours the page draws figures in, as the browser reports them. */
export const COLOURS = {
  green: 'rgb(47, 158, 68)',
  red: 'rgb(255, 107, 107)',
  grey: 'rgb(158, 158, 158)',
  white: 'rgb(255, 255, 255)',
  cream: 'rgb(255, 236, 199)',
};

/**
 * Fills the new-game setup panel (opened by "Singleplayer") and presses "Start". Without settings the
 * game is the one-company open-ended game the window tests expect.
 */
export async function start_from_setup(page, { name = 'Test Company', rivals = 0, difficulty = 'normal', length = 0, seed = '', on_filled = null } = {}) {
  const panel = page.locator('.setup_panel');
  await panel.waitFor();
  await panel.locator('input[name=company_name]').fill(name);
  await panel.locator('select[name=rivals]').selectOption(String(rivals));
  await panel.locator('select[name=difficulty]').selectOption(difficulty);
  await panel.locator('select[name=length]').selectOption(String(length));
  await panel.locator('input[name=seed]').fill(String(seed));
  if (on_filled) await on_filled(page);
  await panel.getByRole('button', { name: 'Start' }).click();
}

/**
 * Starts the server and the browser a test file shares. new_game() opens a page, chooses "Singleplayer",
 * starts a one-company game from the setup panel and resolves to the page with its recorded console and calls once the game desktop is shown.
 */
export async function start_session() {
  const server = await start_kavro_web({ timeout_ms: 60000 });
  let browser;
  try {
    browser = await launch_browser();
  } catch (error) {
    await server.stop();
    throw error;
  }
  const pages = [];

  /** Opens a page on the game; before_goto(page) may set up routes before it loads. */
  async function open_game_page(before_goto, { show_guide = false } = {}) {
    const opened = await open_page(browser, { show_guide });
    pages.push(opened.page);
    await before_goto?.(opened.page);
    await opened.page.goto(server.url);
    return opened;
  }

  /** settings: what start_from_setup fills in; show_guide: the first-game guide is not dismissed beforehand. */
  async function new_game({ show_guide = false, ...settings } = {}) {
    const opened = await open_game_page(undefined, { show_guide });
    const { page } = opened;
    await page.getByRole('button', { name: 'Singleplayer' }).click();
    await start_from_setup(page, settings);
    await page.locator('.game_interface').waitFor();
    await animations_settled(page); // the desktop's fade-in
    return opened;
  }

  async function close() {
    await browser.close();
    await server.stop();
  }

  /** Closes the pages of finished tests, keeping the server and browser. */
  async function close_pages() {
    await Promise.all(pages.splice(0).map((page) => page.close()));
  }

  return { server, open_game_page, new_game, close, close_pages };
}

/** Slides the drawer into view and presses one of its buttons. */
export async function press_drawer_button(page, label) {
  await page.mouse.move(5, 450);
  const button = page.locator('.game_interface > .sidebar .sidebar_button', { hasText: new RegExp(`^${label}$`) });
  await page.waitForFunction(() => document.querySelector('.game_interface > .sidebar').getBoundingClientRect().left >= 0);
  await button.click();
}

/** Opens a window from the drawer and moves the pointer onto the empty desktop. */
export async function open_window(page, title) {
  await press_drawer_button(page, title);
  await page.mouse.move(1400, 800);
  await window_frame(page, title).waitFor();
}

/** The frame of the window with this title. */
export function window_frame(page, title) {
  return page.locator(`.window[aria-label="${title}"]`);
}

/** Chooses a tab of a window's tab row. */
export async function choose_tab(page, title, tab) {
  await window_frame(page, title).locator('.sidebar_button', { hasText: tab }).click();
}

/** [title, window id, stacking level] of every window frame, in the order the frames are drawn. */
export function window_levels(page) {
  return page.locator('.window').evaluateAll((frames) =>
    frames.map((frame) => [frame.getAttribute('aria-label'), Number(frame.dataset.windowId), Number(frame.style.zIndex)]),
  );
}

/** A frame's place and size relative to the desktop's top-left corner. */
export async function frame_box(page, title) {
  const desktop = await page.locator('.desktop').boundingBox();
  const frame = await window_frame(page, title).boundingBox();
  return { x: frame.x - desktop.x, y: frame.y - desktop.y, width: frame.width, height: frame.height };
}

/** The text and colour of the elements a locator finds. */
export function texts_and_colours(locator) {
  return locator.evaluateAll((elements) => elements.map((element) => [element.textContent.trim(), getComputedStyle(element).color]));
}

export async function screenshot(page, name) {
  await page.screenshot({ path: path.join(screenshot_folder, name + '.png') });
}

/** Presses the left button at (x, y), moves the pointer by (dx, dy) in a few steps and releases it. */
export async function drag_by(page, { x, y }, dx, dy) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx, y + dy, { steps: 5 });
  await page.mouse.up();
}

/** A point on the title bar of a window, left of its title and buttons (in page coordinates). */
export async function title_bar_point(page, title) {
  const frame = await window_frame(page, title).boundingBox();
  return { x: frame.x + 60, y: frame.y + 12 };
}
