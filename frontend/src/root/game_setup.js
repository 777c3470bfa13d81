// The new-game setup panel's settings: their defaults, the last ones remembered in localStorage,
// and the Game_setup record the service's Start_game takes.

const STORAGE_KEY = 'kavro.game_setup';

/** The choices the panel offers. */
export const DIFFICULTIES = ['easy', 'normal', 'hard'];
export const LENGTHS = [
  { value: 12, label: '12 months' },
  { value: 24, label: '24 months' },
  { value: 48, label: '48 months' },
  { value: 0, label: 'Open-ended' },
];
export const MOST_RIVALS = 7;
const LARGEST_SEED = Number.MAX_SAFE_INTEGER;

/** The panel's first settings. seed is text: empty picks one. */
export function default_setup() {
  return { company_name: 'My Company', rivals: 3, difficulty: 'normal', length: 24, seed: '' };
}

/**
 * The last settings the player started a game with, or `defaults` (the Settings screen's, else the
 * panel's own); a damaged entry is ignored.
 */
export function load_setup(storage = globalThis.localStorage, defaults = default_setup()) {
  const setup = { ...defaults };
  try {
    const saved = JSON.parse(storage?.getItem(STORAGE_KEY) ?? 'null');
    if (saved && typeof saved === 'object') {
      for (const key of Object.keys(setup)) {
        if (typeof saved[key] === typeof setup[key]) setup[key] = saved[key];
      }
    }
  } catch {
    // A damaged entry keeps the defaults.
  }
  return setup;
}

export function save_setup(setup, storage = globalThis.localStorage) {
  storage?.setItem(STORAGE_KEY, JSON.stringify(setup));
}

/** Forgets the last settings, so the panel opens with the defaults again (new defaults were chosen). */
export function forget_setup(storage = globalThis.localStorage) {
  storage?.removeItem(STORAGE_KEY);
}

/** The characters the service refuses in a name: C0 controls, DEL and C1 controls. */
// eslint-disable-next-line no-control-regex
const CONTROL_CHARACTER = /[\u0000-\u001f\u007f-\u009f]/;

/** What is wrong with the settings, in plain words; empty when they can start a game. */
export function setup_problems(setup) {
  const problems = [];
  const name = setup.company_name.trim();
  // Characters as the service counts them: code points, so "é" or an emoji is one.
  if (name === '') problems.push('The company needs a name');
  else if ([...name].length > 40) problems.push('The company name can have at most 40 characters');
  if (CONTROL_CHARACTER.test(name)) problems.push('The company name cannot hold control characters such as tabs or line breaks');
  if (!Number.isInteger(setup.rivals) || setup.rivals < 0 || setup.rivals > MOST_RIVALS) {
    problems.push(`Rivals must be a whole number from 0 to ${MOST_RIVALS}`);
  }
  if (!DIFFICULTIES.includes(setup.difficulty)) problems.push('Choose a difficulty');
  if (!LENGTHS.some(({ value }) => value === setup.length)) problems.push('Choose a length');
  const seed = setup.seed.trim();
  if (seed !== '' && !(/^\d+$/.test(seed) && Number(seed) <= LARGEST_SEED)) {
    problems.push('The seed must be a whole number of at most 16 digits, or empty');
  }
  return problems;
}

/** The Game_setup record of checked settings; an empty seed is 0, which asks the service to pick one. */
export function to_game_setup(setup) {
  const seed = setup.seed.trim();
  return {
    Company_name: setup.company_name.trim(),
    Rivals: setup.rivals,
    Difficulty: setup.difficulty,
    Length: setup.length,
    Seed: seed === '' ? 0 : Number(seed),
  };
}

/** The panel's settings of a Game_setup record (the Settings screen's defaults); seed 0 is empty. */
export function from_game_setup(record) {
  return {
    company_name: record.Company_name,
    rivals: record.Rivals,
    difficulty: record.Difficulty,
    length: record.Length,
    seed: record.Seed === 0 ? '' : String(record.Seed),
  };
}
