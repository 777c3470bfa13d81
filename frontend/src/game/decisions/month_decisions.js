// The month's decisions from the page: one table from the working copy's fields to the Decisionsold
// fields the month reads, with units, ranges and defaults, and the two conversions built on it.

/** CHF of development investment per step of a Marketing product slider (a slider at 5 invests 500’000 CHF). */
export const INVESTMENT_PER_LEVEL = 100000;
/** Percent of ecological energy per step of the "Ethical Energy Sourcing" slider (5 is all of it). */
export const ECO_ENERGY_PERCENT_PER_LEVEL = 20;

/**
 * One row per control of the working copy. page: where the control keeps its value ("decisions." for
 * the Decisions record the Marketing and Production windows edit, "plan." for the controls of the
 * Employees, Research and Debt windows and the machine and warehouse counts); field: the Decisionsold
 * field it sets;
 * scale: field value per unit of the page value; unit, min, max: what the control offers; whole: the
 * field is a whole number. A field no row sets carries over from the working decisions the service gave.
 */
export const MONTH_DECISIONS = [
  { page: 'decisions.Predictions.Sales_prediction', field: 'Sales_projection', unit: 'units', min: 0, max: 10000000, whole: true },
  { page: 'decisions.Marketing.Price', field: 'Selling_price', unit: 'CHF', min: 0, max: 100000 },
  { page: 'decisions.Marketing.Promotion.Quantity', field: 'Marketing', unit: 'CHF', min: 0, max: 100000000 },
  { page: 'decisions.Marketing.Product.Materials.Quality', field: 'Material_quality', unit: 'level', min: 0, max: 5 },
  { page: 'decisions.Marketing.Product.Materials.Ecology', field: 'Ecological_production_investment', unit: 'level', min: 0, max: 5, scale: INVESTMENT_PER_LEVEL },
  { page: 'decisions.Marketing.Product.Manufacturing.Quality', field: 'Quality_development_investment', unit: 'level', min: 0, max: 5, scale: INVESTMENT_PER_LEVEL },
  { page: 'decisions.Marketing.Product.Manufacturing.Durability', field: 'Durability_development_investment', unit: 'level', min: 0, max: 5, scale: INVESTMENT_PER_LEVEL },
  { page: 'decisions.Marketing.Product.Manufacturing.Ecological_energy', field: 'Percentage_of_ecological_energy', unit: 'level', min: 0, max: 5, scale: ECO_ENERGY_PERCENT_PER_LEVEL },
  { page: 'decisions.Production.Production_goal', field: 'Production_target', unit: 'units', min: 0, max: 10000000, whole: true },
  { page: 'plan.Purchase_of_machines', field: 'Purchase_of_machines', unit: 'machines', min: 0, max: 1000, whole: true },
  { page: 'plan.Selling_of_machines', field: 'Selling_of_machines', unit: 'machines', min: 0, max: 1000, whole: true },
  { page: 'plan.Purchase_of_warehouses', field: 'Purchase_of_warehouses', unit: 'warehouses', min: -1000, max: 1000, whole: true },
  { page: 'plan.New_hires_in_production', field: 'New_hires_in_production', unit: 'employees', min: -1000, max: 1000, whole: true },
  { page: 'plan.New_hires_in_marketing', field: 'New_hires_in_marketing', unit: 'employees', min: -1000, max: 1000, whole: true },
  { page: 'plan.Base_pay_for_production', field: 'Base_pay_for_production', unit: 'CHF/year', min: 0, max: 500000 },
  { page: 'plan.Base_pay_for_marketing', field: 'Base_pay_for_marketing', unit: 'CHF/year', min: 0, max: 500000 },
  { page: 'plan.Raise_for_production_personelle', field: 'Raise_for_production_personelle', unit: 'fraction', min: -0.5, max: 0.5 },
  { page: 'plan.Raise_for_marketing_personelle', field: 'Raise_for_marketing_personelle', unit: 'fraction', min: -0.5, max: 0.5 },
  { page: 'plan.Severance_for_production_personelle', field: 'Severance_for_production_personelle', unit: 'CHF', min: 0, max: 500000 },
  { page: 'plan.Severance_for_marketing_personelle', field: 'Severance_for_marketing_personelle', unit: 'CHF', min: 0, max: 500000 },
  { page: 'plan.Working_hours_for_production', field: 'Working_hours_for_production', unit: 'hours/day', min: 0, max: 24 },
  { page: 'plan.Working_hours_for_marketing', field: 'Working_hours_for_marketing', unit: 'hours/day', min: 0, max: 24 },
  { page: 'plan.Investment_in_production_training', field: 'Investment_in_production_training', unit: 'CHF', min: 0, max: 10000000 },
  { page: 'plan.Investment_in_marketing_training', field: 'Investment_in_marketing_training', unit: 'CHF', min: 0, max: 10000000 },
  { page: 'plan.Increase_of_loans', field: 'Increase_of_loans', unit: 'CHF', min: -100000000, max: 100000000 },
];

/** The row of a page field, for the controls that take their ranges from it. */
export function decision_row(page) {
  const row = MONTH_DECISIONS.find((candidate) => candidate.page === page);
  if (!row) throw new Error(`no decision row for ${page}`);
  return row;
}

function read_path(working, path) {
  return path.split('.').reduce((value, key) => value?.[key], working);
}

function write_path(working, path, value) {
  const keys = path.split('.');
  const last = keys.pop();
  const holder = keys.reduce((value, key) => (value[key] ??= {}), working);
  holder[last] = value;
}

/** A field value in page units, rounded so that 0.1 steps stay 0.1 steps after the division. */
function to_page(row, value) {
  const page_value = value / (row.scale ?? 1);
  return row.scale ? Math.round(page_value * 1e6) / 1e6 : page_value;
}

/**
 * The month's Decisionsold: the working decisions the service gave (base) with every field a control
 * sets replaced by that control's value. working is { decisions, plan }.
 */
export function to_decisionsold(working, base) {
  const result = { ...base };
  for (const row of MONTH_DECISIONS) {
    const value = Number(read_path(working, row.page)) * (row.scale ?? 1);
    result[row.field] = row.whole ? Math.round(value) : value;
  }
  return result;
}

/** Sets every control of working ({ decisions, plan }) from a Decisionsold. */
export function from_decisionsold(working, decisionsold) {
  for (const row of MONTH_DECISIONS) {
    write_path(working, row.page, to_page(row, decisionsold[row.field] ?? 0));
  }
}

/**
 * What is blank in the working copy, in plain words: a control whose value is not a number. Ranges are
 * the service's to check, so that each rule lives in one place.
 */
export function blank_controls(working) {
  return MONTH_DECISIONS.filter((row) => !Number.isFinite(Number(read_path(working, row.page))))
    .map((row) => `${row.field.replaceAll('_', ' ')} is blank`);
}
