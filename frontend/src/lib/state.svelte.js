// Page-wide state: the settings, the stores and the deeply observable working copies of service records.
import { writable } from 'svelte/store';
import { main } from './bridge.js';

/** Page settings; hide_tabs drives the collapsing of horizontal tab rows ("after_hover", "always", anything else = never). */
export const ui_settings = $state({ hide_tabs: 'after_hover' });

/** The last month run of the game (-1 before the first); 1 before any game exists. */
export const month = writable(1);
/** The player's company. */
export const company_id = writable(0);

/**
 * Working copy of the month's Decisions record, as the service sent it (field names as in its JSON,
 * lists the service sent as null stay null until a screen replaces them). Screens read and write
 * its fields directly, at any depth (decisions.Marketing.Price = 5, decisions.Production.Machines = []);
 * every change redraws what shows the field. Filled before the page root is drawn; never sent back.
 */
export const decisions = $state({});

/** Copy of the External_factors record, filled before the page root is drawn and again once a game exists. */
export const factors = $state({});

/**
 * The working copy's controls that the Decisions record has no place for, named after the Decisionsold
 * fields they set: the Employees window's staff decisions, the Debt view's loan, and the machines and
 * warehouses the Production window buys and sells. Filled with the decisions of every new month.
 */
export const plan = $state({});

/** Fetches the two working copies in order (decisions first) and writes their console snapshots, factors first. */
export async function load_working_copies() {
  Object.assign(decisions, await main.App.Get_Decisions(0, 0));
  await load_factors();
  console.log($state.snapshot(factors));
  console.log($state.snapshot(decisions));
}

/** Fetches the game's current factors into the working copy (the machine on offer exists only once a game does). */
export async function load_factors() {
  Object.assign(factors, await main.App.Get_External_Factors(0, 0));
}
