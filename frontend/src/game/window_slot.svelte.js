// A window slot of the game desktop: whether its window frame exists, and the action that opens it.
import { find_window, focus_window, window_not_found } from './windows.svelte.js';

/**
 * A new slot without a frame. Id: the id of its window, written by the frame and kept after a close;
 * Loaded: its frame exists while true; open_window: shows the window, building the frame if needed.
 */
export function create_window_slot() {
  const slot = $state({ Id: undefined, Loaded: false, open_window: () => open_window(slot) });
  return slot;
}

/** Builds the slot's frame (on top), or shows it again and brings it to the front. */
function open_window(slot) {
  const had_frame = slot.Loaded;
  slot.Loaded = true;
  // Without a frame the slot's id is unset or left over from a closed frame (and may belong to
  // another window by now), so it must not be looked up: the new frame is drawn instead.
  if (!had_frame) {
    console.warn(window_not_found(slot.Id));
    return;
  }
  try {
    find_window(slot.Id)[1].hidden = false;
    focus_window(slot.Id);
  } catch (error) {
    console.warn(error.message);
  }
}
