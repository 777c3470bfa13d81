// The month's statistics of the employee groups for the report.
#include "simulation/company/personelle_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavro {
namespace {

// Mean, extremes and population standard deviation of one figure, summed in double precision.
struct Spread {
  double sum = 0;
  double sum_of_squares = 0;
  // The extremes start at opposite infinities so that the first value added replaces both; with
  // nothing added they stay infinite.
  float minimum = std::numeric_limits<float>::infinity();
  float maximum = -std::numeric_limits<float>::infinity();

  void add(float value) {
    sum += value;
    // The cast widens the product before it is rounded, since the variance is a small difference
    // of large sums.
    sum_of_squares += static_cast<double>(value) * value;
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
  }
  float mean(double count) const { return static_cast<float>(sum / count); }
  // Mean of the squares minus square of the mean: 2 and 4 give 20 / 2 - 3 * 3 = 1, so a deviation
  // of 1. The count must not be 0.
  float standard_deviation(double count) const {
    const double mean_value = sum / count;
    // Rounding can leave a tiny negative variance for equal values.
    return static_cast<float>(std::sqrt(std::max(0.0, sum_of_squares / count - mean_value * mean_value)));
  }
};

}  // namespace

Personelle_sub_report personelle_statistics(std::initializer_list<const List<Employee>*> groups,
                                            const Headcount_changes& changes) {
  Personelle_sub_report report;
  report.Number_of_hires = static_cast<float>(changes.hires);
  report.number_left = changes.left;
  report.number_laid_off = changes.laid_off;
  Spread pay;
  Spread skill;
  std::int64_t count = 0;
  // Each pointer must be valid, and an employee listed in two groups would count twice.
  for (const List<Employee>* group : groups) {
    for (const Employee& e : *group) {
      pay.add(e.Salary);
      skill.add(e.Skill);
      ++count;
    }
  }
  report.Number_of_employees = static_cast<float>(count);
  // Leaves before the divisions by the count and before the infinite extremes reach the report;
  // the hires and departures set above are kept.
  if (count == 0) return report;
  const auto n = static_cast<double>(count);
  report.Avg_pay = pay.mean(n);
  report.Minimum_pay = pay.minimum;
  report.Maximum_pay = pay.maximum;
  report.Standard_dev_pay = pay.standard_deviation(n);
  report.Minimum_skill = skill.minimum;
  report.Maximum_skill = skill.maximum;
  report.Avg_skill = skill.mean(n);
  report.Standard_dev_skill = skill.standard_deviation(n);
  return report;
}

}  // namespace kavro
