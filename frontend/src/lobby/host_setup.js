// The "Host game" panel's settings beyond the new-game setup, their checks and the Host_setup record.
import { MOST_RIVALS, setup_problems, to_game_setup } from '../root/game_setup.js';

export const MOST_COMPANIES = MOST_RIVALS + 1;
export const LONGEST_TURN_TIMER_SECONDS = 3600;

/** The lobby's own first settings; the game's come from the setup panel's. */
export function default_lobby_settings() {
  return { host_name: 'Host', human_seats: 2, turn_timer: '', address: '127.0.0.1', port: '' };
}

/** What is wrong with the settings (the game's and the lobby's), in plain words. */
export function host_problems(setup, lobby) {
  const problems = setup_problems(setup);
  if (lobby.host_name.trim() === '') problems.push('The host needs a name');
  if (!Number.isInteger(lobby.human_seats) || lobby.human_seats < 2 || lobby.human_seats > MOST_COMPANIES) {
    problems.push(`Human seats must be a whole number from 2 to ${MOST_COMPANIES}`);
  } else if (lobby.human_seats + setup.rivals > MOST_COMPANIES) {
    problems.push(`Human seats and rivals make at most ${MOST_COMPANIES} companies`);
  }
  const timer = lobby.turn_timer.trim();
  if (timer !== '' && !(/^\d+$/.test(timer) && Number(timer) >= 1 && Number(timer) <= LONGEST_TURN_TIMER_SECONDS)) {
    problems.push(`The turn timer is a number of seconds from 1 to ${LONGEST_TURN_TIMER_SECONDS}, or empty for none`);
  }
  const port = lobby.port.trim();
  if (port !== '' && !(/^\d+$/.test(port) && Number(port) <= 65535)) problems.push('The port is a number up to 65535, or empty');
  if (lobby.address.trim() === '') problems.push('Choose the address to host on');
  return problems;
}

/** The Host_setup record of checked settings. */
export function to_host_setup(setup, lobby) {
  return {
    Setup: to_game_setup(setup),
    Name: lobby.host_name.trim(),
    Human_seats: lobby.human_seats,
    Turn_timer_seconds: lobby.turn_timer.trim() === '' ? 0 : Number(lobby.turn_timer.trim()),
    Address: lobby.address.trim(),
    Port: lobby.port.trim() === '' ? 0 : Number(lobby.port.trim()),
  };
}
