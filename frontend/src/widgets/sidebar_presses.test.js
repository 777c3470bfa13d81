// Checks the press of a missing button index.
import { expect, test, vi } from 'vitest';
import { press } from './sidebar_presses.js';

test('a press without an index warns and changes nothing', () => {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  const onClick = vi.fn();
  const pressed = [true, false];
  press([{ onClick }, { onClick }], pressed, undefined);
  expect(warn).toHaveBeenCalledWith('index has type undefined');
  expect(pressed).toEqual([true, false]);
  expect(onClick).not.toHaveBeenCalled();
  warn.mockRestore();
});
