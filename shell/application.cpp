// The game's application settings: the window, the embedded page and the finance entry groups.
#include "shell/application.h"

#include "simulation/records/finance.h"

namespace kavro {
namespace {

Enumeration finance_entry_groups() {
  Enumeration groups{.name = "Finance_entry_group", .values = {}};
  for (std::size_t value = 0; value < finance_entry_group_names.size(); ++value)
    groups.values.push_back({static_cast<std::int64_t>(value), std::string(finance_entry_group_names[value])});
  return groups;
}

}  // namespace

Application kavro_application(App& app, const Method_table& methods) {
  return Application{
      .window = {.title = "Kavro",
                 .width = 1440,
                 .height = 900,
                 .min_width = 1000,
                 .min_height = 400,
                 // Alpha 1 of 255, not opaque: the page paints its own background over it.
                 .background = {.red = 27, .green = 38, .blue = 54, .alpha = 1}},
      .page = page_files(),
      .app = app,
      .methods = methods,
      .enumerations = {finance_entry_groups()},
  };
}

}  // namespace kavro
