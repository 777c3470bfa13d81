// Production planning on the working decisions: capacities, storage estimates, purchases and sales.

/** The warehouse every purchase adds: its price, capacity and monthly operating costs. */
export const NEW_WAREHOUSE = { Capacity: 10000, Operating_costs: 7000, Value: 10000 };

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

export function buy_machine(decisions, factors) {
  console.log('Machine Bought');
  decisions.Production.Machines.push($state.snapshot(factors.Machine_on_offer));
}

export function sell_machine(decisions, index) {
  console.log('machine_sold');
  decisions.Production.Machines.splice(index, 1);
}

export function buy_warehouse(decisions) {
  console.log('Warehouse Bought');
  const warehouses = decisions.Production.Logistics;
  warehouses.push({ Id: warehouses.length, ...NEW_WAREHOUSE });
}

export function sell_warehouse(decisions, index) {
  console.log('warehouse sold');
  decisions.Production.Logistics.splice(index, 1);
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
