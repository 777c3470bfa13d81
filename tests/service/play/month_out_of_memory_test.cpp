// A month that runs out of memory: from every allocation of a month on, each allocation fails, in
// turn, and the game must be exactly as before (or, past the month's last one, the month complete).
#include <cstdlib>
#include <new>

#include "service/play/month_with_rivals.h"
#include "simulation/rivals/roster.h"
#include "simulation/save/game_bytes.h"
#include "tests/service/service_fixture.h"

// The replaced operator delete frees what the replaced operator new took from malloc; g++ sees
// only the pairing of new with free once both are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Allocations on this thread that still succeed before every later one fails; negative: none
// fails. Only the test's own thread counts: with one worker the market runs there too.
thread_local long long allocations_before_failure = -1;
thread_local long long allocations_made = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (allocations_before_failure == 0) throw std::bad_alloc();
  if (allocations_before_failure > 0) --allocations_before_failure;
  ++allocations_made;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
// The library's temporary buffers (std::stable_sort's) take memory through the nothrow form: it
// must come from the same malloc as the others, or a sanitizer's own new meets this delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace kavro::service_testing {
namespace {

// Runs `call` with every allocation from the `allowed`-th on failing.
template <class Call>
[[nodiscard]] auto with_memory_for(long long allowed, Call call) {
  allocations_before_failure = allowed;
  auto result = call();
  allocations_before_failure = -1;
  return result;
}

// Every how many allocations a failure is tried, so a sweep stays near `trials` months.
long long stride_for(long long allocations, long long trials) { return std::max(1LL, allocations / trials); }

// A game of the player and two rivals after its first month, with the player's next month
// submitted: every phase of a month (rivals deciding, companies, market, reports) has work.
class Month_out_of_memory : public ::testing::Test {
 protected:
  void SetUp() override {
    random::set_seed(31);
    Sim_config config;
    ASSERT_TRUE(json::read_text(shipped_sim_config_with_population(300), config));
    played = Undoable_game(make_game({"Ada Works", 2, "hard", 0, 41}, config).value());
    game.workers = 1;
    submit_player();
    ASSERT_EQ(play_month(), 0);
    submit_player();
  }
  void submit_player() {
    game.Current_decisions[0] = sensible_decisions();
    game.Current_decisions[0].New_hires_in_production = 3;
    game.Decisions_submitted[0] = true;
  }
  [[nodiscard]] std::expected<std::int64_t, std::string> play_month() { return trigger_month_with_rivals(played); }

  Undoable_game played;
  Game_state& game = played.game();
};

TEST_F(Month_out_of_memory, FailingAtAnyAllocationLeavesTheGameExactlyAsBefore) {
  const Game_state before = game;
  const std::string before_bytes = encode_game(before);

  // How many allocations a whole month makes, on a copy with a snapshot as empty as the trials'.
  long long month_allocations = 0;
  {
    Undoable_game copy(before);
    allocations_made = 0;
    ASSERT_TRUE(trigger_month_with_rivals(copy));
    month_allocations = allocations_made;
  }
  ASSERT_GT(month_allocations, 100);

  // The snapshot is kept from trial to trial, as the service keeps it from month to month.
  const long long stride = stride_for(month_allocations, 1500);
  // Each trial's game is a fresh copy, as the count's was: assigned over the last trial's game, its
  // month-by-month lists would keep the room they grew and the month would allocate less.
  for (long long allowed = 0; allowed < month_allocations; allowed += stride) {
    game = Game_state(before);
    const auto result = with_memory_for(allowed, [&] { return play_month(); });
    ASSERT_FALSE(result) << "the month completed with " << allowed << " allocations of " << month_allocations;
    ASSERT_EQ(result.error(), "out of memory");
    ASSERT_EQ(encode_game(game), before_bytes) << "failing from allocation " << allowed;
    ASSERT_TRUE(game.Population == before.Population) << "failing from allocation " << allowed;
  }
  // With memory enough the same game plays the month.
  game = before;
  EXPECT_EQ(play_month(), 1);
}

// The same through the method table: the trigger answers success only for a month that is
// complete, and a failed one leaves the step and the reports as they were.
class Trigger_out_of_memory : public Service_test {};

TEST_F(Trigger_out_of_memory, TheTriggerSucceedsOnlyWhenTheMonthIsComplete) {
  folder_.write_sim_config(shipped_sim_config_with_population(300));
  folder_.write_rules("{}");
  ASSERT_EQ(ok("Initial_app_load"), "null");
  std::string setup = "[";
  setup += json::write(Game_setup{"Ada Works", 1, "normal", 0, 5});
  setup += ']';
  ASSERT_EQ(ok("Start_game", setup), "-1");
  ASSERT_EQ(play_month(), "0");
  const std::string accounts = ok("Get_accounting_data", "[0,0,\"Income_statement\"]");

  submit(sensible_decisions());
  long long failures = 0;
  for (long long allowed = 0;; allowed += 7) {
    const Call_result result = with_memory_for(allowed, [&] { return call("Trigger_simulation", "[true]"); });
    if (result) {
      EXPECT_EQ(*result, "1");
      break;
    }
    ++failures;
    ASSERT_EQ(result.error().text, "out of memory") << "failing from allocation " << allowed;
    ASSERT_EQ(ok("Get_simulation_step"), "0") << "failing from allocation " << allowed;
    ASSERT_EQ(failure("Get_financial_report", "[0,1]"), "this step hasn't been simulated yet");
    ASSERT_EQ(failure("Get_league_table", "[1]"), "this step hasn't been simulated yet");
    ASSERT_EQ(ok("Get_accounting_data", "[0,0,\"Income_statement\"]"), accounts);
  }
  EXPECT_GT(failures, 10);
  EXPECT_EQ(ok("Get_simulation_step"), "1");
}

}  // namespace
}  // namespace kavro::service_testing
