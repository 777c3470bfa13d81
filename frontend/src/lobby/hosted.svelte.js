// A hosted game as this page plays it: its seat, the lobby as the host shows it, and the events the
// page follows from its last resume point, so it learns at once that a month ran and misses nothing.
import { in_hosted_game, join_call, main, use_seat } from '../lib/bridge.js';
import { show_failure } from '../lib/failures.svelte.js';
import { company_id } from '../lib/state.svelte.js';
import { is_hosts_page, join_code_in_address } from './join_link.js';

/** Where a player's seat token is kept: localStorage belongs to the host's address and port. */
export const SEAT_KEY = 'kavro.seat';
/** The host's own seat, apart from a player's seat in the same browser. */
export const HOST_SEAT_KEY = 'kavro.host_seat';
/**
 * How long the host may hold the page's request for events before answering that none came: the
 * request is answered the moment an event comes, so a month is shown as soon as it has run.
 */
export const WAIT_MS = 15000;
/** How long the page waits before asking again when the host was out of reach or too busy to hold the request. */
export const RETRY_MS = 1000;

/**
 * seat: this page's Seat_view; lobby: the last Lobby_state; notice: the last thing the host told this seat; waiting: Ready was pressed and the
 * month has not run yet; connected: the last poll reached the host.
 */
export const hosted = $state({ seat: null, lobby: null, notice: '', waiting: false, connected: true });

let next_event = 0;
let timer = null;
/** Counts the page's ways of following the events, so an answer to an earlier one is left unread. */
let following = 0;
/** When the turn timer runs the month, by this page's clock; the host tells it with every lobby read. */
let timer_ends_at = null;
let countdown = null;
let storage_key = SEAT_KEY;
/** Called with an event's Kind when the game changed: 'started', 'month', 'undo', 'loaded' or 'missed'. */
let game_changed = () => {};
/** Called once this seat is gone (removed, or the host stopped). */
let seat_lost = () => {};

/** What the page does when the game changes or its seat is lost. */
export function follow_hosted_game({ on_game_change, on_seat_lost }) {
  game_changed = on_game_change;
  seat_lost = on_seat_lost;
}

async function take_seat(token, key) {
  use_seat(token);
  storage_key = key;
  globalThis.localStorage?.setItem(key, token);
  await refresh_lobby();
  company_id.set(Math.max(0, hosted.seat.Company));
  next_event = (await main.App.Get_events(Number.MAX_SAFE_INTEGER)).Next;
  start_polling();
}

/** Reads the lobby again; the seats, who is ready and connected. */
export async function refresh_lobby() {
  hosted.lobby = await main.App.Get_lobby();
  hosted.seat = hosted.lobby.You;
  const left = hosted.lobby.Seconds_left ?? -1;
  timer_ends_at = left >= 0 ? Date.now() + left * 1000 : null;
}

/** The turn timer counts down on the page between the host's answers, which come only when something happens. */
function count_down() {
  if (timer_ends_at === null || !hosted.lobby) return;
  hosted.lobby.Seconds_left = Math.max(0, Math.ceil((timer_ends_at - Date.now()) / 1000));
}

/** Opens the lobby of a new hosted game (a Host_setup record) and takes the host's seat. */
export async function host_game(host_setup) {
  const hosting = await main.App.Host_game(host_setup);
  await take_seat(hosting.Host.Seat_token, HOST_SEAT_KEY);
}

/** Joins the game hosted at this page's address with the join code, as a player or (no company) a spectator. */
export async function join_game(code, name, company_name) {
  const ticket = company_name
    ? await join_call('Join_game', [code, name, company_name])
    : await join_call('Watch_game', [code, name]);
  await take_seat(ticket.Seat_token, SEAT_KEY);
}

/**
 * Comes back to the seat kept under key after a closed page or a lost connection; false when there is
 * none or the host no longer knows it (its token is then forgotten).
 */
export async function rejoin(key) {
  const token = globalThis.localStorage?.getItem(key);
  if (!token) return false;
  try {
    await take_seat(token, key);
    return true;
  } catch {
    use_seat(null);
    globalThis.localStorage?.removeItem(key);
    return false;
  }
}

function start_polling() {
  stop_polling();
  const mine = ++following;
  timer = setTimeout(() => poll(mine), 0);
  countdown = setInterval(count_down, 1000);
}

function stop_polling() {
  following += 1;
  if (timer !== null) clearTimeout(timer);
  if (countdown !== null) clearInterval(countdown);
  timer = countdown = null;
  timer_ends_at = null;
}

/** One wait for the events after the resume point: the host answers when one comes, or after WAIT_MS with none. */
async function poll(mine) {
  timer = null;
  let changed = null;
  let retry_after = 0;
  try {
    const read = await main.App.Wait_for_events(next_event, WAIT_MS);
    if (mine !== following) return;
    hosted.connected = true;
    next_event = read.Next;
    if (read.Missed) changed = 'missed';
    for (const event of read.Events ?? []) {
      if (event.Kind === 'removed' && event.Seat === hosted.seat?.Seat) return lose_seat(event.Text);
      if (event.Kind === 'stopped') return lose_seat(event.Text);
      if (['not_ready', 'undo', 'loaded', 'port'].includes(event.Kind)) hosted.notice = event.Text;
      if (['started', 'month', 'undo', 'loaded', 'month_failed'].includes(event.Kind)) changed = event.Kind;
    }
    await refresh_lobby();
  } catch (error) {
    if (mine !== following) return;
    // The host is out of reach, or holds as many waiting requests as it takes: the page asks
    // again from the same resume point a moment later.
    hosted.connected = false;
    retry_after = RETRY_MS;
    if (/removed from the game|not valid in this game/.test(error.message)) return lose_seat(error.message);
  }
  if (changed) {
    hosted.waiting = false;
    await game_changed(changed).catch((error) => show_failure(error, 'The new month could not be shown'));
  }
  if (in_hosted_game() && mine === following) timer = setTimeout(() => poll(mine), retry_after);
}

function lose_seat(text) {
  leave_hosted_game();
  seat_lost(text);
}

/** Ready in a hosted game: submits the decisions and waits for the others (or the turn timer). */
export async function set_ready(decisionsold) {
  await main.App.Set_ready(decisionsold);
  hosted.waiting = true;
}

/** Takes Ready back while the others still decide. */
export async function set_unready() {
  await main.App.Set_unready();
  hosted.waiting = false;
}

/** Leaves the hosted game on this page: the seat is kept for coming back; the host stops hosting. */
export function leave_hosted_game() {
  stop_polling();
  if (in_hosted_game() && hosted.seat?.Host) main.App.Stop_hosting().catch(() => {});
  if (hosted.seat?.Host) globalThis.localStorage?.removeItem(HOST_SEAT_KEY);
  use_seat(null);
  Object.assign(hosted, { seat: null, lobby: null, notice: '', waiting: false, connected: true });
  storage_key = SEAT_KEY;
}

/** The key the current seat is kept under. */
export function seat_storage_key() {
  return storage_key;
}

/**
 * Where the page starts: back in the seat this browser holds on this host ('lobby', or 'game' once
 * started), 'join' when it was opened from a host's link without a seat, else null (the page's own game).
 */
export async function hosted_start() {
  const key = is_hosts_page() ? HOST_SEAT_KEY : SEAT_KEY;
  if (await rejoin(key)) return hosted.lobby.Started ? 'game' : 'lobby';
  if (!is_hosts_page() && join_code_in_address()) return 'join';
  return null;
}
