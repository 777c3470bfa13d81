// The Market window, the goal in the top bar, edits kept until applied, windows that behave, the
// keyboard, the charts' axes, the first-game guide and the Help page, in Chromium against kavro-web.
import { createRequire } from 'node:module';
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { format_money, format_number } from '../../src/lib/format.js';
import { GAME_WINDOWS, press_ready, service } from '../play/play_page.js';
import { animations_settled } from '../harness.js';
import { choose_tab, open_window, screenshot, start_session, window_frame, window_levels } from './game_page.js';

const axe_source = createRequire(import.meta.url)('axe-core').source;

let session;
beforeAll(async () => (session = await start_session()));
afterEach(async () => session.close_pages());
afterAll(async () => session?.close());

/** The serious and critical accessibility violations on the page, as "rule: element" lines. */
async function serious_violations(page, selector) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axe_source });
  // Colours are judged as they stand, not half way through a fade or a tab's change.
  await animations_settled(page);
  const violations = await page.evaluate(async (within) => {
    const result = await window.axe.run(within, { resultTypes: ['violations'] });
    return result.violations
      .filter((violation) => violation.impact === 'serious' || violation.impact === 'critical')
      .flatMap((violation) => violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')}`));
  }, selector);
  return violations;
}

/** Runs a month with three rivals and opens the Market window on it. */
async function market_after_a_month() {
  const game = await session.new_game({ rivals: 3, length: 12, seed: 4242 });
  await press_ready(game.page);
  await open_window(game.page, 'Market');
  const market = window_frame(game.page, 'Market');
  await market.locator('.customer_counts').waitFor();
  return { ...game, market };
}

describe('Market window', () => {
  test("its counts are the service's, every customer counted once per offer; curve, map and axes are drawn", async () => {
    const { page, market } = await market_after_a_month();
    const research = await service(page, 'Get_market_research', 0);
    expect(research.Counted).toBe(true);
    const rows = market.locator('.customer_counts tbody tr');
    expect(await rows.count()).toBe(4);
    for (const offer of research.Offers) {
      const row = market.locator(`.customer_counts tr[data-company="${offer.Company}"]`);
      for (const key of ['Rated_first', 'Bought', 'Sold_out', 'Above_price', 'Below_threshold', 'Preferred_other']) {
        expect(await row.locator(`[data-count="${key}"]`).textContent()).toBe(format_number(offer.Customers[key], false, 0));
      }
      const c = offer.Customers;
      expect(c.Sold_out + c.Above_price + c.Below_threshold + c.Rated_first + c.Preferred_other).toBe(research.Customers);
    }
    expect(await market.locator('[data-weight="Price"]').textContent()).toBe(format_number(research.Weights.Price, false, 2));
    expect(await market.locator('.unserved_customers').textContent()).toBe(format_number(research.Customers_unserved, false, 0));
    // A player whose stock ran out is told how many customers came after it; one who did not, nothing.
    const player = research.Offers.find((offer) => offer.Player);
    const sold_out_before = market.locator('.sold_out_before span');
    if (player.Customers.Sold_out > 0) {
      expect(await sold_out_before.textContent()).toBe(format_number(player.Customers.Sold_out, false, 0));
    } else {
      expect(await sold_out_before.count()).toBe(0);
    }

    // The demand curve: one point per price, the prices along the axis, a tooltip with the point's figure.
    const curve = market.locator('.line_chart');
    expect(await curve.locator('.point').count()).toBe(research.Demand_curve.length);
    const x_labels = await curve.locator('.x_tick').allTextContents();
    expect(x_labels[0]).toBe(format_money(research.Demand_curve[0].Price, 0));
    expect(await curve.locator('.y_tick').count()).toBeGreaterThanOrEqual(3);
    await curve.scrollIntoViewIfNeeded();
    const plot = await curve.locator('svg').boundingBox();
    await page.mouse.move(plot.x + plot.width - 20, plot.y + 40);
    const last = research.Demand_curve[research.Demand_curve.length - 1];
    await expect.poll(() => curve.locator('.chart_tooltip').innerText()).toContain(format_money(last.Price, 0));
    expect(await curve.locator('.chart_tooltip').innerText()).toContain(format_number(last.Units, false, 0));

    // Tick labels sit outside the plotted points: none overlaps a point.
    const overlaps = await curve.evaluate((figure) => {
      const boxes = (selector) => [...figure.querySelectorAll(selector)].map((element) => element.getBoundingClientRect());
      const hit = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      const points = boxes('.point');
      return boxes('.tick').filter((tick) => points.some((point) => hit(tick, point))).length;
    });
    expect(overlaps).toBe(0);

    expect(await market.locator('.offer_map .bubble').count()).toBe(4);
    await market.locator('.window_button').nth(1).click(); // full screen for the picture
    await page.mouse.move(1400, 880);
    // The picture starts at the window's top: the counts and the standings.
    await market.locator('.market_window').evaluate((content) => content.scrollTo(0, 0));
    await animations_settled(page);
    await screenshot(page, 'market_window');
    await market.locator('.offer_map').scrollIntoViewIfNeeded();
    await screenshot(page, 'market_window_map');
  });

  test('before the first month it says the counts come with it', async () => {
    const { page } = await session.new_game();
    await open_window(page, 'Market');
    await expect.poll(() => window_frame(page, 'Market').innerText()).toContain('No month has run yet');
  });
});

describe('the goal and Ready', () => {
  test('the top bar shows the rank and score with the rule in one sentence', async () => {
    const { page } = await session.new_game({ rivals: 2, length: 12, seed: 77 });
    const result = await service(page, 'Get_game_result');
    const player = result.Ranking.find((company) => company.Player);
    const score = page.locator('.top-bar .score');
    expect(await score.innerText()).toContain(`Rank ${player.Rank} of 3 · Score ${format_money(player.Score, 0)}`);
    expect(await score.locator('.score_rule').textContent()).toBe(
      'Companies are ranked by score: equity (cash, stock and equipment less loans) plus the net profit of every month added up.',
    );
  });

  test('Ready with an edit not applied asks first: Cancel runs nothing, Apply applies and runs, Discard drops and runs', async () => {
    const { page } = await session.new_game();
    await open_window(page, 'Marketing');
    await choose_tab(page, 'Marketing', 'Price');
    const field = window_frame(page, 'Marketing').locator('.price_view input');
    const ready = page.locator('.top-bar button.ready');
    const question = page.locator('dialog#apply_before_month');

    await field.click();
    await field.fill('95');
    await ready.click();
    expect(await question.locator('p').textContent()).toBe('Apply your changes before the month runs?');
    expect(await question.locator('button').allTextContents()).toEqual(['Apply', 'Discard', 'Cancel']);
    await screenshot(page, 'ready_asks_to_apply');
    await question.getByRole('button', { name: 'Cancel' }).click();
    expect(await service(page, 'Get_simulation_step')).toBe(-1);

    await ready.click();
    await question.getByRole('button', { name: 'Apply' }).click();
    await expect.poll(() => service(page, 'Get_simulation_step')).toBe(0);
    expect((await service(page, 'Get_past_decisions', 0, 0)).Selling_price).toBe(95);

    await expect.poll(() => ready.isDisabled()).toBe(false);
    await field.click();
    await field.fill('80');
    await ready.click();
    await question.getByRole('button', { name: 'Discard' }).click();
    await expect.poll(() => service(page, 'Get_simulation_step')).toBe(1);
    expect((await service(page, 'Get_past_decisions', 0, 1)).Selling_price).toBe(95);
  });
});

describe('windows and keys', () => {
  test('the drawer opens on its handle; its buttons and the task bar bring a window to the front', async () => {
    const { page } = await session.new_game();
    const handle = page.getByRole('button', { name: 'Windows drawer' });
    expect(await handle.isVisible()).toBe(true);
    await handle.click();
    const drawer = page.locator('.game_interface > .sidebar');
    await expect.poll(() => drawer.evaluate((element) => element.getBoundingClientRect().left)).toBe(0);
    await drawer.locator('.sidebar_button', { hasText: 'Finances' }).click();
    await handle.click();
    await drawer.locator('.sidebar_button', { hasText: /^Marketing$/ }).click();
    expect(await window_levels(page)).toEqual([
      ['Finances', 0, 1],
      ['Marketing', 1, 2],
    ]);
    await handle.click();
    await drawer.locator('.sidebar_button', { hasText: 'Finances' }).click();
    expect(await window_levels(page)).toEqual([
      ['Finances', 0, 2],
      ['Marketing', 1, 1],
    ]);
    await page.locator('.bottom-bar .app_name', { hasText: 'Marketing' }).click();
    expect(await window_levels(page)).toEqual([
      ['Finances', 0, 1],
      ['Marketing', 1, 2],
    ]);
  });

  test('Alt+1…7 open the windows, Ctrl+Enter runs the month, Ctrl+Z asks to undo, "?" lists the keys, Escape closes', async () => {
    const { page } = await session.new_game();
    await page.locator('.desktop').click({ position: { x: 300, y: 300 } });
    for (const [digit, title] of [['7', 'Market'], ['4', 'Finances'], ['1', 'Employees']]) {
      await page.keyboard.press(`Alt+Digit${digit}`);
      await window_frame(page, title).waitFor();
    }
    expect((await window_levels(page)).map(([title]) => title)).toEqual(['Finances', 'Employees', 'Market']);

    await page.keyboard.press('Control+Enter');
    await expect.poll(() => service(page, 'Get_simulation_step')).toBe(0);
    await expect.poll(() => page.locator('.top-bar button.undo').isDisabled()).toBe(false);
    // Ctrl+Z in a field is the field's own; pressed on the desktop it is the game's.
    await page.locator('.desktop').click({ position: { x: 300, y: 300 } });
    await page.keyboard.press('Control+z');
    const undo = page.locator('dialog#undo_month');
    await undo.waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => undo.count()).toBe(0);
    expect(await service(page, 'Get_simulation_step')).toBe(0);

    await page.keyboard.press('?');
    const overlay = page.locator('.shortcuts_overlay');
    expect(await overlay.innerText()).toContain('Ctrl+Enter');
    await screenshot(page, 'shortcuts_overlay');
    await page.keyboard.press('Escape');
    await expect.poll(() => overlay.count()).toBe(0);

    await page.locator('.top-bar .messages').click();
    await page.locator('.messages_panel').waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.messages_panel').count()).toBe(0);
  });

  test('tables fit their window or scroll: the league table keeps every column within reach', async () => {
    const { page } = await session.new_game({ rivals: 3, length: 12, seed: 9 });
    await press_ready(page);
    await open_window(page, 'Companies');
    const frame = window_frame(page, 'Companies');
    const table_frame = frame.locator('.table_frame');
    await table_frame.waitFor();
    const fits = await table_frame.evaluate((element) => {
      const style = getComputedStyle(element);
      return element.scrollWidth <= element.clientWidth || style.overflowX === 'auto';
    });
    expect(fits).toBe(true);
    await frame.locator('th', { hasText: 'Balance' }).scrollIntoViewIfNeeded();
    expect(await frame.locator('th', { hasText: 'Balance' }).isVisible()).toBe(true);
  });
});

describe('guide and help', () => {
  test('the guide shows in a first game one step at a time, opens the windows it names, closes and comes back from Help', async () => {
    const { page } = await session.new_game({ show_guide: true });
    const guide = page.locator('.guide');
    await guide.waitFor();
    const titles = [];
    for (let step = 0; step < 6; step++) {
      titles.push(await guide.locator('h3').textContent());
      const show = guide.locator('.show_window');
      if (await show.count()) {
        const title = (await show.textContent()).replace('Open ', '');
        await show.click();
        await window_frame(page, title).waitFor();
      }
      await page.mouse.move(700, 880);
      await screenshot(page, `guide_step_${step + 1}`);
      if (step < 5) await guide.locator('.next').click();
    }
    expect(titles[0]).toBe('Guide 1 of 6: A month');
    expect(titles[4]).toBe('Guide 5 of 6: The Market window');
    await guide.locator('.next', { hasText: 'Done' }).click();
    await expect.poll(() => guide.count()).toBe(0);

    await page.locator('.top-bar .help').click();
    const help = page.locator('.help_page');
    expect(await help.locator('h3').textContent()).toBe('How the market works');
    expect(await help.innerText()).toContain('Below their purchase threshold');
    await screenshot(page, 'help_page');
    await help.locator('.reopen_guide').click();
    await guide.waitFor();
    expect(await guide.locator('h3').textContent()).toBe('Guide 1 of 6: A month');
  });

  test('a dismissed guide stays closed in the next game', async () => {
    const { page } = await session.new_game({ show_guide: true });
    await page.locator('.guide .close').click();
    await page.reload();
    await page.getByRole('button', { name: 'Singleplayer' }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem('kavro.guide_dismissed'))).toBe('yes');
  });
});

// Every window of the drawer, each tab of it on its own.
const CHECKED_VIEWS = GAME_WINDOWS.flatMap(({ title, tabs }) =>
  tabs.length ? tabs.map((tab) => ({ title, tab })) : [{ title, tab: null }],
);

describe('accessibility', () => {
  test('the desktop, every window and tab, every panel and dialog: no serious or critical violation', async () => {
    const { page } = await session.new_game({ rivals: 3, length: 12, seed: 31, show_guide: true });
    await press_ready(page);
    const found = {};
    found.desktop = await serious_violations(page, '.game_interface');
    for (const { title, tab } of CHECKED_VIEWS) {
      await open_window(page, title);
      const frame = window_frame(page, title);
      if (tab) await choose_tab(page, title, tab);
      await expect.poll(() => frame.innerText()).not.toMatch(/Loading/);
      found[`${title}${tab ? ' ' + tab : ''}`] = await serious_violations(page, `.window[aria-label="${title}"]`);
      await frame.getByRole('button', { name: 'Close' }).click();
    }
    await page.locator('.top-bar .messages').click();
    found.messages = await serious_violations(page, '.messages_panel');
    await page.keyboard.press('Escape');
    await page.locator('.top-bar .help').click();
    found.help = await serious_violations(page, '.help_page');
    await page.keyboard.press('Escape');
    found.guide = await serious_violations(page, '.guide');
    await page.keyboard.press('?');
    found.shortcuts = await serious_violations(page, '.shortcuts_overlay');
    await page.keyboard.press('Escape');
    await page.locator('.top-bar button.undo').click();
    found.undo_dialog = await serious_violations(page, 'dialog#undo_month');
    await page.keyboard.press('Escape');
    const empty = Object.fromEntries(Object.keys(found).map((key) => [key, []]));
    expect(found).toEqual(empty);
  });
});
