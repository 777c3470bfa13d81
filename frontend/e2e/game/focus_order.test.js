// The keyboard's focus order follows the layout: Tab walks the top bar, a window and a dialog left to
// right and top to bottom, as they stand on screen, in Chromium against kavro-web.
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { press_ready } from '../play/play_page.js';
import { choose_tab, open_window, start_session, window_frame } from './game_page.js';

let session;
beforeAll(async () => (session = await start_session()));
afterEach(async () => session.close_pages());
afterAll(async () => session?.close());

/** The focused element as "name" and its box on screen. */
function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element || element === document.body) return null;
    const box = element.getBoundingClientRect();
    const name = element.getAttribute('aria-label') || element.textContent.trim().slice(0, 30) || element.tagName;
    return { name, top: box.top, bottom: box.bottom, left: box.left, right: box.right };
  });
}

/**
 * Collects what has the focus inside `selector` as Tab moves it on from where it is (the focus itself
 * first, when it is inside already), until the focus has left (or, in a modal dialog, comes back to
 * where it started).
 */
async function tab_through(page, selector) {
  const stops = [];
  for (let presses = 0; presses < 80; presses++) {
    if (presses > 0 || !(await page.evaluate((within) => !!document.activeElement?.closest(within), selector))) {
      await page.keyboard.press('Tab');
    }
    const inside = await page.evaluate((within) => !!document.activeElement?.closest(within), selector);
    if (!inside) {
      if (stops.length) break;
      continue;
    }
    const stop = await focused(page);
    if (stops.length && stop.name === stops[0].name && stop.top === stops[0].top && stop.left === stops[0].left) break;
    stops.push(stop);
  }
  return stops;
}

/**
 * The steps of a walk that go against the reading order: a stop that starts above the one before it
 * ends (a row back up), or one on the same row that sits left of it. Two stops share a row when their
 * boxes overlap in height.
 */
function out_of_order(stops) {
  const wrong = [];
  for (let i = 1; i < stops.length; i++) {
    const [a, b] = [stops[i - 1], stops[i]];
    const same_row = b.top < a.bottom && a.top < b.bottom;
    const next_row = b.top >= a.bottom - 1;
    if (same_row ? b.left < a.left : !next_row) wrong.push(`${a.name} → ${b.name}`);
  }
  return wrong;
}

describe('focus order', () => {
  test('no element takes a place of its own in the order (no positive tabindex)', async () => {
    const { page } = await session.new_game({ rivals: 2, length: 12, seed: 5 });
    await press_ready(page);
    await open_window(page, 'Marketing');
    const positive = await page.evaluate(() =>
      [...document.querySelectorAll('[tabindex]')].filter((element) => element.tabIndex > 0).map((element) => element.outerHTML.slice(0, 80)),
    );
    expect(positive).toEqual([]);
  });

  test('Tab walks the top bar, a window and the Ready question left to right, top to bottom', async () => {
    const { page } = await session.new_game({ rivals: 2, length: 12, seed: 5 });
    await press_ready(page); // Undo is enabled after a month, so the whole bar can take the focus

    // The top bar, from its left end: a click there is where Tab starts from.
    await page.locator('.top-bar .balance').click();
    const bar = await tab_through(page, '.top-bar');
    expect(bar.map((stop) => stop.name)).toEqual(['Ready', 'Undo last month', 'Help', expect.stringMatching(/^Messages/)]);
    expect(out_of_order(bar)).toEqual([]);

    // A window: its title bar's buttons, its tabs, then its fields, from its frame on.
    await open_window(page, 'Marketing');
    await choose_tab(page, 'Marketing', 'Price');
    const frame = window_frame(page, 'Marketing');
    await frame.locator('.window-titlebar').click({ position: { x: 20, y: 8 } });
    const window_stops = await tab_through(page, '.window[aria-label="Marketing"]');
    expect(window_stops.length).toBeGreaterThan(3);
    expect(out_of_order(window_stops)).toEqual([]);

    // A dialog: the question's answers in the row they are drawn in.
    const field = frame.locator('.price_view input');
    await field.click();
    await field.fill('91');
    await page.locator('.top-bar button.ready').click();
    const question = page.locator('dialog#apply_before_month');
    await question.waitFor();
    const answers = await tab_through(page, 'dialog#apply_before_month');
    expect(answers.map((stop) => stop.name)).toEqual(['Apply', 'Discard', 'Cancel']);
    expect(out_of_order(answers)).toEqual([]);
    await page.keyboard.press('Escape');
  });
});
