// The decisions a company's coming month starts from, and the default decisions file.
#include "service/play/working_decisions.h"

#include <algorithm>
#include <filesystem>

#include "cmake/embed/embedded_files.h"
#include "platform/platform.h"
#include "service/setup/settings_file.h"
#include "simulation/json/json.h"

namespace kavro {
namespace {

// Builds the decisions a company's month opens with. load_default_decisions parses the folder's
// file or, when it finds none, the embedded copy listed under this path. working_decisions takes
// the defaults it is given as its last choice, behind submitted decisions and the history, whose
// latest entry first passes through standing_decisions.
constexpr std::string_view decisions_file = "simulation/defaults/decisions.json";

std::string_view shipped_defaults() {
  const auto files = settings_files();
  const auto found = std::ranges::find(files, decisions_file, &Embedded_file::path);
  return found == files.end() ? std::string_view{} : found->bytes;
}

}  // namespace

std::expected<Decisionsold, std::string> load_default_decisions(const std::filesystem::path& simulation_folder) {
  const std::filesystem::path path = simulation_folder / "defaults/decisions.json";
  std::string text;
  std::error_code ignored;
  // With the error code this check does not throw: a path that cannot be examined counts as absent
  // and gets the shipped text.
  if (!std::filesystem::exists(path, ignored)) {
    text = shipped_defaults();
  } else {
    auto read = read_settings_file(path);
    if (!read) return std::unexpected(read_failure_text(read.error(), "decisions.json", path));
    text = std::move(*read);
  }
  Decisionsold decisions;
  if (Status read = json::read_input_text(text, decisions); !read) {
    return std::unexpected("error in decisions.json: " + read.error());
  }
  return decisions;
}

Decisionsold standing_decisions(Decisionsold decisions) {
  decisions.Purchase_of_machines = 0;
  decisions.Selling_of_machines = 0;
  decisions.Purchase_of_warehouses = 0;
  decisions.New_hires_in_production = 0;
  decisions.New_hires_in_marketing = 0;
  decisions.Raise_for_production_personelle = 0;
  decisions.Raise_for_marketing_personelle = 0;
  decisions.Increase_of_loans = 0;
  return decisions;
}

Decisionsold working_decisions(const Game_state& game, std::size_t company, const Decisionsold& defaults) {
  const Company& owner = game.Companies[company];
  Decisionsold decisions = defaults;
  // Submitted decisions are taken whole, one-off actions included, because their month has yet to
  // run. Those in the history have run: 5 hires made last month would be made again if
  // standing_decisions did not set them to 0.
  if (game.Decisions_submitted[company]) {
    decisions = game.Current_decisions[company];
  } else if (!owner.Decision_history.empty()) {
    decisions = standing_decisions(owner.Decision_history.back());
  }
  // Applies to all three sources: with an offer at 50, a price of 0 becomes 50 and one of 45
  // stays.
  if (decisions.Selling_price == 0) decisions.Selling_price = owner.Offer.Price;
  return decisions;
}

}  // namespace kavro
