// The Finances window's views of the game's books: the month's statement, the budget forecast, the
// balance sheet and the history; each follows the game (and the budget the working decisions).
import { get } from 'svelte/store';
import { main } from '../../lib/bridge.js';
import { company_id } from '../../lib/state.svelte.js';
import { month_text } from '../session/calendar.js';
import { follow_game } from '../session/follow_game.svelte.js';
import { month_decisionsold, session } from '../session/session.svelte.js';
import { balance_sheet_sides } from './balance_sheet.js';
import { invoice_entries, statement_sections } from './statement.js';


/** How long the budget waits for the sliders to be still before it asks for a forecast. */
export const BUDGET_WAIT_MS = 300;

/**
 * The Income & Loss view: the statement and invoice log of the chosen month. chosen.step is the month
 * picked in the selector, null for the last month run.
 */
export function income_statement() {
  const chosen = $state({ step: null });
  const view = follow_game({
    read: () => (chosen.step === null || chosen.step > session.step ? session.step : chosen.step),
    fetch: async (step) => {
      const id = get(company_id);
      const [report, invoice_log] = await Promise.all([
        main.App.Get_financial_report(id, step),
        main.App.Get_accounting_data(id, step, 'Income_statement'),
      ]);
      return {
        step,
        report,
        sections: statement_sections(invoice_log, report, ['Income', 'Operating Expenses', 'Non-Operating Expenses'], `Income & Loss statement ${month_text(step)}`),
        invoices: invoice_entries(invoice_log),
      };
    },
  });
  return { chosen, view };
}

/** The Budget view: the coming month forecast with the working decisions, following them as they change. */
export function budget_forecast() {
  return follow_game({
    needs_month: false,
    wait_ms: BUDGET_WAIT_MS,
    read: () => month_decisionsold(),
    fetch: async (decisionsold) => {
      const forecast = await main.App.Forecast_month(get(company_id), decisionsold);
      return {
        forecast,
        sections: statement_sections(forecast.Invoice_log, forecast.Financial_Report, ['Est. Income', 'Est. Operating Expenses', 'Est. Non-Operating Expenses'], `Budget ${month_text(forecast.Step)}`),
        invoices: invoice_entries(forecast.Invoice_log),
      };
    },
  });
}

/** The Balance Sheet view: the last month's assets, debts and equity. */
export function balance_sheet() {
  return follow_game({
    read: () => session.step,
    fetch: async (step) => {
      const id = get(company_id);
      const [assets, liabilities, history] = await Promise.all([
        main.App.Get_accounting_data(id, step, 'Assets'),
        main.App.Get_accounting_data(id, step, 'Liabilities'),
        main.App.Get_history(id),
      ]);
      return balance_sheet_sides(assets, liabilities, history.Net_income.slice(0, step + 1));
    },
  });
}

/** The Graphs view: every month's series in one call. */
export function company_history() {
  return follow_game({ fetch: () => main.App.Get_history(get(company_id)) });
}
