// The setup panel's settings: remembered, checked and turned into the service's Game_setup.
import { describe, expect, test } from 'vitest';
import { default_setup, forget_setup, from_game_setup, load_setup, save_setup, setup_problems, to_game_setup } from './game_setup.js';

function memory_storage(initial = {}) {
  const items = { ...initial };
  return {
    getItem: (key) => items[key] ?? null,
    setItem: (key, value) => (items[key] = value),
    removeItem: (key) => delete items[key],
    items,
  };
}

describe('game setup', () => {
  test('the last settings come back; a damaged or foreign entry leaves the defaults', () => {
    const storage = memory_storage();
    expect(load_setup(storage)).toEqual(default_setup());
    const chosen = { company_name: 'Ada Works', rivals: 2, difficulty: 'hard', length: 0, seed: '42' };
    save_setup(chosen, storage);
    expect(load_setup(storage)).toEqual(chosen);
    expect(load_setup(memory_storage({ 'kavro.game_setup': '{not json' }))).toEqual(default_setup());
    expect(load_setup(memory_storage({ 'kavro.game_setup': '{"rivals":"many","seed":7}' }))).toEqual(default_setup());
  });

  test("the Settings screen's defaults stand in for the panel's until a game is started; forgetting brings them back", () => {
    const storage = memory_storage();
    const defaults = from_game_setup({ Company_name: 'Ada Works', Rivals: 5, Difficulty: 'hard', Length: 48, Seed: 0 });
    expect(defaults).toEqual({ company_name: 'Ada Works', rivals: 5, difficulty: 'hard', length: 48, seed: '' });
    expect(load_setup(storage, defaults)).toEqual(defaults);
    const chosen = { ...defaults, rivals: 1, seed: '9' };
    save_setup(chosen, storage);
    expect(load_setup(storage, defaults)).toEqual(chosen);
    forget_setup(storage);
    expect(load_setup(storage, defaults)).toEqual(defaults);
    expect(to_game_setup(from_game_setup({ ...to_game_setup(chosen) }))).toEqual(to_game_setup(chosen));
  });

  test.each([
    [{}, []],
    [{ company_name: '   ' }, ['The company needs a name']],
    [{ company_name: 'x'.repeat(41) }, ['The company name can have at most 40 characters']],
    [{ company_name: 'é'.repeat(40) }, []],
    [{ company_name: '😀'.repeat(40) }, []],
    [{ company_name: 'é'.repeat(41) }, ['The company name can have at most 40 characters']],
    [{ company_name: 'Ada\tWorks' }, ['The company name cannot hold control characters such as tabs or line breaks']],
    [{ company_name: 'Ada\u001b[2J' }, ['The company name cannot hold control characters such as tabs or line breaks']],
    [{ company_name: 'Ada\u0085' }, ['The company name cannot hold control characters such as tabs or line breaks']],
    [{ rivals: 8 }, ['Rivals must be a whole number from 0 to 7']],
    [{ rivals: 1.5 }, ['Rivals must be a whole number from 0 to 7']],
    [{ difficulty: 'insane' }, ['Choose a difficulty']],
    [{ length: 36 }, ['Choose a length']],
    [{ seed: '-3' }, ['The seed must be a whole number of at most 16 digits, or empty']],
    [{ seed: '12a' }, ['The seed must be a whole number of at most 16 digits, or empty']],
    [{ seed: '9007199254740992' }, ['The seed must be a whole number of at most 16 digits, or empty']],
    [{ seed: ' 9007199254740991 ' }, []],
  ])('settings %o have the problems %o', (change, problems) => {
    expect(setup_problems({ ...default_setup(), ...change })).toEqual(problems);
  });

  test('the record for Start_game: a trimmed name, and seed 0 when it is empty', () => {
    expect(to_game_setup({ company_name: ' Ada ', rivals: 2, difficulty: 'easy', length: 12, seed: '' })).toEqual({
      Company_name: 'Ada',
      Rivals: 2,
      Difficulty: 'easy',
      Length: 12,
      Seed: 0,
    });
    expect(to_game_setup({ ...default_setup(), seed: '1234' }).Seed).toBe(1234);
  });
});
