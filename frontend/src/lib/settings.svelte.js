// The player's settings (settings.json through the service): read once the configuration has
// loaded, changed one at a time from the Settings screen, each change counting at once.
import { main } from './bridge.js';
import { show_failure } from './failures.svelte.js';
import { apply_page_looks } from './page_looks.js';

/** current: the service's Player_settings (null before they are read); saves_folder: where the saves are. */
export const player_settings = $state({ current: null, saves_folder: '' });

/** Reads the settings and applies their looks; a settings.json the service replaced by the defaults is told. */
export async function load_settings() {
  const state = await main.App.Get_settings();
  player_settings.current = state.Settings;
  player_settings.saves_folder = state.Saves_folder;
  apply_page_looks(state.Settings);
  if (state.Problem) show_failure(new Error(state.Problem), 'The settings were reset');
}

/**
 * Sends the settings with `change` made; they count once the service has written them. A refused
 * change is told and leaves the settings as they were. Resolves to whether it was taken.
 */
export async function change_settings(change) {
  const changed = { ...$state.snapshot(player_settings.current), ...change };
  try {
    await main.App.Set_settings(changed);
  } catch (error) {
    show_failure(error, 'The setting was not changed');
    return false;
  }
  // The looks first: what the new settings redraw is written with them.
  apply_page_looks(changed);
  player_settings.current = changed;
  return true;
}
