// The one place where a failure becomes what the player sees: every caught error of the page is handed
// to show_failure, and the root's failure popup shows the oldest one waiting.

/** The failures waiting to be dismissed, oldest first: { doing, text, lasting }. */
export const failures = $state([]);

/**
 * Shows a failure: the service's error text (or any error's message), under what the page was doing.
 * lasting: nothing can go on after it (the page could not start), so OK leaves it shown.
 */
export function show_failure(error, doing = '', { lasting = false } = {}) {
  const text = error instanceof Error ? error.message : String(error);
  failures.push({ doing, text, lasting });
}

/** Dismisses the failure shown, unless it is a lasting one. */
export function dismiss_failure() {
  if (failures.length > 0 && !failures[0].lasting) failures.shift();
}
