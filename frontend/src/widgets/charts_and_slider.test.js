// @vitest-environment jsdom
// Checks the slider's tick marks and labels and the bar chart's scale.
import { afterEach, expect, test } from 'vitest';
import { flushSync, mount, unmount } from 'svelte';
import Slider from './Slider.svelte';
import BarChart from './BarChart.svelte';
import { format_money } from '../lib/format.js';

let component;

afterEach(() => {
  unmount(component);
  document.body.innerHTML = '';
});

function draw(Component, props) {
  component = mount(Component, { target: document.body, props });
  flushSync();
}

const text_of = (selector) => document.querySelector(selector)?.textContent;

test('a 0 to 120000 slider with snap 10000 has 13 ticks and every label goes through the format', () => {
  draw(Slider, {
    min: 0,
    max: 120000,
    Value: 30000,
    options: { snap: 10000, format: (v) => format_money(v), show_min_value: true, show_max_value: true, show_current_value: true },
  });
  expect(document.querySelectorAll('.slider_tick')).toHaveLength(13);
  expect(text_of('.slider_min_label')).toBe('0 CHF');
  expect(text_of('.slider_max_label')).toBe('120\u2019000 CHF');
  expect(text_of('.slider_value_label')).toBe('30\u2019000 CHF');
  expect(document.querySelector('input').style.getPropertyValue('--ratio')).toBe('0.25');
});

test('the slider shows only the labels asked for, and formats an empty value as 0', () => {
  draw(Slider, { min: 0, max: 10, Value: undefined, options: { show_current_value: true } });
  expect(document.querySelectorAll('.slider_label')).toHaveLength(1);
  expect(text_of('.slider_value_label')).toBe('0');
  expect(document.querySelectorAll('.slider_tick')).toHaveLength(0);
});

const bar_backgrounds = () => [...document.querySelectorAll('.bar')].map((bar) => bar.style.background);

test('bars fill their share of the maximum line, or of the longest bar without one', () => {
  const Data = [
    [
      { Name: 'a', Value: 10, Color: 'red' },
      { Name: 'b', Value: 40, Color: 'blue' },
    ],
    [{ Name: 'c', Value: 25, Color: 'red' }],
  ];
  draw(BarChart, { Data, opts: { MaxLine: { Show: true, Value: 100, Label: 'Max' } } });
  expect(bar_backgrounds()[0]).toContain('blue 10%, blue 50%, rgba(0, 0, 0, 0) 50%');
  expect(bar_backgrounds()[1]).toContain('red 0%, red 25%, rgba(0, 0, 0, 0) 25%');
  expect(text_of('.max_label')).toBe('Max');
  unmount(component);

  draw(BarChart, { Data, opts: {} });
  expect(bar_backgrounds()[0]).toContain('blue 20%, blue 100%');
  expect(bar_backgrounds()[1]).toContain('red 0%, red 50%, rgba(0, 0, 0, 0) 50%');
  expect(document.querySelector('.max_line')).toBeNull();
});
