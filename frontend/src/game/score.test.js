import { describe, expect, test } from 'vitest';
import { player_standing } from './score.js';

describe('player standing', () => {
  test('the rank and score of the player among every company', () => {
    const result = {
      Ranking: [
        { Rank: 1, Player: false, Score: 3e6 },
        { Rank: 2, Player: true, Score: 2.5e6 },
        { Rank: 3, Player: false, Score: 1e6 },
      ],
    };
    expect(player_standing(result)).toEqual({ rank: 2, of: 3, score: 2.5e6 });
  });

  test.each([[null], [{}], [{ Ranking: [] }]])('no ranking yet (%j): nothing to show', (result) => {
    expect(player_standing(result)).toBeNull();
  });
});
