// @vitest-environment jsdom
import { describe, expect, test } from 'vitest';
import { shortcut_of } from './shortcuts.js';

const key = (key, extra = {}) => ({ key, code: '', ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, target: null, ...extra });

describe('keyboard shortcuts', () => {
  test.each([
    [key('Enter', { ctrlKey: true }), { kind: 'ready' }],
    [key('Enter', { metaKey: true }), { kind: 'ready' }],
    [key('Enter'), null],
    [key('z', { ctrlKey: true }), { kind: 'undo' }],
    [key('Z', { ctrlKey: true, shiftKey: true }), null],
    [key('1', { altKey: true, code: 'Digit1' }), { kind: 'window', key: 'employees' }],
    // On some keyboards Alt changes the character; the key's place still tells the window.
    [key('¡', { altKey: true, code: 'Digit7' }), { kind: 'window', key: 'market' }],
    [key('8', { altKey: true, code: 'Digit8' }), null],
    [key('?'), { kind: 'help' }],
    [key('Escape'), { kind: 'escape' }],
  ])('%j means %j', (event, expected) => {
    expect(shortcut_of(event)).toEqual(expected);
  });

  test('typing in a field keeps its own Ctrl+Z and "?"; Ready and the windows still work there', () => {
    const field = document.createElement('input');
    expect(shortcut_of(key('z', { ctrlKey: true, target: field }))).toBeNull();
    expect(shortcut_of(key('?', { target: field }))).toBeNull();
    expect(shortcut_of(key('Enter', { ctrlKey: true, target: field }))).toEqual({ kind: 'ready' });
    expect(shortcut_of(key('3', { altKey: true, code: 'Digit3', target: field }))).toEqual({ kind: 'window', key: 'marketing' });
  });
});
