// The running game as the page sees it: the company's state, the month being decided, the messages,
// and the three things that change the game (a new game, Ready, Undo), each followed by a refresh.
import { get } from 'svelte/store';
import { in_hosted_game, main } from '../../lib/bridge.js';
import { hosted, set_ready } from '../../lobby/hosted.svelte.js';
import { show_failure } from '../../lib/failures.svelte.js';
import { company_id, decisions, load_factors, month, plan } from '../../lib/state.svelte.js';
import { blank_controls, from_decisionsold, to_decisionsold } from '../decisions/month_decisions.js';
import { discard_all_edits } from '../decisions/pending_edits.svelte.js';

/**
 * step: the last month run (-1 before the first); company: the Company_state; messages: every Message
 * so far; read: how many of them the player has seen; version: grows with every change of the game, so
 * open windows reload; busy: a month or an undo is running; undoable: the last month can still be undone
 * (the service keeps one month to go back to, and neither a failed month nor an undo leaves one);
 * save_name: the save the game was last saved as or loaded from (null: none, or an autosave);
 * saved_step: the step of that save, so months played since can be told; autosave_problem: why the
 * last autosave failed ('' once one is written again).
 */
export const session = $state({
  step: -1,
  company: null,
  messages: [],
  read: 0,
  version: 0,
  busy: false,
  undoable: false,
  result: null,
  save_name: null,
  saved_step: -1,
  autosave_problem: '',
});

/** The working decisions the service gave for the coming month; fields no control sets come from here. */
let working_base = {};

/** The month's Decisionsold from the working copy. */
export function month_decisionsold() {
  return to_decisionsold({ decisions, plan }, working_base);
}

/** Puts a Decisionsold and the company's equipment into the working copy. */
function fill_working_copy(decisionsold, company) {
  working_base = decisionsold;
  // Edits not applied belong to the month they were made for.
  discard_all_edits();
  from_decisionsold({ decisions, plan }, decisionsold);
  // The Production window edits the machines and warehouses the company will hold after the month.
  decisions.Production.Machines = structuredClone(company.Machines ?? []);
  decisions.Production.Logistics = structuredClone(company.Warehouses ?? []);
}

/**
 * Reads the company's state, the messages and the working decisions (unless given) again, then shows
 * them all at once, with whether the game has ended (result, a Game_result): the working copy is filled before version grows, so rebuilt views copy the new month.
 */
export async function reload(given_decisions = null) {
  const id = get(company_id);
  const [company, messages, working, result] = await Promise.all([
    main.App.Get_company_state(id),
    main.App.Get_messages(id),
    given_decisions ?? main.App.Get_working_decisions(id),
    main.App.Get_game_result(),
  ]);
  fill_working_copy(working, company);
  session.company = company;
  session.step = company.Step;
  session.messages = messages ?? [];
  session.result = result;
  session.read = Math.min(session.read, session.messages.length);
  month.set(company.Step);
  session.version += 1;
}

/**
 * After a new or loaded game (New_simulation, Start_game, Load_game): the game's factors, state and
 * messages, and a working copy from its decisions. save_name: the save it was loaded from, if any.
 */
export async function open_game(save_name = null) {
  session.read = 0;
  session.undoable = false;
  await Promise.all([load_factors(), reload(), follow_autosave()]);
  session.save_name = save_name;
  session.saved_step = session.step;
}

/**
 * Waits for the autosave of the last month (written after the month answered) and shows its outcome;
 * a failure is also a warning in the messages, read again for it.
 */
async function follow_autosave() {
  // The host's disk is the host's business: a player of a hosted game has no autosaves.
  if (in_hosted_game() && !hosted.seat?.Host) return;
  const problem = (await main.App.Get_autosave_problem()) ?? '';
  if (problem && !session.autosave_problem) session.messages = (await main.App.Get_messages(get(company_id))) ?? [];
  session.autosave_problem = problem;
}

/** Whether months were played since the game was made, loaded or last saved. */
export function has_unsaved_months() {
  return session.step !== session.saved_step;
}

/** Saves the running game as `name`; later a plain "Save" uses that name again. Throws the service's error. */
export async function save_game(name) {
  await (in_hosted_game() ? main.App.Save_hosted_game(name) : main.App.Save_game(name));
  session.save_name = name;
  session.saved_step = session.step;
}

/** Runs a part of the game cycle with the loader up and Ready disabled; a failure shows its text. */
async function while_busy(doing, action) {
  if (session.busy) return false;
  session.busy = true;
  try {
    await action();
    return true;
  } catch (error) {
    show_failure(error, doing);
    return false;
  } finally {
    session.busy = false;
  }
}

/**
 * Ready: checks the working copy, submits it and runs the month. On success every window shows the new
 * month and the working copy starts from the decisions just used; on failure the game is unchanged and
 * the working copy is kept.
 */
export async function run_month() {
  // In a hosted game Ready only submits: the host runs the month once everyone is ready, and the
  // page reloads when it hears so.
  if (in_hosted_game()) {
    await while_busy('Ready could not be sent', async () => {
      const blanks = blank_controls({ decisions, plan });
      if (blanks.length > 0) throw new Error(blanks.join('; '));
      await set_ready(month_decisionsold());
    });
    return;
  }
  const ran = await while_busy('The month could not run', async () => {
    const blanks = blank_controls({ decisions, plan });
    if (blanks.length > 0) throw new Error(blanks.join('; '));
    const id = get(company_id);
    await main.App.Submit_decisions(id, month_decisionsold());
    session.undoable = false;
    await main.App.Trigger_simulation(true);
    session.undoable = true;
    await reload();
  });
  // After the month, not during it: Ready is free again while the autosave is written.
  if (ran) await follow_autosave().catch((error) => show_failure(error, 'The autosave could not be checked'));
}

/** Undo: the windows show the month before, and the working copy holds the undone month's decisions. */
export function undo_month() {
  return while_busy('The last month could not be undone', async () => {
    const id = get(company_id);
    const undone = await main.App.Get_past_decisions(id, session.step);
    await (in_hosted_game() ? main.App.Undo_month() : main.App.Revert_simulation());
    session.undoable = false;
    await reload(undone);
  });
}

/** Marks every message as read. */
export function read_messages() {
  session.read = session.messages.length;
}
