// The product's monthly statistics: quality from material, skill and development; ecology.
#include "simulation/records/product.h"

namespace kavro {

void Product::calculate_quality(float material_quality, float average_skill, float quality_development_investment) {
  Material_quality = material_quality;
  Skill_factor = average_skill;
  // Development accumulates: each month's investment adds to all earlier months'.
  Quality_development_factor = quality_development_investment / 1000000.0f + Quality_development_factor;
  Quality_factor = Quality_development_factor * (Material_quality * average_skill);
}

void Product::calculate_ecology(float percentage_of_ecological_energy) {
  Ecology_factor = ((percentage_of_ecological_energy / 10.0f + Material_use) + Quality_factor / 10.0f) * 0.5f;
}

}  // namespace kavro
