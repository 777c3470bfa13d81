// A window's view of the game: loaded when the window is built and again whenever what it reads changes.
import { untrack } from 'svelte';
import { show_failure } from '../../lib/failures.svelte.js';
import { session } from './session.svelte.js';

/**
 * Follows the game, to be called while a component is built. read() runs tracked and returns what fetch
 * needs (it reruns when anything it read changes, and always when the game changes); fetch(args) is the
 * promise of the view's data. wait_ms delays fetching until read's inputs have been still that long.
 * Returns { status, value }: 'no_month' while no month has run and needs_month is set, 'loading' until
 * the first answer, 'ready' with value, or 'failed' (the failure is shown the common way). Only the
 * answer to the latest read is kept.
 */
export function follow_game({ read = () => null, fetch, needs_month = true, wait_ms = 0 }) {
  const view = $state({ status: 'loading', value: null });
  let latest = 0;
  $effect(() => {
    session.version;
    if (needs_month && session.step < 0) {
      view.status = 'no_month';
      return;
    }
    const args = read();
    const ticket = ++latest;
    const start = () =>
      untrack(() => fetch(args)).then(
        (value) => {
          if (ticket !== latest) return;
          view.value = value;
          view.status = 'ready';
        },
        (error) => {
          if (ticket !== latest) return;
          view.status = 'failed';
          show_failure(error, 'The figures could not be read');
        },
      );
    if (wait_ms <= 0) {
      start();
      return;
    }
    const timer = setTimeout(start, wait_ms);
    return () => clearTimeout(timer);
  });
  return view;
}
