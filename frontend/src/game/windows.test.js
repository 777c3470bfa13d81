// Unit tests of the window list: ids, stacking levels, lookups and their failures.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { add_window, close_window, find_window, focus_window, window_exists, windows } from './windows.svelte.js';

/** The list as [id, z_index] pairs, in list order. */
function levels() {
  return windows.map((entry) => [entry.id, entry.z_index]);
}

function open(...names) {
  return names.map((name) => add_window(name, vi.fn()));
}

beforeEach(() => {
  windows.length = 0;
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('add_window and close_window', () => {
  it('gives the smallest free id and puts the new window on top', () => {
    expect(open('Finances', 'Marketing', 'Production')).toEqual([0, 1, 2]);
    expect(levels()).toEqual([[0, 1], [1, 2], [2, 3]]);
    expect(windows.every((entry) => entry.hidden === false)).toBe(true);

    const marketing_closed = windows[1].onClose;
    close_window(1);
    expect(marketing_closed).toHaveBeenCalledOnce();
    expect(levels()).toEqual([[0, 1], [2, 2]]);

    expect(add_window('Marketing', vi.fn())).toBe(1);
    expect(levels()).toEqual([[0, 1], [2, 2], [1, 3]]);
    expect(windows.map((entry) => entry.name)).toEqual(['Finances', 'Production', 'Marketing']);
  });

  it.each([
    ['bottom', 0, [[1, 1], [2, 2]]],
    ['middle', 1, [[0, 1], [2, 2]]],
    ['top', 2, [[0, 1], [1, 2]]],
  ])('closing the %s window keeps the levels 1..n', (_, id, expected) => {
    open('a', 'b', 'c');
    close_window(id);
    expect(levels()).toEqual(expected);
    expect(window_exists(id)).toBe(false);
  });

  it('reuses id 0 after the first window is closed, whatever is open above it', () => {
    open('a', 'b');
    close_window(0);
    expect(add_window('c', vi.fn())).toBe(0);
    expect(levels()).toEqual([[1, 1], [0, 2]]);
  });
});

describe('focus_window', () => {
  it.each([
    ['bottom', 0, [[0, 3], [1, 1], [2, 2]]],
    ['middle', 1, [[0, 1], [1, 3], [2, 2]]],
    ['top', 2, [[0, 1], [1, 2], [2, 3]]],
  ])('raises the %s window of three to the top', (_, id, expected) => {
    open('a', 'b', 'c');
    focus_window(id);
    expect(levels()).toEqual(expected);
  });

  it('writes a snapshot of the whole list to the console', () => {
    open('a', 'b');
    focus_window(0);
    expect(console.log).toHaveBeenCalledOnce();
    const [snapshot] = console.log.mock.calls[0];
    expect(snapshot.map((entry) => [entry.id, entry.name, entry.z_index])).toEqual([
      [0, 'a', 2],
      [1, 'b', 1],
    ]);
    // A snapshot, not the live list: later changes do not show in what was logged.
    focus_window(1);
    expect(snapshot[0].z_index).toBe(2);
  });
});

describe('unknown ids', () => {
  it('find_window names the id in its error and window_exists says false', () => {
    open('a');
    expect(find_window(0)).toEqual([0, windows[0]]);
    expect(() => find_window(7)).toThrow(new Error('no window with id==7 found.'));
    expect(() => find_window(undefined)).toThrow(new Error('no window with id==undefined found.'));
    expect(window_exists(0)).toBe(true);
    expect(window_exists(7)).toBe(false);
  });

  it.each([
    ['focus_window', focus_window],
    ['close_window', close_window],
  ])('%s fails the same way and changes nothing', (_, operation) => {
    open('a', 'b');
    expect(() => operation(5)).toThrow('no window with id==5 found.');
    expect(levels()).toEqual([[0, 1], [1, 2]]);
    expect(windows.every((entry) => entry.onClose.mock.calls.length === 0)).toBe(true);
  });
});
