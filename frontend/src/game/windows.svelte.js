// The window list of the game desktop: ids, stacking levels and minimised flags of the open windows.

/**
 * One entry per existing window frame, in the order the frames were created (the task bar follows it).
 * @type {{ id: number, name: string, z_index: number, hidden: boolean, onClose: () => void }[]}
 * id: unique among the entries, reused after a close; name: title and task-bar label;
 * z_index: stacking level, the entries hold 1..n and the topmost has n; hidden: minimised;
 * onClose: run when the window is closed.
 */
export const windows = $state([]);

/** The error text of a lookup that finds no window with this id. */
export function window_not_found(id) {
  return 'no window with id==' + id + ' found.';
}

/** Index and entry of the window with this id; throws an Error when there is none. */
export function find_window(id) {
  const index = windows.findIndex((entry) => entry.id === id);
  if (index < 0) throw new Error(window_not_found(id));
  return [index, windows[index]];
}

export function window_exists(id) {
  return windows.some((entry) => entry.id === id);
}

/** Appends a window on top of all others under the smallest free id and returns that id. */
export function add_window(name, onClose) {
  let id = 0;
  while (window_exists(id)) id++;
  windows.push({ id, name, z_index: windows.length + 1, hidden: false, onClose });
  return id;
}

/** Raises the window to the top; the windows that were above it move down one level. */
export function focus_window(id) {
  const [, entry] = find_window(id);
  const old = entry.z_index;
  for (const other of windows) {
    if (other !== entry && other.z_index >= old) other.z_index--;
  }
  entry.z_index = windows.length;
  // Entries hold only plain values and the onClose action, so copying each one snapshots the list
  // ($state.snapshot would warn that the actions cannot be cloned).
  console.log(windows.map((window_entry) => ({ ...window_entry })));
}

/** Runs the window's onClose, removes it and closes the gap it leaves in the stacking levels. */
export function close_window(id) {
  const [index, entry] = find_window(id);
  const old = entry.z_index;
  entry.onClose();
  windows.splice(index, 1);
  for (const other of windows) {
    if (other.z_index > old) other.z_index--;
  }
}
