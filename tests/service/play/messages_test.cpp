// The messages' texts from hand-made months: the digest, shortfalls, price cuts and bankruptcies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/play/market_messages.h"
#include "service/play/messages.h"

namespace kavro {
namespace {

// Feeds hand-built reports to the message writers, with no month simulated, and checks the
// sentences they produce. Company messages are read from one company's latest report; market
// messages from the report histories of a player and two rivals. Both lists are flattened to
// "severity text" strings, so one comparison covers the severity and the wording together. A final
// test covers how prices are written.
std::vector<std::string> texts(const List<Message>& messages) {
  std::vector<std::string> result;
  for (const Message& message : messages) result.push_back(message.Severity + " " + message.Text);
  return result;
}

bool has(const std::vector<std::string>& all, const std::string& text) {
  return std::ranges::find(all, text) != all.end();
}

// A month with the given price, and bank and bridge loans of `debts`.
Report month(std::int64_t step, double price, double debts = 0) {
  Report report;
  report.Month = step;
  report.Sales_report.Marketing_statistics.Price = price;
  // The debts go in as a single bridge loan, so a month's total debt is exactly the number passed
  // in.
  report.Balance_sheet.Liabilities.push_back(
      {"Bridge loan", group_value(Finance_entry_group::bridge_loans), "", true, debts});
  return report;
}

// The shortage follows from employees and surplus. With 44 employees, 43 work and a surplus of -2
// gives 45 places, so 2 more are needed. With 0 employees there is nobody to leave idle yet: -25
// gives 25 places, but 26 hires, because one of them will not run a machine.
TEST(Messages, TheDigestGivesTheBalanceAndItsChangeAndShortfallsAreCountedExactly) {
  struct Case {
    float employees;
    std::int64_t surplus;
    std::string warning;
  };
  // The least productive employee never runs a machine: 44 employees fill 43 of 45 places.
  const Case cases[] = {
      {44, -2,
       "warning Month 1: machines short of workers: 44 production employees for 45 places on the machines; "
       "2 more are needed to run every machine, since the least productive employee never runs one."},
      {0, -25,
       "warning Month 1: machines short of workers: 0 production employees for 25 places on the machines; "
       "26 more are needed to run every machine, since the least productive employee never runs one."},
  };
  for (const Case& c : cases) {
    Company company;
    Report report = month(0, 100);
    report.Personelle_report.Production.Number_of_employees = c.employees;
    report.Production_report.Worker_surplus = c.surplus;
    report.Sales_report.Company_sales_statistics.Products_sold = 1200;
    report.Sales_report.Company_sales_statistics.Market_share = 25;
    report.Balance_sheet.Bank_balance = 4'500'000;
    report.closing_stock = 5;
    // The two lines net to 120000 - 20000 = 100000, equal to the net profit below, so they agree
    // with both figures of 100’000 in the digest.
    report.Balance_sheet.Invoice_log.push_back(
        {"Products sold in stores", group_value(Finance_entry_group::sales), "", true, 120000});
    report.Balance_sheet.Invoice_log.push_back(
        {"Material costs", group_value(Finance_entry_group::production), "", true, -20000});
    report.Financial_Report.Net_Profit = 100000;
    company.Reports.push_back(report);
    const auto all = texts(company_messages(company, List<Message>::empty_list()));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(
        all[0],
        "info Month 1: sold 1\u2019200 units; revenue 120\u2019000 CHF; net income 100\u2019000 CHF; bank balance "
        "4\u2019500\u2019000 CHF (+100\u2019000 CHF in the month); market share 25.0%.");
    // The digest must come first, while the warning may stand anywhere after it.
    EXPECT_TRUE(has(all, c.warning)) << testing::PrintToString(all);
  }
}

TEST(Messages, APriceCutIsToldOnlyWhenTheShownPriceFellBankruptciesOnceAndDebtsNearTheLimit) {
  Game_state game;
  game.Rules.Credit_limit = 1000;
  game.Rivals = List<Rival>{{1, "price_fighter", "normal", 0}, {2, "all_rounder", "normal", 0}};
  game.Companies = List<Company>(std::vector<Company>(3));
  // With a limit of 1000, debts of 800 bring no warning and 801 does; 1500 is past the limit and
  // means bankruptcy.
  game.Companies[0].Reports = List<Report>{month(0, 100, 800), month(1, 100, 801), month(2, 100, 1500)};
  // 104.004 and 103.996 are both written as 104 CHF, so month 2 tells of no cut; 99.5 in month 3
  // does.
  game.Companies[1].Reports = List<Report>{month(0, 104.004), month(1, 103.996), month(2, 99.5)};
  game.Companies[1].Name = "Alder & Sons";
  // Bankrupt at the end of month 2 (index 1); its closed month asks nothing.
  game.Companies[2].Reports = List<Report>{month(0, 102), month(1, 102, 2000), month(2, 0, 2000)};
  game.Companies[2].Name = "Brightcore";

  const auto all = texts(market_messages(game, 0));
  // No report sets a market share, so all three companies tie and the player is ranked first every
  // month.
  const std::vector<std::string> expected = {
      "info Month 1: your company ranks 1 of 3 by market share.",
      "warning Month 2: your debts of 801 CHF are within 20 % of the credit limit of 1\u2019000 CHF; past it the "
      "company is bankrupt.",
      "warning Month 2: Brightcore is bankrupt: its debts of 2\u2019000 CHF passed the credit limit of 1\u2019000 CHF. "
      "It leaves the market.",
      "info Month 2: your company ranks 1 of 3 by market share.",
      "warning Month 3: your company is bankrupt: its debts of 1\u2019500 CHF passed the credit limit of 1\u2019000 "
      "CHF. "
      "The game has ended.",
      "info Month 3: Alder & Sons cut its price from 104 CHF to 99.50 CHF.",
      "info Month 3: your company ranks 1 of 3 by market share.",
  };
  // Whole lists are compared, so order counts and an extra message fails too, such as a second
  // bankruptcy or a cut from 102 to 0 for Brightcore.
  EXPECT_EQ(all, expected);
}

// Cents appear only when the rounded price has some: 103.996 rounds to 104.00 and loses them,
// 1234.5 gains a second digit.
TEST(Messages, PricesAreWrittenToTheCent) {
  EXPECT_EQ(price_text(104), "104 CHF");
  EXPECT_EQ(price_text(103.996), "104 CHF");
  EXPECT_EQ(price_text(1234.5), "1\u2019234.50 CHF");
  EXPECT_EQ(price_text(-0.05), "-0.05 CHF");
}

}  // namespace
}  // namespace kavro
