// @vitest-environment jsdom
// Checks that the formatted field edits the bare number and keeps the value on text that is no number.
import { afterEach, expect, test } from 'vitest';
import { flushSync, mount, unmount } from 'svelte';
import FormattedInput from './FormattedInput.svelte';

let component;

afterEach(() => {
  unmount(component);
  document.body.innerHTML = '';
});

function draw(value) {
  const props = $state({ value, formatter: (v) => `${v} CHF` });
  component = mount(FormattedInput, { target: document.body, props });
  flushSync();
  return { props, field: document.querySelector('input') };
}

function type_and_leave(field, text) {
  field.dispatchEvent(new FocusEvent('focus'));
  flushSync();
  field.value = text;
  field.dispatchEvent(new Event('input'));
  field.dispatchEvent(new FocusEvent('blur'));
  flushSync();
}

test.each([
  ['12abc', 12],
  ["1'000", 1],
  [' -2.5e1', -25],
  ['abc', 7],
  ['', 7],
])('typing %j gives the value %j', (text, expected) => {
  const { props, field } = draw(7);
  type_and_leave(field, text);
  expect(props.value).toBe(expected);
  expect(field.value).toBe(`${expected} CHF`);
});

test('focus shows the bare number, an outside change shows formatted while not focused', () => {
  const { props, field } = draw(1500);
  expect(field.value).toBe('1500 CHF');
  field.dispatchEvent(new FocusEvent('focus'));
  flushSync();
  expect(field.value).toBe('1500');
  field.dispatchEvent(new FocusEvent('blur'));
  props.value = 42;
  flushSync();
  expect(field.value).toBe('42 CHF');
});
