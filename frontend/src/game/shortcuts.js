// The desktop's keyboard shortcuts: which key does what, for the handler and for the "?" overlay.

/** The windows Alt+1 … Alt+7 open, in the drawer's order. */
export const WINDOW_KEYS = ['employees', 'production', 'marketing', 'finances', 'research', 'companies', 'market'];

/** What the overlay lists: [keys, what they do]. */
export const SHORTCUTS = [
  ['Ctrl+Enter', 'Ready: run the month'],
  ['Alt+1 … Alt+7', 'Open a window or bring it to the front: Employees, Production, Marketing, Finances, Research, Companies, Market'],
  ['Ctrl+Z', 'Undo the last month (asks first)'],
  ['Enter', 'In a number field: apply it'],
  ['Escape', 'Close the dialog or panel on top'],
  ['?', 'Show or hide this list'],
];

function in_text_field(target) {
  return target instanceof Element && target.matches('input, textarea, select, [contenteditable]');
}

/**
 * The shortcut a key press means: { kind: 'ready' | 'undo' | 'help' | 'escape' } or { kind: 'window', key },
 * or null. Ctrl+Z and "?" are left to a text field being typed into.
 */
export function shortcut_of(event) {
  const control = event.ctrlKey || event.metaKey;
  if (control && event.key === 'Enter') return { kind: 'ready' };
  if (event.key === 'Escape') return { kind: 'escape' };
  if (event.altKey && !control) {
    const digit = /^Digit([1-7])$/.exec(event.code ?? '');
    if (digit) return { kind: 'window', key: WINDOW_KEYS[Number(digit[1]) - 1] };
  }
  if (in_text_field(event.target)) return null;
  if (control && !event.shiftKey && event.key.toLowerCase() === 'z') return { kind: 'undo' };
  if (event.key === '?' && !control && !event.altKey) return { kind: 'help' };
  return null;
}
