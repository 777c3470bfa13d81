// The Employees window's two staff groups: where their figures come from and which plan fields they set.
import { decision_row } from '../decisions/month_decisions.js';

/** A staff decision of a group: its caption, the plan field it edits and how it is shown. */
function control(label, field, kind) {
  const row = decision_row(`plan.${field}`);
  return { label, field, kind, min: row.min, max: row.max };
}

/** The two groups: the Company_state figures and the controls of each. */
export const STAFF_GROUPS = [
  {
    name: 'Production',
    staff: 'Production_staff',
    controls: [
      control('Hires (+) / layoffs (-)', 'New_hires_in_production', 'count'),
      control('Base pay of new hires', 'Base_pay_for_production', 'money'),
      control('Raise', 'Raise_for_production_personelle', 'percent'),
      control('Severance per layoff', 'Severance_for_production_personelle', 'money'),
      control('Working hours per day', 'Working_hours_for_production', 'hours'),
      control('Training budget', 'Investment_in_production_training', 'money'),
    ],
  },
  {
    name: 'Marketing',
    staff: 'Marketing_staff',
    controls: [
      control('Hires (+) / layoffs (-)', 'New_hires_in_marketing', 'count'),
      control('Base pay of new hires', 'Base_pay_for_marketing', 'money'),
      control('Raise', 'Raise_for_marketing_personelle', 'percent'),
      control('Severance per layoff', 'Severance_for_marketing_personelle', 'money'),
      control('Working hours per day', 'Working_hours_for_marketing', 'hours'),
      control('Training budget', 'Investment_in_marketing_training', 'money'),
    ],
  },
];
