// A month's figures, once reported, never change: every query of a past month answers the same,
// field for field, after later months, after undoing one and after playing it again.
#include <map>
#include <string>

#include "tests/service/service_fixture.h"

namespace kavro::service_testing {
namespace {

// "[inner]", built by appending: g++ 12 takes "[" + text for an overlapping copy and warns.
std::string in_brackets(const std::string& inner) {
  std::string text = "[";
  text += inner;
  text += ']';
  return text;
}

class Past_months : public Service_test {
 protected:
  static constexpr std::int64_t companies = 4;

  // Every answer about month `month`, keyed by the call. The whole-game lists (history, messages,
  // share history) are cut to the months up to `month`.
  std::map<std::string, std::string> answers_about(std::int64_t month) {
    std::map<std::string, std::string> answers;
    const std::string m = std::to_string(month);
    const auto ask = [&](const std::string& method, const std::string& arguments) {
      answers[method + arguments] = ok(method, arguments);
    };
    ask("Get_league_table", in_brackets(m));
    for (std::int64_t company = 0; company < companies; ++company) {
      std::string company_month = "[";
      company_month += std::to_string(company) + "," + m;
      for (const char* list : {"Assets", "Liabilities", "Income_statement"}) {
        ask("Get_accounting_data", company_month + ",\"" + list + "\"]");
      }
      for (const char* method : {"Get_financial_report", "Get_sales_statistics", "Get_marketing_statistics",
                                 "Get_product_statistics", "Get_production_report", "Get_past_decisions"}) {
        ask(method, company_month + "]");
      }
      for (const char* group : {"General", "Marketing", "Production"}) {
        ask("Get_personelle_report", company_month + ",\"" + group + "\"]");
      }
      const auto history = nlohmann::json::parse(ok("Get_history", in_brackets(std::to_string(company))));
      for (const auto& [series, values] : history.items()) {
        answers["Get_history " + std::to_string(company) + " " + series] =
            values.is_array() && values.size() > static_cast<std::size_t>(month) ? values[month].dump() : "missing";
      }
    }
    for (const Message& message : record<List<Message>>("Get_messages", "[0]")) {
      if (message.Step <= month) answers["Get_messages " + m] += message.Severity + ": " + message.Text + "\n";
    }
    const auto shares = nlohmann::json::parse(ok("Get_market_share_history"));
    for (const auto& series : shares) {
      answers["Get_market_share_history " + series["Name"].get<std::string>()] =
          nlohmann::json(std::vector<nlohmann::json>(series["Shares"].begin(), series["Shares"].begin() + month + 1))
              .dump();
    }
    return answers;
  }

  void play_month(std::int64_t month) {
    Decisionsold decisions = sensible_decisions();
    // Months that move every kind of figure: loans taken and repaid, machines and warehouses
    // bought and sold.
    decisions.Increase_of_loans = month % 3 == 0 ? 300000.0f : -100000.0f;
    decisions.Purchase_of_machines = month % 2;
    decisions.Selling_of_machines = month == 3;
    decisions.Purchase_of_warehouses = month == 1 ? 1 : month == 4 ? -1 : 0;
    submit(decisions);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Call_result step = call("Trigger_simulation", "[true]");
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(step) << step.error().text;
    ASSERT_EQ(*step, std::to_string(month));
  }

  void expect_same(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after,
                   const std::string& when) {
    ASSERT_EQ(before.size(), after.size()) << when;
    for (const auto& [call, answer] : before) EXPECT_EQ(after.at(call), answer) << call << " " << when;
  }
};

TEST_F(Past_months, AnswerTheSameAfterLaterMonthsAnUndoAndTheMonthPlayedAgain) {
  folder_.write_sim_config(shipped_sim_config_with_population(3000));
  // Interest and promotion that lasts, but no credit limit: a market this small would make the
  // companies bankrupt before the months to compare.
  folder_.write_rules(R"({"Interest_rate": 0.01, "Bridge_loan_interest_rate": 0.03, "Promotion_appeal": 1,
                          "Promotion_memory": 0.5, "Product_lifetime": 4, "Starting_ownership": 1})");
  ASSERT_EQ(ok("Initial_app_load"), "null");
  ASSERT_EQ(ok("Start_game", in_brackets(json::write(Game_setup{"Ada", companies - 1, "normal", 24, 17}))), "-1");
  for (std::int64_t month = 0; month < 3; ++month) play_month(month);
  const auto month_0 = answers_about(0);
  const auto month_2 = answers_about(2);
  for (std::int64_t month = 3; month < 6; ++month) play_month(month);
  expect_same(month_0, answers_about(0), "after three later months");
  expect_same(month_2, answers_about(2), "after three later months");
  ASSERT_EQ(ok("Revert_simulation"), "4");
  expect_same(month_0, answers_about(0), "after undoing a month");
  expect_same(month_2, answers_about(2), "after undoing a month");
  play_month(5);
  expect_same(month_2, answers_about(2), "after playing the undone month again");
}

}  // namespace
}  // namespace kavro::service_testing
