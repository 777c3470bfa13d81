// The table from the page's working copy to the month's Decisionsold, checked row by row and as a round trip.
import { describe, expect, it } from 'vitest';
import { Decisionsold } from '$generated/records.js';
import { MONTH_DECISIONS, blank_controls, decision_row, from_decisionsold, to_decisionsold } from './month_decisions.js';

/** A working copy as the page holds it: a Decisions record and the plan of the new controls, all zero. */
function new_working() {
  const plan = Object.fromEntries(MONTH_DECISIONS.filter((row) => row.page.startsWith('plan.')).map((row) => [row.page.slice(5), 0]));
  const decisions = {
    Predictions: { Sales_prediction: 0 },
    Finances: {},
    Marketing: {
      Price: 0,
      Product: {
        Materials: { Quality: 0, Ecology: 0, Ethical_sourcing: 0 },
        Manufacturing: { Quality: 0, Durability: 0, Ecological_energy: 0, Material_efficiency: 0 },
      },
      Promotion: { Quantity: 0, Style_quality: 0, Style_ecology: 0, Style_ethics: 0, Style_durability: 0 },
    },
    Employees: { Production_actions: null, Marketing_actions: null },
    Production: { Production_goal: 0, Machines: null, Logistics: null },
  };
  return { decisions, plan };
}

function set(working, path, value) {
  const keys = path.split('.');
  const last = keys.pop();
  keys.reduce((holder, key) => holder[key], working)[last] = value;
}

const decisionsold_fields = Object.keys(new Decisionsold());
/** A Decisionsold with every field 0. */
const zero_decisionsold = () => Object.fromEntries(decisionsold_fields.map((field) => [field, 0]));

describe('MONTH_DECISIONS', () => {
  it.each([
    // page field, page value, Decisionsold field, field value
    ['decisions.Predictions.Sales_prediction', 12000, 'Sales_projection', 12000],
    ['decisions.Marketing.Price', 120.5, 'Selling_price', 120.5],
    ['decisions.Marketing.Promotion.Quantity', 250000, 'Marketing', 250000],
    ['decisions.Marketing.Product.Materials.Quality', 1.5, 'Material_quality', 1.5],
    ['decisions.Marketing.Product.Materials.Ecology', 0.3, 'Ecological_production_investment', 30000],
    ['decisions.Marketing.Product.Manufacturing.Quality', 2, 'Quality_development_investment', 200000],
    ['decisions.Marketing.Product.Manufacturing.Durability', 0.1, 'Durability_development_investment', 10000],
    ['decisions.Marketing.Product.Manufacturing.Ecological_energy', 2.5, 'Percentage_of_ecological_energy', 50],
    ['decisions.Production.Production_goal', 70000.4, 'Production_target', 70000],
    ['plan.Purchase_of_machines', 2, 'Purchase_of_machines', 2],
    ['plan.Selling_of_machines', 1, 'Selling_of_machines', 1],
    ['plan.Purchase_of_warehouses', -1, 'Purchase_of_warehouses', -1],
    ['plan.New_hires_in_production', -3, 'New_hires_in_production', -3],
    ['plan.New_hires_in_marketing', 4, 'New_hires_in_marketing', 4],
    ['plan.Base_pay_for_production', 48000, 'Base_pay_for_production', 48000],
    ['plan.Base_pay_for_marketing', 52000, 'Base_pay_for_marketing', 52000],
    ['plan.Raise_for_production_personelle', 0.02, 'Raise_for_production_personelle', 0.02],
    ['plan.Raise_for_marketing_personelle', 0.05, 'Raise_for_marketing_personelle', 0.05],
    ['plan.Severance_for_production_personelle', 5000, 'Severance_for_production_personelle', 5000],
    ['plan.Severance_for_marketing_personelle', 6000, 'Severance_for_marketing_personelle', 6000],
    ['plan.Working_hours_for_production', 9, 'Working_hours_for_production', 9],
    ['plan.Working_hours_for_marketing', 7.5, 'Working_hours_for_marketing', 7.5],
    ['plan.Investment_in_production_training', 10000, 'Investment_in_production_training', 10000],
    ['plan.Investment_in_marketing_training', 20000, 'Investment_in_marketing_training', 20000],
    ['plan.Increase_of_loans', -50000, 'Increase_of_loans', -50000],
  ])('%s = %s sets %s to %s and nothing else', (page, page_value, field, field_value) => {
    const base = { ...zero_decisionsold(), Dividends: 7, Working_hours_for_production: 8 };
    const untouched = to_decisionsold(new_working(), base);
    const working = new_working();
    set(working, page, page_value);
    const result = to_decisionsold(working, base);
    expect(result[field]).toBeCloseTo(field_value, 9);
    for (const other of decisionsold_fields.filter((name) => name !== field)) expect(result[other]).toBe(untouched[other]);
    // Reading the field back gives the control its value again (whole fields come back rounded).
    const restored = new_working();
    from_decisionsold(restored, result);
    expect(Number(page.split('.').reduce((holder, key) => holder[key], restored))).toBeCloseTo(decision_row(page).whole ? Math.round(page_value) : page_value, 9);
  });

  it('names only real Decisionsold fields, each at most once, and lists every control of the page', () => {
    const fields = MONTH_DECISIONS.map((row) => row.field);
    expect(fields.every((field) => decisionsold_fields.includes(field))).toBe(true);
    expect(new Set(fields).size).toBe(fields.length);
    const decisions_controls = MONTH_DECISIONS.filter((row) => row.page.startsWith('decisions.')).map((row) => row.page.slice(10));
    // Every number of the Decisions record the windows edit is a control with a row, but for those
    // the month has no decision for: no window offers them.
    const not_offered = [
      'Marketing.Product.Materials.Ethical_sourcing',
      'Marketing.Product.Manufacturing.Material_efficiency',
      'Marketing.Promotion.Style_quality',
      'Marketing.Promotion.Style_ecology',
      'Marketing.Promotion.Style_ethics',
      'Marketing.Promotion.Style_durability',
    ];
    const numbers = [];
    const walk = (record, prefix) => {
      for (const [key, value] of Object.entries(record)) {
        if (typeof value === 'number') numbers.push(prefix + key);
        else if (value && typeof value === 'object' && !Array.isArray(value)) walk(value, prefix + key + '.');
      }
    };
    walk(new_working().decisions, '');
    expect(decisions_controls.sort()).toEqual(numbers.filter((number) => !not_offered.includes(number)).sort());
    for (const row of MONTH_DECISIONS) expect(row.min).toBeLessThan(row.max);
  });

  it('carries every field no control sets over from the working decisions', () => {
    const base = { ...zero_decisionsold(), Dividends: 12, Sales_projection: 99 };
    const result = to_decisionsold(new_working(), base);
    expect(result.Dividends).toBe(12);
    // A control's value wins over the base.
    expect(result.Sales_projection).toBe(0);
    expect(Object.keys(result)).toEqual(decisionsold_fields);
  });

  it('round-trips a whole Decisionsold through the controls', () => {
    const source = {
      ...zero_decisionsold(),
      Selling_price: 100, Marketing: 1000, Material_quality: 1, Quality_development_investment: 120000,
      Percentage_of_ecological_energy: 40, Working_hours_for_production: 8, Working_hours_for_marketing: 8,
      Base_pay_for_production: 60000, Base_pay_for_marketing: 60000, Increase_of_loans: 0,
    };
    const working = new_working();
    from_decisionsold(working, source);
    expect(working.decisions.Marketing.Product.Manufacturing.Quality).toBe(1.2);
    expect(working.decisions.Marketing.Product.Manufacturing.Ecological_energy).toBe(2);
    const back = to_decisionsold(working, zero_decisionsold());
    for (const field of decisionsold_fields.filter((name) => name !== 'Dividends')) expect(back[field]).toBeCloseTo(source[field], 6);
  });

  it('names blank controls in plain words and nothing when all are numbers', () => {
    const working = new_working();
    expect(blank_controls(working)).toEqual([]);
    working.plan.Working_hours_for_production = undefined;
    working.decisions.Marketing.Price = 'abc';
    expect(blank_controls(working)).toEqual(['Selling price is blank', 'Working hours for production is blank']);
  });
});
