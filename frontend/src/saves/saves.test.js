// Tests of how saves are shown: the save Continue picks, a save's line, and the name first offered.
import { describe, expect, test } from 'vitest';
import { continue_notice, default_save_name, format_saved_at, most_recent_save, save_row } from './saves.js';

const good = (name, extra = {}) => ({ Name: name, Company_name: 'Ada AG', Month: 1, Balance: 1234567.8, Saved_at: '2026-12-14T10:59:44Z', Autosave: false, Problem: '', ...extra });

describe('most_recent_save', () => {
  test('is the first save that can be loaded, or none', () => {
    expect(most_recent_save([])).toBeNull();
    expect(most_recent_save([good('broken', { Problem: 'this save is damaged' })])).toBeNull();
    expect(most_recent_save([good('newest'), good('older')]).Name).toBe('newest');
    // The service lists unreadable saves last, but a Problem anywhere is passed over.
    expect(most_recent_save([good('odd', { Problem: 'x' }), good('fine')]).Name).toBe('fine');
  });
});

describe('continue_notice', () => {
  const at = (time, extra = {}) => ({ Saved_at: `2026-12-14T${time}Z`, ...extra });
  test.each([
    ['nothing newer cannot be loaded', [good('b', at('10:00:00', { Problem: 'this save is damaged' }))], good('a', at('11:00:00')), ''],
    ['no save cannot be loaded', [good('a', at('11:00:00')), good('b', at('10:00:00'))], good('a', at('11:00:00')), ''],
    [
      'a newer damaged save',
      [good('a', at('10:00:00', { Autosave: true })), good('new', at('11:00:00', { Problem: 'this save is damaged' }))],
      good('a', at('10:00:00', { Autosave: true })),
      'The newest save "new" cannot be loaded (this save is damaged); Continue loaded the autosave of 14/12/2026 10:00 instead.',
    ],
    [
      'the newest of several',
      [good('x', at('11:00:00', { Problem: 'p1' })), good('y', at('12:00:00', { Problem: 'p2' }))],
      good('kept', at('09:30:00')),
      'The newest save "y" cannot be loaded (p2); Continue loaded "kept" of 14/12/2026 09:30 instead.',
    ],
  ])('%s', (_, saves, loaded, notice) => {
    expect(continue_notice(saves, loaded, 'UTC')).toBe(notice);
  });
});

describe('save_row', () => {
  test('shows company, the month being decided, balance and the local time saved', () => {
    expect(save_row(good('two months'), 'Europe/Zurich')).toEqual({
      name: 'two months',
      title: 'two months',
      company: 'Ada AG',
      month: 'Month 3',
      balance: '1’234’568 CHF',
      saved: '14/12/2026 11:59',
      problem: '',
    });
    expect(save_row(good('autosave-1f-2', { Autosave: true }), 'UTC').title).toBe('Autosave');
  });

  test('a save that cannot be loaded shows only its name and problem', () => {
    expect(save_row(good('broken', { Problem: 'this save is damaged' }))).toEqual({ name: 'broken', title: 'broken', problem: 'this save is damaged' });
  });

  test('a time the page cannot read is shown as it came', () => {
    expect(format_saved_at('yesterday', 'UTC')).toBe('yesterday');
    expect(format_saved_at('2026-01-02T23:30:00Z', 'UTC')).toBe('02/01/2026 23:30');
  });
});

describe('default_save_name', () => {
  test.each([
    ['Ada AG', 1, 'Ada AG - Month 3'],
    ['Müller & Söhne', -1, 'Mller Shne - Month 1'],
    ['  .dots. ', 0, 'dots - Month 2'],
    ['&&&', 4, 'Game - Month 6'],
    ['x'.repeat(80), 10, `${'x'.repeat(53)} - Month 12`],
  ])('%s in month %i', (company, step, name) => {
    const made = default_save_name(company, step);
    expect(made).toBe(name);
    expect(made.length).toBeLessThanOrEqual(64);
    expect(made).toMatch(/^[A-Za-z0-9_\-()][A-Za-z0-9 _\-.()]*[A-Za-z0-9_\-()]$/);
  });
});
