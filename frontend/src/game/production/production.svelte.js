// Production planning on the working decisions: capacities, storage estimates, purchases and sales.
// The lists show what the company will hold after the month; the plan counts what the month must buy and sell.

/** The warehouse every purchase adds, as the game builds it: capacity, monthly operating costs and price. */
export const NEW_WAREHOUSE = { Capacity: 20000, Operating_costs: 20000, Value: 100000 };

function sum(list, field) {
  return (list ?? []).reduce((total, item) => total + item[field], 0);
}

/** Units the owned machines can make in a month. */
export function machine_capacity(decisions) {
  return sum(decisions.Production.Machines, 'Production_capacity');
}

/** Units the owned warehouses hold. */
export function warehouse_capacity(decisions) {
  return sum(decisions.Production.Logistics, 'Capacity');
}

/** Operating costs of the owned warehouses per unit of their capacity; 0 without any capacity. */
export function average_storage_cost(decisions) {
  const capacity = warehouse_capacity(decisions);
  return capacity === 0 ? 0 : sum(decisions.Production.Logistics, 'Operating_costs') / capacity;
}

/** Units that will need storage: what is made and not sold, on top of the stock. */
export function required_capacity(decisions, stock) {
  return decisions.Production.Production_goal - decisions.Predictions.Sales_prediction + stock;
}

/** Buys a copy of the machine on offer; bought machines stay at the end of the list. */
export function buy_machine(decisions, plan, machine_on_offer) {
  console.log('Machine Bought');
  decisions.Production.Machines.push($state.snapshot(machine_on_offer));
  plan.Purchase_of_machines += 1;
}

/**
 * Sells the machine at index: one bought this month is simply not bought; an owned one is sold (the game
 * sells its machines oldest first, and all owned machines of a kind are alike but for their age).
 */
export function sell_machine(decisions, plan, index) {
  console.log('machine_sold');
  const owned_left = decisions.Production.Machines.length - plan.Purchase_of_machines;
  decisions.Production.Machines.splice(index, 1);
  if (index >= owned_left) plan.Purchase_of_machines -= 1;
  else plan.Selling_of_machines += 1;
}

/** Buys a warehouse; the month's decision counts warehouses bought less warehouses sold. */
export function buy_warehouse(decisions, plan) {
  console.log('Warehouse Bought');
  const warehouses = decisions.Production.Logistics;
  warehouses.push({ Id: warehouses.length, ...NEW_WAREHOUSE });
  plan.Purchase_of_warehouses += 1;
}

export function sell_warehouse(decisions, plan, index) {
  console.log('warehouse sold');
  decisions.Production.Logistics.splice(index, 1);
  plan.Purchase_of_warehouses -= 1;
}

/** The employee with this id among the employees of every production and marketing action; throws if none. */
export function find_employee(decisions, id) {
  const { Production_actions, Marketing_actions } = decisions.Employees;
  const action = [...(Production_actions ?? []), ...(Marketing_actions ?? [])].find(
    (candidate) => candidate.Employee.Id === id,
  );
  if (!action) throw new Error('no employee with id ' + id + ' found');
  return action.Employee;
}
