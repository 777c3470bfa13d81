// Plays a whole game in Chromium as a careful player would: each month it tries prices and promotion
// budgets in the Marketing window, reads the Budget forecast the page asks for after every change,
// keeps the decisions with the best forecast net income and presses Ready. Prints the standing month
// by month, so the balance can be judged from the game a player sees.
//
// Usage (from frontend/, after the release build): node scripts/forecast_player.js [seed] [length] [rivals] [months to play]
// (length: 12, 24 or 48 months, as the setup panel offers)
import { launch_browser, open_page, start_kavro_web } from '../e2e/harness.js';
import { choose_tab, open_window, start_from_setup, window_frame } from '../e2e/game/game_page.js';
import { service } from '../e2e/play/play_page.js';

const [seed = '4242', length = '24', rivals = '3', months = length] = process.argv.slice(2);
const PRICE_STEPS = [0.85, 0.93, 1.07, 1.15, 1.3];
const PROMOTION_STEPS = [0.5, 2];

const server = await start_kavro_web({ timeout_ms: 60000 });
const browser = await launch_browser();
try {
  const { page } = await open_page(browser);
  const forecasts = [];
  page.on('response', async (response) => {
    if (!response.url().endsWith('/call/Forecast_month')) return;
    const [, decisions] = JSON.parse(response.request().postData());
    const answer = await response.json();
    if (answer.result) forecasts.push({ decisions, net: answer.result.Financial_Report.Net_Profit });
  });

  await page.goto(server.url);
  await page.getByRole('button', { name: 'Singleplayer' }).click();
  await start_from_setup(page, { name: 'Forecast Player', rivals: Number(rivals), length: Number(length), seed });
  await page.locator('.game_interface').waitFor();
  await open_window(page, 'Finances');
  await open_window(page, 'Marketing');
  const marketing = window_frame(page, 'Marketing');

  /** Resolves to the newest forecast of this month made with decisions that `made_with`, waiting at most `ms`. */
  async function forecast_made(made_with, ms) {
    const deadline = Date.now() + ms;
    for (;;) {
      const found = forecasts.findLast((forecast) => made_with(forecast.decisions));
      if (found || Date.now() > deadline) return found;
      await page
        .waitForEvent('response', { predicate: (response) => response.url().endsWith('/call/Forecast_month'), timeout: ms })
        .catch(() => {});
    }
  }

  /** Applies `value` in the Marketing tab's first field and resolves to the forecast made with it. */
  async function forecast_after(tab, view_class, value, made_with) {
    await choose_tab(page, 'Marketing', tab);
    const field = marketing.locator(`${view_class} input`).first();
    const enter = async (typed) => {
      await field.click();
      await field.fill(String(typed));
      await field.press('Enter');
    };
    await enter(value);
    let found = await forecast_made(made_with, 3000);
    if (!found) {
      // The value was already applied, so the page asked for nothing new: move it and back.
      await enter(value + 1);
      await enter(value);
      found = await forecast_made(made_with, 60000);
    }
    return found;
  }

  /** The number the Marketing tab's first field shows (the default grouping mark and CHF aside). */
  async function field_number(tab, view_class) {
    await choose_tab(page, 'Marketing', tab);
    const text = await marketing.locator(`${view_class} input`).first().inputValue();
    return Number(text.replace(/[^0-9.]/g, ''));
  }

  /** Tries every candidate in the field and leaves the one whose forecast earns most. */
  async function choose_best(tab, view_class, current, candidates, made_with) {
    let best = { value: current, net: -Infinity };
    for (const value of [current, ...candidates]) {
      const { net } = await forecast_after(tab, view_class, value, (decisions) => made_with(decisions, value));
      if (net > best.net) best = { value, net };
    }
    await forecast_after(tab, view_class, best.value, (decisions) => made_with(decisions, best.value));
    return best;
  }

  console.log('month | price | promotion | forecast net | rank | player score | best rival score | ratio');
  for (let month = 1; month <= Number(months); ++month) {
    const price = await field_number('Price', '.price_view');
    const promotion = Math.max(await field_number('Promotion', '.promotion_view'), 10000);
    const same_price = (decisions, value) => Math.abs(decisions.Selling_price - value) < 0.005;
    const chosen_price = await choose_best('Price', '.price_view', price,
      PRICE_STEPS.map((step) => Math.round(price * step * 100) / 100), same_price);
    const same_promotion = (decisions, value) =>
      same_price(decisions, chosen_price.value) && Math.abs(decisions.Marketing - value) < 1;
    const chosen_promotion = await choose_best('Promotion', '.promotion_view', promotion,
      PROMOTION_STEPS.map((step) => Math.round(promotion * step)), same_promotion);

    forecasts.length = 0; // what comes after Ready belongs to the next month
    const ready = page.locator('.top-bar button.ready');
    await ready.click();
    await page.waitForFunction(() => !document.querySelector('.top-bar button.ready')?.disabled, null, { timeout: 120000 });
    const { Ranking, Ended } = await service(page, 'Get_game_result');
    const player = Ranking.find((company) => company.Player);
    const best_rival = Math.max(...Ranking.filter((company) => !company.Player).map((company) => company.Score));
    console.log([month, chosen_price.value, chosen_promotion.value, Math.round(chosen_promotion.net), player.Rank,
      Math.round(player.Score), Math.round(best_rival), (player.Score / best_rival).toFixed(2)].join(' | '));
    if (Ended) break;
  }
} finally {
  await browser.close();
  await server.stop();
}
