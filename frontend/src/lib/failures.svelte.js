// The one place where a failed service call becomes what the player sees: a popup with the service's text.

/** The failures waiting to be dismissed, oldest first; the root shows the first one. */
export const failures = $state([]);

/** Shows a failure: the service's error text (or any error's message), with what the page was doing. */
export function show_failure(error, doing = '') {
  const text = error instanceof Error ? error.message : String(error);
  failures.push({ doing, text });
}

/** Dismisses the failure shown. */
export function dismiss_failure() {
  failures.shift();
}
