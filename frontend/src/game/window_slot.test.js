// Unit tests of window slots: opening, reopening after a close, and showing a minimised window.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { create_window_slot } from './window_slot.svelte.js';
import { add_window, close_window, find_window, windows } from './windows.svelte.js';

/** What a window frame does when the slot's Loaded turns true. */
function build_frame(slot, name) {
  slot.Id = add_window(name, () => (slot.Loaded = false));
}

beforeEach(() => {
  windows.length = 0;
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('open_window', () => {
  it('warns about the unset id on the first opening and marks the slot loaded', () => {
    const slot = create_window_slot();
    slot.open_window();
    expect(slot.Loaded).toBe(true);
    expect(console.warn.mock.calls).toEqual([['no window with id==undefined found.']]);
  });

  it('shows a minimised window again and brings it to the front, without a warning', () => {
    const finances = create_window_slot();
    const marketing = create_window_slot();
    for (const [slot, name] of [[finances, 'Finances'], [marketing, 'Marketing']]) {
      slot.open_window();
      build_frame(slot, name);
    }
    console.warn.mockClear();
    find_window(finances.Id)[1].hidden = true;

    finances.open_window();
    expect(find_window(finances.Id)[1]).toMatchObject({ hidden: false, z_index: 2 });
    expect(find_window(marketing.Id)[1]).toMatchObject({ z_index: 1 });
    marketing.open_window();
    expect(find_window(marketing.Id)[1]).toMatchObject({ hidden: false, z_index: 2 });
    expect(console.warn).not.toHaveBeenCalled();
  });

  it('after a close, warns with the old id and never shows the window that took that id', () => {
    const finances = create_window_slot();
    const marketing = create_window_slot();
    finances.open_window();
    build_frame(finances, 'Finances');
    close_window(finances.Id);
    expect(finances.Loaded).toBe(false);
    expect(finances.Id).toBe(0);

    marketing.open_window();
    build_frame(marketing, 'Marketing');
    expect(marketing.Id).toBe(0);
    find_window(0)[1].hidden = true;
    console.warn.mockClear();

    finances.open_window();
    expect(finances.Loaded).toBe(true);
    expect(console.warn.mock.calls).toEqual([['no window with id==0 found.']]);
    expect(find_window(0)[1]).toMatchObject({ name: 'Marketing', hidden: true });
  });
});
