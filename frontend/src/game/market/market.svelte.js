// The Market window's view: the market research of the last month, following the game.
import { get } from 'svelte/store';
import { main } from '../../lib/bridge.js';
import { company_id } from '../../lib/state.svelte.js';
import { follow_game } from '../session/follow_game.svelte.js';

/** Why customers passed an offer over, in the order the market tells them apart. */
export const REASONS = [
  { key: 'Sold_out', label: 'Sold out' },
  { key: 'Above_price', label: 'Above what they would pay' },
  { key: 'Below_threshold', label: 'Below their purchase threshold' },
  { key: 'Preferred_other', label: 'Preferred another offer' },
];

/** The merits customers weigh, with the field of Market_weights that holds each. */
export const MERITS = [
  { key: 'Price', label: 'Price' },
  { key: 'Quality', label: 'Quality' },
  { key: 'Ecology', label: 'Ecology' },
  { key: 'Durability', label: 'Durability' },
  { key: 'Promotion', label: 'Promotion' },
  { key: 'Value_for_money', label: 'Value for money' },
];

/** The research of the last month played, reloaded after every month and undo. */
export function market_view() {
  return follow_game({ fetch: () => main.App.Get_market_research(get(company_id)) });
}

/**
 * The offers as bubbles on a map of price (x) against quality (y) inside width × height pixels, with
 * `margin` pixels kept free at every side: the area of each bubble follows the offer's share, so a
 * company with twice the share looks twice as large; an offer without a share is still a small dot.
 * Returns { bubbles, x_of, y_of, prices, qualities }: the scales and the ranges they span.
 */
export function offer_bubbles(offers, width, height, margin) {
  const prices = offers.map((offer) => offer.Price);
  const qualities = offers.map((offer) => offer.Quality);
  const span = (values) => {
    const low = Math.min(...values);
    const high = Math.max(...values);
    // A lone offer, or offers alike, sit in the middle of a range around them.
    return high > low ? [low - (high - low) * 0.1, high + (high - low) * 0.1] : [low * 0.9 - 1, high * 1.1 + 1];
  };
  const [price_low, price_high] = span(prices);
  const [quality_low, quality_high] = span(qualities);
  const x_of = (price) => margin + ((price - price_low) / (price_high - price_low)) * (width - 2 * margin);
  const y_of = (quality) =>
    height - margin - ((quality - quality_low) / (quality_high - quality_low)) * (height - 2 * margin);
  const bubbles = offers.map((offer) => ({
    offer,
    x: x_of(offer.Price),
    y: y_of(offer.Quality),
    r: Math.max(3, margin * Math.sqrt(Math.max(offer.Market_share, 0) / 100)),
  }));
  return { bubbles, x_of, y_of, prices: [price_low, price_high], qualities: [quality_low, quality_high] };
}
