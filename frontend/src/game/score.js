// The player's standing in the game's ranking, for the top bar.

/** The rule of the ranking, in one sentence. */
export const SCORE_RULE =
  'Companies are ranked by score: equity (cash, stock and equipment less loans) plus the net profit of every month added up.';

/** { rank, of, score } of the player in a Game_result's ranking, or null without one. */
export function player_standing(result) {
  const ranking = result?.Ranking ?? [];
  const player = ranking.find((company) => company.Player);
  return player ? { rank: player.Rank, of: ranking.length, score: player.Score } : null;
}
