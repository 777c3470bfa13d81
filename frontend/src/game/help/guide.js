// The first-game guide: its steps, each pointing at one window, and whether it shows by itself.

/** The steps in order: a title, what to do, and the window it points at (a key of the desktop's windows, and its title). */
export const GUIDE_STEPS = [
  {
    title: 'A month',
    text: 'Each turn is one month. Set your decisions in the windows, then press Ready in the top bar: every company makes its units, the customers shop and the books close. Your rank and score sit in the top bar.',
    window: null,
  },
  {
    title: 'The forecast',
    text: "Finances → Budget runs the coming month on a copy of the game with your decisions: try a change there before you make it.",
    window: 'finances',
    window_title: 'Finances',
  },
  {
    title: 'Price',
    text: 'Marketing → Price sets what customers pay. Type a price and press Enter or Apply; an edit you do not apply is asked about before the month runs.',
    window: 'marketing',
    window_title: 'Marketing',
  },
  {
    title: 'Output',
    text: 'Production shows your machines and warehouses; Employees sets the hours and the staff that run them. Units you make and do not sell cost storage and age.',
    window: 'production',
    window_title: 'Production',
  },
  {
    title: 'The Market window',
    text: 'After a month, Market shows why customers bought or passed over every offer, what they value, the demand left unmet and your demand at other prices.',
    window: 'market',
    window_title: 'Market',
  },
  {
    title: 'Ready',
    text: 'Press Ready (or Ctrl+Enter) to run the month. The guide shows during the first three months; Help opens it again, and "?" lists the keyboard shortcuts.',
    window: null,
  },
];

/** The months the guide opens by itself in: the first three (steps -1, 0 and 1 have been run before them). */
export const GUIDE_MONTHS = 3;

const DISMISSED_KEY = 'kavro.guide_dismissed';

/** Whether the guide opens by itself at this step of the game (the last month run, -1 before the first). */
export function guide_opens(step, storage = globalThis.localStorage) {
  return step + 1 < GUIDE_MONTHS && storage?.getItem(DISMISSED_KEY) !== 'yes';
}

/** Remembers that the player dismissed the guide, for this game and the next. */
export function dismiss_guide(storage = globalThis.localStorage) {
  storage?.setItem(DISMISSED_KEY, 'yes');
}

/** Lets the guide open by itself again, in the first three months of the next game (Settings). */
export function restore_guide(storage = globalThis.localStorage) {
  storage?.removeItem(DISMISSED_KEY);
}
