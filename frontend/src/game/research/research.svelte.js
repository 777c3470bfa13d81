// The Research window's figures: the product's factors month by month and what has been invested so far.
import { get } from 'svelte/store';
import { main } from '../../lib/bridge.js';
import { company_id } from '../../lib/state.svelte.js';
import { INVESTMENT_PER_LEVEL } from '../decisions/month_decisions.js';
import { follow_game } from '../session/follow_game.svelte.js';

/** The three development investments: caption, the Marketing product slider that holds the one value, and the history's series. */
export const DEVELOPMENTS = [
  { label: 'Quality development', level: ['Manufacturing', 'Quality'], factor: 'Quality', invested: 'Quality_investment_total' },
  { label: 'Ecology development', level: ['Materials', 'Ecology'], factor: 'Ecology', invested: 'Ecology_investment_total' },
  { label: 'Durability development', level: ['Manufacturing', 'Durability'], factor: 'Durability', invested: 'Durability_investment_total' },
];

/** The largest monthly investment the sliders offer: a Marketing product slider at its top. */
export const MAX_INVESTMENT = 5 * INVESTMENT_PER_LEVEL;

/** The company's history, for the factors and investments built up so far. */
export function research_history() {
  return follow_game({ fetch: () => main.App.Get_history(get(company_id)) });
}
