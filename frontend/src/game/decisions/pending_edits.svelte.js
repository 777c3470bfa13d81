// Edits a view holds before "Apply": kept here rather than in the view, so that they survive a
// change of tab or a closed window, and so that Ready can ask about them before the month runs.
import { same_json } from '../../lib/format.js';

/** Unapplied edits by view: key -> the edited value. */
const drafts = $state({});
/** key -> writes a value into the working copy. */
const writers = {};

/**
 * The edit of one view. read(): the applied value in the working copy; write(value): applies one.
 * Returns { value, changed, apply(), cancel() }: value is the edit (the applied value while there is
 * none, a copy for records); setting it to the applied value drops the edit.
 */
export function pending_edit(key, read, write) {
  writers[key] = write;
  return {
    get value() {
      return structuredClone($state.snapshot(key in drafts ? drafts[key] : read()));
    },
    set value(value) {
      if (same_json(value, read())) delete drafts[key];
      else drafts[key] = structuredClone($state.snapshot(value));
    },
    get changed() {
      return key in drafts;
    },
    apply() {
      if (key in drafts) write(structuredClone($state.snapshot(drafts[key])));
      delete drafts[key];
    },
    cancel() {
      delete drafts[key];
    },
  };
}

/** Whether any view holds an edit that was not applied. */
export function has_unapplied_edits() {
  return Object.keys(drafts).length > 0;
}

/** Applies every unapplied edit. */
export function apply_all_edits() {
  for (const key of Object.keys(drafts)) {
    writers[key](structuredClone($state.snapshot(drafts[key])));
    delete drafts[key];
  }
}

/** Forgets every unapplied edit. */
export function discard_all_edits() {
  for (const key of Object.keys(drafts)) delete drafts[key];
}
