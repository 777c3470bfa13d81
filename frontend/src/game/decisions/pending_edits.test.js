import { describe, expect, test } from 'vitest';
import { apply_all_edits, discard_all_edits, has_unapplied_edits, pending_edit } from './pending_edits.svelte.js';

describe('pending edits', () => {
  test('an edit lives apart from the working copy until it is applied, and another view sees it', () => {
    const record = { Price: 100, Style: { Quality: 1 } };
    const price = pending_edit('price', () => record.Price, (value) => (record.Price = value));
    price.value = 95;
    expect(record.Price).toBe(100);
    expect(has_unapplied_edits()).toBe(true);
    // The view built again after a change of tab starts from the edit.
    expect(pending_edit('price', () => record.Price, (value) => (record.Price = value)).value).toBe(95);
    price.apply();
    expect(record.Price).toBe(95);
    expect(has_unapplied_edits()).toBe(false);
  });

  test('setting the applied value back drops the edit; a record edit is a copy', () => {
    const record = { Style: { Quality: 1 } };
    const style = pending_edit('style', () => record.Style, (value) => (record.Style = value));
    const copy = style.value;
    copy.Quality = 2;
    expect(record.Style.Quality).toBe(1);
    style.value = copy;
    expect(style.changed).toBe(true);
    style.value = { Quality: 1 };
    expect(style.changed).toBe(false);
  });

  test('Ready applies or discards every view at once', () => {
    const record = { a: 1, b: 2 };
    const a = pending_edit('a', () => record.a, (value) => (record.a = value));
    const b = pending_edit('b', () => record.b, (value) => (record.b = value));
    a.value = 10;
    b.value = 20;
    apply_all_edits();
    expect(record).toEqual({ a: 10, b: 20 });
    a.value = 11;
    discard_all_edits();
    expect(record.a).toBe(10);
    expect(a.value).toBe(10);
    expect(has_unapplied_edits()).toBe(false);
  });
});
