// The record mirrors generated from the C++ field lists: same keys, same order, nested mirrors.
import { describe, expect, test } from 'vitest';
import {
  Decisions,
  Decisions_Marketing_Product,
  Employee,
  Effect,
  External_factors,
  Finance_entry_group,
  Machine,
} from '$generated/records.js';

// The service's all-zero Decisions, as it travels.
const zero_decisions =
  '{"Predictions":{"Sales_prediction":0},"Finances":{},"Marketing":{"Price":0,"Product":{"Materials":{"Quality":0,"Ecology":0,"Ethical_sourcing":0},"Manufacturing":{"Quality":0,"Durability":0,"Ecological_energy":0,"Material_efficiency":0}},"Promotion":{"Quantity":0,"Style_quality":0,"Style_ecology":0,"Style_ethics":0,"Style_durability":0}},"Employees":{"Production_actions":null,"Marketing_actions":null},"Production":{"Production_goal":0,"Machines":null,"Logistics":null}}';

describe('record mirrors', () => {
  test('a mirror made from JSON text keeps every key in the service order', () => {
    const decisions = new Decisions(zero_decisions);
    expect(JSON.stringify(decisions)).toBe(zero_decisions);
    expect(decisions.Marketing.Product).toBeInstanceOf(Decisions_Marketing_Product);
  });

  test('a mirror made from a record turns nested records and lists into mirrors', () => {
    const employee = new Employee({ Id: 3, Skill: 1.1, Global_effect: { Id: 1, Name: 'calm', Description: '' } });
    expect(employee.Global_effect).toBeInstanceOf(Effect);
    expect(Object.keys(employee)).toEqual([
      'Id', 'Name', 'Employee_type', 'Motivation', 'Skill', 'Global_effect', 'Salary', 'Bonus', 'Working_hours',
    ]);
    const factors = new External_factors({ Machine_on_offer: { Production_capacity: 15000, Assigned_workers_ids: null } });
    expect(factors.Machine_on_offer).toBeInstanceOf(Machine);
    expect(factors.Machine_on_offer.Assigned_workers_ids).toBeNull();
    expect(new Employee({}).Global_effect).toBeNull();
  });

  test('the finance entry groups run from production (0) to investments (17)', () => {
    expect(Finance_entry_group.production).toBe(0);
    expect(Finance_entry_group.sales).toBe(13);
    expect(Finance_entry_group.other).toBe(16);
    expect(Finance_entry_group.investments).toBe(17);
    expect(Object.keys(Finance_entry_group)).toHaveLength(18);
  });
});
