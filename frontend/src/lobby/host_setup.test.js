import { describe, expect, test } from 'vitest';
import { default_setup } from '../root/game_setup.js';
import { default_lobby_settings, host_problems, to_host_setup } from './host_setup.js';

describe('host settings', () => {
  test('the defaults host a game and make the record the service takes', () => {
    const setup = default_setup();
    const lobby = default_lobby_settings();
    expect(host_problems(setup, lobby)).toEqual([]);
    expect(to_host_setup(setup, { ...lobby, turn_timer: '90', port: '41000', address: ' 192.168.1.20 ' })).toEqual({
      Setup: { Company_name: 'My Company', Rivals: 3, Difficulty: 'normal', Length: 24, Seed: 0 },
      Name: 'Host',
      Human_seats: 2,
      Turn_timer_seconds: 90,
      Address: '192.168.1.20',
      Port: 41000,
    });
  });

  test.each([
    [{ human_seats: 1 }, 'Human seats must be a whole number from 2 to 8'],
    [{ human_seats: 6 }, 'Human seats and rivals make at most 8 companies'],
    [{ turn_timer: '0' }, 'The turn timer is a number of seconds from 1 to 3600, or empty for none'],
    [{ port: '70000' }, 'The port is a number up to 65535, or empty'],
    [{ host_name: ' ' }, 'The host needs a name'],
  ])('%o is refused', (change, problem) => {
    expect(host_problems(default_setup(), { ...default_lobby_settings(), ...change })).toEqual([problem]);
  });
});
