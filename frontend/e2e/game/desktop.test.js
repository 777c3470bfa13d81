// The game desktop in Chromium against kavro-web: window ids and levels, focus, dragging, minimise, full screen.
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import {
  drag_by,
  frame_box,
  open_window,
  screenshot,
  start_session,
  title_bar_point,
  window_frame,
  window_levels,
} from './game_page.js';
import { service } from '../play/play_page.js';

let session;
beforeAll(async () => (session = await start_session()));
afterEach(async () => session.close_pages());
afterAll(async () => session?.close());

/**
 * Waits until the drawer has slid back out of view and stopped (its slide takes 1 s), so that a press
 * near the desktop's left edge lands on what lies under it.
 */
function drawer_at_rest(page) {
  return page.waitForFunction(() => {
    const drawer = document.querySelector('.game_interface > .sidebar');
    return !drawer.matches(':hover') && drawer.getAnimations().length === 0;
  });
}

/** Titles on the task bar and whether each entry has the shown look. */
function task_bar(page) {
  return page
    .locator('.bottom-bar .app_button')
    .evaluateAll((entries) => entries.map((entry) => [entry.querySelector('.app_name').textContent, entry.classList.contains('shown')]));
}

describe('window list', () => {
  test('new windows take the smallest free id and the top level; a reopened window takes the freed id', async () => {
    const { page, console_lines, settle_console } = await session.new_game();
    for (const title of ['Finances', 'Marketing', 'Production']) await open_window(page, title);
    expect(await window_levels(page)).toEqual([
      ['Finances', 0, 1],
      ['Marketing', 1, 2],
      ['Production', 2, 3],
    ]);
    const desktop = await page.locator('.desktop').boundingBox();
    // New windows cascade from a quarter of the desktop's width, a step further each.
    expect(await frame_box(page, 'Finances')).toEqual({ x: desktop.width / 4, y: 0, width: 750, height: 650 });
    expect(await frame_box(page, 'Production')).toEqual({ x: desktop.width / 4 + 60, y: 60, width: 750, height: 650 });
    await screenshot(page, 'desktop_three_windows');

    await page.getByRole('button', { name: 'Close Marketing' }).click();
    await expect.poll(() => window_levels(page)).toEqual([
      ['Finances', 0, 1],
      ['Production', 2, 2],
    ]);
    await expect.poll(() => task_bar(page)).toEqual([
      ['Finances', true],
      ['Production', true],
    ]);

    await open_window(page, 'Marketing');
    expect(await window_levels(page)).toEqual([
      ['Finances', 0, 1],
      ['Marketing', 1, 3],
      ['Production', 2, 2],
    ]);
    // The task bar follows the order in which the windows were created.
    await expect.poll(() => task_bar(page)).toEqual([
      ['Finances', true],
      ['Production', true],
      ['Marketing', true],
    ]);

    await settle_console();
    const warnings = console_lines.filter((line) => line.type === 'warning').map((line) => line.text);
    expect(warnings).toEqual([
      'no window with id==undefined found.',
      'no window with id==undefined found.',
      'no window with id==undefined found.',
      'no window with id==1 found.',
    ]);
  });

  test('the decisions observer writes its line and a snapshot when the desktop is created', async () => {
    const { page, console_lines, settle_console } = await session.new_game();
    await settle_console();
    const index = console_lines.findIndex((line) => line.text === 'decisions have been updated');
    expect(index).toBeGreaterThanOrEqual(0);
    // The working copy starts from the company as it stands: its price and the machines it owns.
    const state = await service(page, 'Get_company_state', 0);
    const snapshot = console_lines[index + 1].values[0];
    expect(snapshot.Marketing.Price).toBe(state.Price);
    expect(snapshot.Production.Machines).toHaveLength(state.Machines.length);
    expect(console_lines.filter((line) => line.text === 'decisions have been updated')).toHaveLength(1);
  });
});

describe('focus and dragging', () => {
  test('dragging focuses and moves a window; pressing the bottom window raises it', async () => {
    const { page } = await session.new_game();
    for (const title of ['Finances', 'Marketing', 'Production']) await open_window(page, title);
    const start = await frame_box(page, 'Production');
    const marketing_start = await frame_box(page, 'Marketing');

    await drag_by(page, await title_bar_point(page, 'Production'), 400, 0);
    expect(await frame_box(page, 'Production')).toMatchObject({ x: start.x + 400, y: start.y });
    await drag_by(page, await title_bar_point(page, 'Marketing'), 0, 200);
    expect(await frame_box(page, 'Marketing')).toMatchObject({ x: marketing_start.x, y: marketing_start.y + 200 });
    expect(await window_levels(page)).toEqual([
      ['Finances', 0, 1],
      ['Marketing', 1, 3],
      ['Production', 2, 2],
    ]);

    // Only the top of Finances is still uncovered.
    const finances = await frame_box(page, 'Finances');
    const desktop = await page.locator('.desktop').boundingBox();
    await page.mouse.click(desktop.x + finances.x + 100, desktop.y + finances.y + 100);
    expect(await window_levels(page)).toEqual([
      ['Finances', 0, 3],
      ['Marketing', 1, 2],
      ['Production', 2, 1],
    ]);
  });

  test('a move under 3 pixels is no drag, the click ending a drag is swallowed, and y stops at 0', async () => {
    const { page } = await session.new_game();
    await open_window(page, 'Finances');
    const start = await frame_box(page, 'Finances');

    await drag_by(page, await title_bar_point(page, 'Finances'), 2, 0);
    await drag_by(page, await title_bar_point(page, 'Finances'), 1, -2);
    expect(await frame_box(page, 'Finances')).toEqual(start);

    // A drag that starts on the close button moves the window and does not close it.
    const close = await window_frame(page, 'Finances').getByRole('button', { name: 'Close' }).boundingBox();
    await drag_by(page, { x: close.x + 12, y: close.y + 12 }, -30, 40);
    expect(await frame_box(page, 'Finances')).toMatchObject({ x: start.x - 30, y: 40 });

    await drag_by(page, await title_bar_point(page, 'Finances'), 10, -300);
    expect(await frame_box(page, 'Finances')).toMatchObject({ x: start.x - 20, y: 0 });
  });
});

describe('minimise and full screen', () => {
  test('a minimised window keeps its entry without the shown look; its entry brings it back to the front', async () => {
    const { page } = await session.new_game();
    await open_window(page, 'Finances');
    await open_window(page, 'Marketing');

    // Marketing lies over most of Finances; once minimised it lets the pointer through to Finances.
    await window_frame(page, 'Marketing').getByRole('button', { name: 'Minimise' }).click();
    await window_frame(page, 'Finances').getByRole('button', { name: 'Minimise' }).click();
    expect(await task_bar(page)).toEqual([
      ['Finances', false],
      ['Marketing', false],
    ]);
    const finances = window_frame(page, 'Finances');
    await expect.poll(() => finances.evaluate((frame) => getComputedStyle(frame).opacity)).toBe('0');
    expect(await finances.getAttribute('class')).toContain('hidden');
    await screenshot(page, 'desktop_minimised');

    // Pressing a frame's button focuses the frame first, so Finances went on top while being minimised.
    const levels = [
      ['Finances', 0, 2],
      ['Marketing', 1, 1],
    ];
    expect(await window_levels(page)).toEqual(levels);

    await page.locator('.bottom-bar .app_name', { hasText: 'Marketing' }).click();
    expect(await task_bar(page)).toEqual([
      ['Finances', false],
      ['Marketing', true],
    ]);
    const marketing = window_frame(page, 'Marketing');
    await expect.poll(() => marketing.evaluate((frame) => getComputedStyle(frame).opacity)).toBe('1');
    expect(await window_levels(page)).toEqual([
      ['Finances', 0, 1],
      ['Marketing', 1, 2],
    ]);
  });

  test('full screen fills the desktop, and full screen again returns to the old place after a drag', async () => {
    const { page } = await session.new_game();
    await open_window(page, 'Production');
    await drag_by(page, await title_bar_point(page, 'Production'), 50, 60);
    const before = await frame_box(page, 'Production');
    const desktop = await page.locator('.desktop').boundingBox();

    const full_screen = window_frame(page, 'Production').getByRole('button', { name: 'Full screen' });
    await full_screen.click();
    // It leaves the drawer's handle at the left edge uncovered.
    const handle = await page.locator('.drawer_handle').boundingBox();
    expect(await frame_box(page, 'Production')).toEqual({
      x: handle.width,
      y: 0,
      width: desktop.width - 5 - handle.width,
      height: desktop.height - 5,
    });
    await screenshot(page, 'desktop_full_screen');

    // Full screen puts the title bar under the drawer, which may still be sliding back.
    await drawer_at_rest(page);
    await drag_by(page, await title_bar_point(page, 'Production'), 30, 30);
    expect(await frame_box(page, 'Production')).toMatchObject({ x: handle.width + 30, y: 30 });
    await full_screen.click();
    expect(await frame_box(page, 'Production')).toEqual(before);
    expect(before).toMatchObject({ width: 750, height: 650 });
  });
});
