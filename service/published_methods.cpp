// The methods of App published to the page, in the order of App's definition.
#include "service/app.h"
#include "service/method_table.h"

namespace kavro {

Method_table::Method_table(App& app) : app_(app) {
  add("Greet", &App::Greet);
  add("Get_simulation_step", &App::Get_simulation_step);
}

}  // namespace kavro
