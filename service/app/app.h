// App: the game service whose published methods are the page's only way into the game.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "service/play/undoable_game.h"
#include "service/saves/autosaver.h"
#include "service/saves/save_file.h"
#include "service/setup/app_settings.h"
#include "service/setup/player_settings.h"
#include "simulation/base/mutex.h"
#include "simulation/base/status.h"
#include "simulation/game/game_state.h"
#include "simulation/records/all.h"
#include "simulation/records/market_research.h"

namespace kavro {

// The game service. It owns the process-wide game state; every published method holds the
// service-wide lock for its whole duration, because the shells serve each call on its own thread.
// The published methods are listed in the order of the method table.
class App {
 public:
  // `simulation_folder` is the data folder followed by "simulation/"; saves go to "saves" of the
  // data folder, or to `saves_folder` when given.
  explicit App(std::filesystem::path simulation_folder);
  App(std::filesystem::path simulation_folder, std::filesystem::path saves_folder);

  // Start-up hook: keeps the shell's context. Not published to the page.
  void startup(void* context);

  // "Hello <name>, It's show time!"
  std::string Greet(std::string name);
  // The game's Step; -1 before the first game.
  std::int64_t Get_simulation_step();
  // An all-zero Decisions record, whatever the arguments: the page's first working copy.
  Decisions Get_Decisions(std::int64_t company, std::int64_t step);
  // The game's current factors, whatever the arguments; all zero before the first game.
  External_factors Get_External_Factors(std::int64_t company, std::int64_t step);
  // The company's cash.
  [[nodiscard]] std::expected<double, std::string> Get_bank_balance(std::int64_t company);
  // The company's finished units in stock.
  [[nodiscard]] std::expected<std::int64_t, std::string> Get_current_stock(std::int64_t company);
  // One ledger list of the month: "Assets", "Liabilities" or "Income_statement" (the invoice log).
  [[nodiscard]] std::expected<List<FinanceReportEntry>, std::string> Get_accounting_data(std::int64_t company,
                                                                                         std::int64_t step,
                                                                                         std::string category);
  // The month's income and expense summary.
  [[nodiscard]] std::expected<Financial_Report, std::string> Get_financial_report(std::int64_t company,
                                                                                  std::int64_t step);
  // The company's sales figures of the month; company -1 gives the whole market's.
  [[nodiscard]] std::expected<Sales_statistics, std::string> Get_sales_statistics(std::int64_t company,
                                                                                  std::int64_t step);
  // The month's marketing figures.
  [[nodiscard]] std::expected<Marketing_statistics, std::string> Get_marketing_statistics(std::int64_t company,
                                                                                          std::int64_t step);
  // The product as sold in the month.
  [[nodiscard]] std::expected<Product_statistics, std::string> Get_product_statistics(std::int64_t company,
                                                                                      std::int64_t step);
  // One employee group's statistics of the month: "General", "Marketing" or "Production".
  [[nodiscard]] std::expected<Personelle_sub_report, std::string> Get_personelle_report(std::int64_t company,
                                                                                        std::int64_t step,
                                                                                        std::string employee_type);
  // The month's production figures.
  [[nodiscard]] std::expected<Production_report, std::string> Get_production_report(std::int64_t company,
                                                                                    std::int64_t step);
  // The decisions the company's month ran with.
  [[nodiscard]] std::expected<Decisionsold, std::string> Get_past_decisions(std::int64_t company, std::int64_t step);
  // Stores the company's decisions for the next month; the last submission counts.
  [[nodiscard]] Status Submit_decisions(std::int64_t company, Decisionsold decisions);
  // Runs one month once every company has submitted; returns the new Step. A month that fails
  // leaves the game exactly as it was. The flag is not used.
  [[nodiscard]] std::expected<std::int64_t, std::string> Trigger_simulation(bool flag);
  // Undoes the last month, once; returns the Step after going back.
  [[nodiscard]] std::expected<std::int64_t, std::string> Revert_simulation();
  // Replaces the game with a new one from the loaded configuration; returns its Step, -1. A
  // configuration that cannot make a population gives its error and leaves the game as it was.
  [[nodiscard]] std::expected<std::int64_t, std::string> New_simulation();
  // Reads "config/sim_config.json" of the simulation folder into the configuration.
  [[nodiscard]] Status Initial_app_load();
  // What the coming month's decisions start from: the decisions submitted since the last month;
  // else the last month's with its one-off actions reset; before the first month the default
  // decisions file. A Selling_price of 0 becomes the offer's current price.
  [[nodiscard]] std::expected<Decisionsold, std::string> Get_working_decisions(std::int64_t company);
  // The company as it stands now: cash, stock, price, machines, warehouses, staff, loans, product.
  [[nodiscard]] std::expected<Company_state, std::string> Get_company_state(std::int64_t company);
  // The company's figures over every month run so far, one list per series.
  [[nodiscard]] std::expected<Company_history, std::string> Get_history(std::int64_t company);
  // The coming month with these decisions for the company, run on a copy of the game.
  [[nodiscard]] std::expected<Forecast, std::string> Forecast_month(std::int64_t company, Decisionsold decisions);
  // Per month a digest and the warnings the player must not miss, oldest month first.
  [[nodiscard]] std::expected<List<Message>, std::string> Get_messages(std::int64_t company);
  // Replaces the game with one made from the new-game setup: the player's company 0 and the
  // computer rivals; a seed of 0 picks one. Returns the new game's Step, -1.
  [[nodiscard]] std::expected<std::int64_t, std::string> Start_game(Game_setup setup);
  // The setup the running game was made with, its seed included.
  [[nodiscard]] std::expected<Game_setup, std::string> Get_game_setup();
  // The computer rivals: the company each runs, its character and difficulty.
  [[nodiscard]] std::expected<List<Rival>, std::string> Get_rivals();
  // Every company's published figures of the month, ranked by market share.
  [[nodiscard]] std::expected<List<League_row>, std::string> Get_league_table(std::int64_t step);
  // Every company's market share in every simulated month.
  [[nodiscard]] std::expected<List<Market_share_series>, std::string> Get_market_share_history();
  // The market's research of the last month for company `company`: why customers bought or
  // passed over every offer, what they value, the demand left unmet and the company's demand at
  // other prices.
  [[nodiscard]] std::expected<Market_research, std::string> Get_market_research(std::int64_t company);
  // Whether the game has ended, and every company ranked by score.
  [[nodiscard]] std::expected<Game_result, std::string> Get_game_result();
  // Saves the running game as `name` in the saves folder, replacing a save of that name.
  [[nodiscard]] Status Save_game(std::string name);
  // Replaces the running game with the one saved as `name`; returns its Step. A save that cannot
  // be loaded leaves the running game as it was. Undo starts afresh: the month before the save
  // cannot be undone after loading.
  [[nodiscard]] std::expected<std::int64_t, std::string> Load_game(std::string name);
  // Every save of the saves folder, newest first; saves that cannot be loaded come last, with
  // their Problem.
  List<Save_summary> List_saves();
  // Removes the save `name`.
  [[nodiscard]] Status Delete_save(std::string name);
  // Why the last autosave failed, once the autosaves handed over are written; empty when it was
  // written. Waits for the disk without holding up other calls.
  std::string Get_autosave_problem();
  // The player's settings as read from settings.json by Initial_app_load (the defaults before it),
  // why the file was replaced by the defaults, and the saves folder.
  Settings_state Get_settings();
  // Checks the settings and writes them to settings.json; they then count at once (a market size
  // from the next game on). Settings with a fault, or a file that cannot be written, change nothing.
  [[nodiscard]] Status Set_settings(Player_settings settings);
  // Opens the saves folder (made first when there is none) in the desktop's file manager.
  [[nodiscard]] Status Open_saves_folder();

  // Hosted games, called by the host's lobby and never published: a rival's company becomes a
  // player's under `name`, and a player's company is run by a rival from the next month on.
  [[nodiscard]] Status Hand_to_player(std::int64_t company, std::string name);
  [[nodiscard]] Status Hand_to_rival(std::int64_t company);
  // The seats of the hosted game, written into every save and autosave from now on; empty for
  // none. Kept under a lock of its own, so the lobby never waits for a month to change them.
  void Set_save_seats(std::string seats);
  // The seats saved as `name` (empty for a game that was not hosted), or why they cannot be read.
  [[nodiscard]] std::expected<std::string, std::string> Read_saved_seats(std::string name);

  // Returns once the autosave of the last month is on disk (tests and shutting down). Not
  // published to the page.
  void wait_for_autosave();

 private:
  // Turns the autosaves of the running game that failed since the last call into warnings for the
  // player's messages.
  void take_autosave_failures() KAVRO_REQUIRES(mutex_);
  // Lets the running game go with everything that belongs to it: its snapshot, the last
  // forecast's copy and its autosave warnings.
  void drop_game() KAVRO_REQUIRES(mutex_);
  // Makes `next` the running game, ready for its first month; returns its Step.
  std::int64_t take_game(Game_state next) KAVRO_REQUIRES(mutex_);
  Game_state& game() KAVRO_REQUIRES(mutex_) { return played_.game(); }

  Mutex mutex_;
  void* ctx KAVRO_GUARDED_BY(mutex_) = nullptr;    ///< the shell's context from the start-up hook; unused by the game
  const std::filesystem::path simulation_folder_;  ///< where "config/sim_config.json" is read
  Undoable_game played_ KAVRO_GUARDED_BY(mutex_);  ///< the running game and its undo
  Sim_config config KAVRO_GUARDED_BY(mutex_);      ///< the configuration read from sim_config.json
  const std::filesystem::path settings_path_;      ///< settings.json of the data folder
  Player_settings settings_ KAVRO_GUARDED_BY(mutex_);  ///< the player's settings, from settings_path_
  /// why settings.json was replaced by the defaults; empty when it was not
  std::string settings_problem_ KAVRO_GUARDED_BY(mutex_);
  // The copy the last forecast ran on; kept so the next forecast reuses its memory.
  Game_state forecast_copy_ KAVRO_GUARDED_BY(mutex_);
  const std::filesystem::path saves_folder_;  ///< "saves" of the data folder
  // The running game's autosaves that failed, as warnings, oldest first; forgotten with the game
  // and, for the months undone, by an undo.
  List<Message> autosave_warnings_ KAVRO_GUARDED_BY(mutex_);
  std::string save_seats();

  Mutex seats_mutex_;
  std::string save_seats_ KAVRO_GUARDED_BY(seats_mutex_);  ///< what Set_save_seats last gave
  // Declared last, so it finishes its writes before anything else of the service goes. It has a
  // lock of its own: waiting for the disk holds up no other call.
  Autosaver autosaver_;
};

}  // namespace kavro
