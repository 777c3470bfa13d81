// The Marketing window's views of the game: the product's figures and the market's typical customer.
import { get } from 'svelte/store';
import { main } from '../../lib/bridge.js';
import { format_money, format_number } from '../../lib/format.js';
import { company_id, factors } from '../../lib/state.svelte.js';
import { follow_game } from '../session/follow_game.svelte.js';
import { session } from '../session/session.svelte.js';

/**
 * The product's figures: the last month's product statistics, or the product as the game made it
 * before the first month; with the manufacturing figures the company's state gives.
 */
export function product_figures() {
  return follow_game({
    needs_month: false,
    read: () => session.step,
    fetch: async (step) => {
      const company = session.company;
      const product = company.Product;
      const statistics = step >= 0
        ? await main.App.Get_product_statistics(get(company_id), step)
        : { Quality: product.Quality_factor, Ecology: product.Ecology_factor, Coolness: product.Coolness_factor, Durabilty: product.Durabilty };
      return {
        product_stats: [
          ['Quality:', format_number(statistics.Quality, false, 2)],
          ['Ecology:', format_number(statistics.Ecology, false, 2)],
          ['Coolness:', format_number(statistics.Coolness, false, 2)],
          ['Durability:', `${format_number(statistics.Durabilty, false, 0)} ${statistics.Durabilty === 1 ? 'month' : 'months'}`],
        ],
        manufacturing_stats: [
          // Output scales with the working hours of the production staff; 8 hours a day is 1x.
          ['Manufacturing Speed:', `${format_number(company.Production_staff.Avg_working_hours / 8, false, 2)}x`],
          ['Material Cost:', `${format_money(product.Material_use * factors.Material_price, 2)} a unit`],
          ['Weight:', format_number(product.Weight, false, 2)],
        ],
      };
    },
  });
}

function round2(value) {
  return Math.round(value * 100) / 100;
}

/** The market's average preferences of the last month, as items of the customer chart. */
export function typical_customers() {
  return follow_game({
    read: () => session.step,
    fetch: async (step) => {
      const market = await main.App.Get_sales_statistics(-1, step);
      return [
        { Name: 'Avg. Quality Preference', Color: 'var(--chart-color1)', Value: round2(market.Avr_quality_factor) },
        { Name: 'Avg. Durability Preference', Color: 'var(--chart-color2)', Value: round2(market.Avr_durability_factor) },
        { Name: 'Avg. Ecology Preference', Color: 'var(--chart-color3)', Value: round2(market.Avr_ecology_factor) },
        { Name: 'Avg. Coolness Preference', Color: 'var(--chart-color4)', Value: round2(market.Avr_coolness_factor) },
      ];
    },
  });
}
