// @vitest-environment jsdom
// Checks the Sidebar's pressed and highlighted rules, its warnings and the tab row's collapsing.
import { afterEach, describe, expect, test, vi } from 'vitest';
import { flushSync, mount, unmount } from 'svelte';
import Sidebar from './Sidebar.svelte';
import { ui_settings } from '../lib/state.svelte.js';

let component;
let warn;

function draw(props) {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  component = mount(Sidebar, { target: document.body, props });
  flushSync();
  return [...document.querySelectorAll('button.sidebar_button')];
}

function click(button) {
  button.click();
  flushSync();
}

const highlighted = (buttons) => buttons.map((button) => button.classList.contains('selected'));

afterEach(() => {
  unmount(component);
  document.body.innerHTML = '';
  vi.restoreAllMocks();
  ui_settings.hide_tabs = 'after_hover';
});

describe('selected_by_default', () => {
  test.each([
    ['one default of five', [true, false, false, false, false], 0],
    ['two defaults', [false, true, false, true, false], 1],
    ['three defaults', [true, true, true, false, false], 2],
  ])('%s writes %#', (_, defaults, warnings) => {
    const buttons = draw({
      keep_pressed: true,
      buttons: defaults.map((selected, i) => ({ Text: `b${i}`, Style: '', Show: 1, selected_by_default: selected })),
    });
    const multiple = warn.mock.calls.filter(([text]) => text === 'multiple buttons selected by default');
    expect(multiple).toHaveLength(warnings);
    expect(highlighted(buttons)).toEqual(defaults);
  });
});

test('pressing moves the highlight, dont_keep_pressed leaves it and is never highlighted', () => {
  const clicks = [];
  const buttons = draw({
    keep_pressed: true,
    buttons: [
      { Text: 'A', Style: '', Show: 1, onClick: () => clicks.push('A') },
      { Text: 'B', Style: '', Show: 1, onClick: () => clicks.push('B') },
      { Text: 'Extra', Style: '', Show: 1, dont_keep_pressed: true, onClick: () => clicks.push('Extra') },
    ],
  });
  expect(highlighted(buttons)).toEqual([false, false, false]);
  click(buttons[1]);
  expect(highlighted(buttons)).toEqual([false, true, false]);
  click(buttons[2]);
  expect(highlighted(buttons)).toEqual([false, true, false]);
  click(buttons[0]);
  expect(highlighted(buttons)).toEqual([true, false, false]);
  expect(clicks).toEqual(['B', 'Extra', 'A']);
});

test('without keep_pressed nothing is highlighted', () => {
  const buttons = draw({
    buttons: [
      { Text: 'A', Style: '', Show: 1, selected_by_default: true },
      { Text: 'B', Style: '', Show: 1 },
    ],
  });
  click(buttons[1]);
  expect(highlighted(buttons)).toEqual([false, false]);
});

test('a button with Show other than 1 is drawn at 60% opacity and still works', () => {
  const onClick = vi.fn();
  const [dimmed, normal] = draw({
    buttons: [
      { Text: 'Dim', Style: 'margin-top: auto', Show: 0, onClick },
      { Text: 'Normal', Style: 'color: red', Show: 1 },
    ],
  });
  expect(dimmed.getAttribute('style')).toMatch(/^opacity: 60%; margin-top: auto;?$/);
  expect(normal.getAttribute('style')).toMatch(/^color: red;?$/);
  click(dimmed);
  expect(onClick).toHaveBeenCalledOnce();
});

test('expand lets the bar grow from 200 pixels, otherwise it keeps its content size', () => {
  draw({ buttons: [], expand: true });
  expect(document.querySelector('.sidebar').style.flex).toBe('1 1 200px');
  unmount(component);
  draw({ buttons: [] });
  expect(document.querySelector('.sidebar').style.flex).toBe('0 0 auto');
});

describe('horizontal strip', () => {
  test.each([
    ['after_hover', true, false],
    ['always', false, false],
    ['never', true, true],
  ])('with hide_tabs %s: initial %s, after the pointer left %s', (hide_tabs, at_start, after_leave) => {
    ui_settings.hide_tabs = hide_tabs;
    draw({ horisontal: true, buttons: [{ Text: 'Tab', Style: '', Show: 1 }] });
    const strip = document.querySelector('.sidebar_horisontal_container');
    expect(strip.classList.contains('initial')).toBe(at_start);
    strip.dispatchEvent(new MouseEvent('mouseleave'));
    flushSync();
    expect(strip.classList.contains('initial')).toBe(after_leave);
  });
});
