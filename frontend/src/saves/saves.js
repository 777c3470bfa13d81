// Saves as the page shows them: which one "Continue" loads, a save's line in the list, and the name a
// game is first saved under.
import { format_money } from '../lib/format.js';
import { decided_month_label } from '../game/session/calendar.js';

/** The longest save name the service takes. */
const LONGEST_NAME = 64;

/** The save "Continue" loads: the newest one that can be loaded (List_saves lists the newest first), or null. */
export function most_recent_save(saves) {
  return saves.find((save) => !save.Problem) ?? null;
}

/**
 * What Continue tells when it passes over newer saves that cannot be loaded: the newest of them with its
 * problem, and the save loaded instead; '' when the save loaded is the newest one.
 */
export function continue_notice(saves, loaded, time_zone = undefined) {
  const newer = saves.filter((save) => save.Problem && save.Saved_at > loaded.Saved_at);
  if (newer.length === 0) return '';
  const newest = newer.reduce((a, b) => (b.Saved_at > a.Saved_at ? b : a));
  const title = loaded.Autosave ? 'the autosave' : `"${loaded.Name}"`;
  return `The newest save "${newest.Name}" cannot be loaded (${newest.Problem}); Continue loaded ${title} of ${format_saved_at(loaded.Saved_at, time_zone)} instead.`;
}

/** "2026-12-14T10:59:44Z" as "14/12/2026 11:59" in `time_zone` (the player's own unless given). */
export function format_saved_at(text, time_zone = undefined) {
  const date = new Date(text);
  if (Number.isNaN(date.getTime())) return text;
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat('en-GB', {
      timeZone: time_zone,
      year: 'numeric',
      month: '2-digit',
      day: '2-digit',
      hour: '2-digit',
      minute: '2-digit',
      hourCycle: 'h23',
    })
      .formatToParts(date)
      .map((part) => [part.type, part.value]),
  );
  return `${parts.day}/${parts.month}/${parts.year} ${parts.hour}:${parts.minute}`;
}

/**
 * What the list of saves shows of a Save_summary: its title (an autosave is called so), company, the
 * month being decided, balance and when it was saved; or, for a save that cannot be loaded, its problem.
 */
export function save_row(save, time_zone = undefined) {
  if (save.Problem) return { name: save.Name, title: save.Name, problem: save.Problem };
  return {
    name: save.Name,
    title: save.Autosave ? 'Autosave' : save.Name,
    company: save.Company_name,
    month: decided_month_label(save.Month),
    balance: format_money(save.Balance, 0),
    saved: format_saved_at(save.Saved_at, time_zone),
    problem: '',
  };
}

/**
 * The name a game not saved before is offered under: the company's name without what a save name
 * cannot hold (only letters, digits, spaces and - _ . ( ) are allowed, no dot or space at either end),
 * followed by the month being decided.
 */
export function default_save_name(company_name, step) {
  const month = ` - ${decided_month_label(step)}`;
  const trim = (text) => text.replace(/^[ .]+|[ .]+$/g, '');
  const company = trim((company_name ?? '').replace(/[^A-Za-z0-9 _\-.()]/g, '').replace(/ {2,}/g, ' '));
  return trim((company || 'Game').slice(0, LONGEST_NAME - month.length)) + month;
}
