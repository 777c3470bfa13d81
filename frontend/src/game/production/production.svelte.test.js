// Unit tests of production planning: capacities, storage estimates, purchases, sales and the employee lookup.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  average_storage_cost,
  buy_machine,
  buy_warehouse,
  find_employee,
  machine_capacity,
  required_capacity,
  sell_machine,
  sell_warehouse,
  warehouse_capacity,
} from './production.svelte.js';

function new_decisions() {
  const decisions = $state({
    Predictions: { Sales_prediction: 0 },
    Employees: { Production_actions: null, Marketing_actions: null },
    Production: { Production_goal: 0, Machines: [], Logistics: [] },
  });
  return decisions;
}

function machine(Production_capacity, Value = 1000) {
  return { Production_capacity, Required_workers: 2, Minimum_workers: 1, Assigned_workers_ids: null, Energy_use: 5, Value };
}

let decisions;
let plan;
beforeEach(() => {
  decisions = new_decisions();
  plan = { Purchase_of_machines: 0, Selling_of_machines: 0, Purchase_of_warehouses: 0 };
  vi.spyOn(console, 'log').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('warehouses', () => {
  it.each([
    // warehouses bought, total capacity, average cost, available capacity with a stock of 10000
    [0, 0, 0, -10000],
    [1, 20000, 1, 10000],
    [2, 40000, 1, 30000],
  ])('with %i bought', (count, capacity, average, available) => {
    for (let i = 0; i < count; i++) buy_warehouse(decisions, plan);
    expect(warehouse_capacity(decisions)).toBe(capacity);
    expect(average_storage_cost(decisions)).toBeCloseTo(average, 12);
    expect(warehouse_capacity(decisions) - required_capacity(decisions, 10000)).toBe(available);
  });

  it('numbers a new warehouse by the count before the purchase and sells by position', () => {
    buy_warehouse(decisions, plan);
    buy_warehouse(decisions, plan);
    expect(decisions.Production.Logistics).toEqual([
      { Id: 0, Capacity: 20000, Operating_costs: 20000, Value: 100000 },
      { Id: 1, Capacity: 20000, Operating_costs: 20000, Value: 100000 },
    ]);
    expect(plan.Purchase_of_warehouses).toBe(2);
    sell_warehouse(decisions, plan, 0);
    expect(decisions.Production.Logistics.map((warehouse) => warehouse.Id)).toEqual([1]);
    buy_warehouse(decisions, plan);
    expect(decisions.Production.Logistics.map((warehouse) => warehouse.Id)).toEqual([1, 1]);
    expect(plan.Purchase_of_warehouses).toBe(2);
    expect(console.log.mock.calls.map(([line]) => line)).toEqual([
      'Warehouse Bought',
      'Warehouse Bought',
      'warehouse sold',
      'Warehouse Bought',
    ]);
  });
});

describe('machines', () => {
  it('buys a copy of the machine on offer and sells by position', () => {
    const company = $state({ Machine_on_offer: machine(500, 20000) });
    decisions.Production.Machines.push(machine(300));
    buy_machine(decisions, plan, company.Machine_on_offer);
    buy_machine(decisions, plan, company.Machine_on_offer);
    expect(machine_capacity(decisions)).toBe(1300);

    // Later offers must not change what was bought.
    company.Machine_on_offer.Production_capacity = 900;
    expect(machine_capacity(decisions)).toBe(1300);

    sell_machine(decisions, plan, 1);
    expect(machine_capacity(decisions)).toBe(800);
    expect(console.log.mock.calls.map(([line]) => line)).toEqual(['Machine Bought', 'Machine Bought', 'machine_sold']);
  });

  it.each([
    // owned, bought, index sold, machines bought and sold afterwards
    [3, 0, 0, 0, 1],
    [3, 2, 2, 2, 1],
    [3, 2, 3, 1, 0],
    [3, 2, 4, 1, 0],
    [0, 1, 0, 0, 0],
  ])('with %i owned and %i bought, selling position %i leaves %i bought and %i sold', (owned, bought, index, purchases, sales) => {
    for (let i = 0; i < owned; i++) decisions.Production.Machines.push(machine(100));
    for (let i = 0; i < bought; i++) buy_machine(decisions, plan, machine(500));
    sell_machine(decisions, plan, index);
    expect([plan.Purchase_of_machines, plan.Selling_of_machines]).toEqual([purchases, sales]);
  });

  it('counts no capacity when the service sent no machine list', () => {
    decisions.Production.Machines = null;
    expect(machine_capacity(decisions)).toBe(0);
  });
});

describe('required_capacity', () => {
  it('is the goal less the predicted sales plus the stock', () => {
    decisions.Production.Production_goal = 5000;
    decisions.Predictions.Sales_prediction = 3000;
    expect(required_capacity(decisions, 10000)).toBe(12000);
  });
});

describe('find_employee', () => {
  it('searches production and marketing actions and names a missing id', () => {
    expect(() => find_employee(decisions, 3)).toThrow(new Error('no employee with id 3 found'));
    decisions.Employees.Production_actions = [{ Employee: { Id: 1, Name: 'a' } }];
    decisions.Employees.Marketing_actions = [{ Employee: { Id: 3, Name: 'b' } }];
    expect(find_employee(decisions, 1).Name).toBe('a');
    expect(find_employee(decisions, 3).Name).toBe('b');
    expect(() => find_employee(decisions, 2)).toThrow('no employee with id 2 found');
  });
});
