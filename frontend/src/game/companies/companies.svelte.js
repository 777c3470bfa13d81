// The Companies window's view of the market: the league table of the chosen month and every
// company's share over the game, both following the game.
import { main } from '../../lib/bridge.js';
import { follow_game } from '../session/follow_game.svelte.js';
import { session } from '../session/session.svelte.js';

/** The chart's colours, one per company in company order (eight companies at most). */
export const COLORS = ['#1971c2', '#f08c00', '#2f9e44', '#e03131', '#9c36b5', '#0c8599', '#e8590c', '#868e96'];

/** Share series for the line chart: the player's first and named as such. */
export function share_series(history) {
  return (history ?? []).map((company) => ({
    Name: company.Player ? `${company.Name} (you)` : company.Name,
    Color: COLORS[company.Company % COLORS.length],
    Values: company.Shares ?? [],
  }));
}

/** The league table of the chosen month (chosen.step null: the last month run) and the share history. */
export function companies_view() {
  const chosen = $state({ step: null });
  const view = follow_game({
    read: () => (chosen.step === null || chosen.step > session.step ? session.step : chosen.step),
    fetch: async (step) => {
      const [rows, history] = await Promise.all([main.App.Get_league_table(step), main.App.Get_market_share_history()]);
      return { step, rows: rows ?? [], series: share_series(history) };
    },
  });
  return { chosen, view };
}
