// Running one batch game as the game service runs it: the rivals decide when the player is ready.
#include "batch/batch_game.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "batch/csv_rows.h"
#include "batch/player_strategies.h"
#include "cmake/embed/embedded_files.h"
#include "platform/platform.h"
#include "service/play/month_with_rivals.h"
#include "service/play/undoable_game.h"
#include "service/setup/rules_settings.h"
#include "service/setup/settings_file.h"
#include "simulation/base/fatal.h"
#include "simulation/checks/decision_ranges.h"
#include "simulation/game/league.h"
#include "simulation/game/market_size.h"
#include "simulation/json/json.h"
#include "simulation/rivals/rival_view.h"
#include "simulation/rivals/roster.h"

namespace kavro {
namespace {

// Plays one batch game from its options to its last CSV row. The rules and the decisions file are
// read and the game is made before the CSV header goes out, so a bad setting fails with exit code
// 2 and leaves the CSV untouched. After that, each pass of the month loop observes company 0,
// stores its decisions in the game and lets the rivals and the month run through the undoable
// game. A month that fails ends the run with exit code 1, and the rows of earlier months stay
// written.
[[nodiscard]] std::expected<Rules, Batch_failure> rules_of(const std::string& choice) {
  if (choice == "standard") return shipped_standard_rules();
  if (choice == "neutral") return Rules{};
  auto rules = load_rules_file(platform::path_from_text(choice));
  if (!rules) return std::unexpected(Batch_failure{2, rules.error()});
  return *rules;
}

// The months of a decisions file, each checked as a month checks it, so a bad file is told before
// the game starts.
[[nodiscard]] std::expected<List<Decisionsold>, Batch_failure> decisions_of(const std::string& name) {
  const std::filesystem::path path = platform::path_from_text(name);
  const auto text = read_settings_file(path);
  if (!text) return std::unexpected(Batch_failure{2, read_failure_text(text.error(), "the decisions file", path)});
  List<Decisionsold> months = List<Decisionsold>::empty_list();
  const auto parsed = json::parse(*text);
  // An empty array is refused here because the month loop indexes the list with size() - 1 as its
  // upper bound, which has no valid value for an empty list.
  if (!parsed || parsed->kind != json::Value::Kind::array || parsed->elements.empty()) {
    return std::unexpected(
        Batch_failure{2, "the decisions file must hold a JSON array of one or more decisions records"});
  }
  if (Status read = json::read_input(*parsed, months); !read) {
    return std::unexpected(Batch_failure{2, "the decisions file: " + read.error()});
  }
  for (std::size_t month = 0; month < months.size(); ++month) {
    if (Status valid = check_decisions(months[month]); !valid) {
      return std::unexpected(
          Batch_failure{2, "the decisions file, month " + std::to_string(month + 1) + ": " + valid.error()});
    }
  }
  return months;
}

}  // namespace

// A population of 0 or less leaves the embedded configuration as it is. A missing or unreadable
// embedded file is fatal rather than a Batch_failure, since no option the user gives can cause or
// cure it.
Sim_config batch_config(std::int64_t population) {
  Sim_config config;
  const auto files = settings_files();
  const auto shipped =
      std::ranges::find(files, std::string_view("simulation/config/sim_config.json"), &Embedded_file::path);
  if (shipped == files.end() || !json::read_text(shipped->bytes, config)) fatal("the shipped configuration is broken");
  return population > 0 ? with_customers(std::move(config), population) : config;
}

std::expected<void, Batch_failure> run_batch_game(const Batch_options& options, std::ostream& csv,
                                                  std::ostream& progress) {
  const auto rules = rules_of(options.rules);
  if (!rules) return std::unexpected(rules.error());
  List<Decisionsold> file_decisions = List<Decisionsold>::empty_list();
  // The month loop takes an empty strategy to mean that file_decisions is filled.
  // parse_batch_options ensures this by accepting exactly one of the two options, and a caller
  // that fills Batch_options itself must do the same.
  if (!options.decisions_file.empty()) {
    auto read = decisions_of(options.decisions_file);
    if (!read) return std::unexpected(read.error());
    file_decisions = std::move(*read);
  }

  Game_setup setup;
  setup.Company_name = "Player";
  setup.Rivals = options.rivals;
  setup.Difficulty = options.difficulty;
  // Only 12, 24 and 48 are passed on as the game's length. A run of 36 months gets length 0 and
  // ends because the loop below counts to 36.
  const bool panel_length = options.months == 12 || options.months == 24 || options.months == 48;
  setup.Length = panel_length ? options.months : 0;
  setup.Seed = options.seed;
  auto made = make_game(setup, batch_config(options.population), *rules);
  if (!made) return std::unexpected(Batch_failure{2, made.error()});
  Undoable_game played(std::move(*made));
  // A reference into played, not a copy: the loop writes decisions through it and reads the
  // month's results from it after played has been stepped, so played must outlive it.
  Game_state& game = played.game();
  const std::string strategy = options.strategy.empty() ? "decisions-file" : options.strategy;

  write_csv_header(csv);
  for (std::int64_t month = 0; month < options.months; ++month) {
    // Tested before a month is played, so the rows of the month that ended the game are already
    // written, and stopping here counts as success.
    if (!check_game_goes_on(game)) break;
    const Rival_view view = observe_company(game, 0);
    // When the file runs out, its last record repeats: with 3 records and 12 months, months 0 to 2
    // take records 0 to 2 and months 3 to 11 take record 2. The dereference relies on a strategy
    // name that parse_batch_options has accepted, as an unknown one yields no decisions.
    game.Current_decisions[0] = options.strategy.empty()
                                    ? file_decisions[static_cast<std::size_t>(std::min<std::int64_t>(
                                          month, static_cast<std::int64_t>(file_decisions.size()) - 1))]
                                    : *decide_player_month(options.strategy, view);
    game.Decisions_submitted[0] = true;
    auto stepped = trigger_month_with_rivals(played);
    if (!stepped) return std::unexpected(Batch_failure{1, "month " + std::to_string(month) + ": " + stepped.error()});
    write_csv_month(csv, game, game.Step, strategy);
    // std::endl flushes, so the line shows as soon as its month is done.
    progress << "kavro-batch: seed " << options.seed << ", " << strategy << ": month " << month + 1 << " of "
             << options.months << " done" << std::endl;
  }
  return {};
}

}  // namespace kavro
