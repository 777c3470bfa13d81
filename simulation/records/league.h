// The records of the league table, the market-share history and the end of a game.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/list.h"

namespace kavro {

// One company's month as a market observer sees it: the figures a company publishes or the
// market shows, never its plans, staff or costs.
struct League_row {
  std::int64_t Rank = 0;           ///< 1 for the largest market share of the month
  std::int64_t Company = 0;        ///< the company's index
  std::string Name;                ///< the company's name
  bool Player = false;             ///< true for the player's company
  float Market_share = 0;          ///< percent of all units sold in the month
  std::int64_t Products_sold = 0;  ///< units sold in the month
  double Price = 0;                ///< the price customers paid
  float Quality = 0;               ///< the product's quality factor
  double Revenue = 0;              ///< the month's sales
  double Net_income = 0;           ///< the month's net profit
  double Balance = 0;              ///< cash at the end of the month
  bool Bankrupt = false;           ///< past its credit limit at the end of the month: out of the market

  static constexpr auto fields() {
    using R = League_row;
    return std::tuple{Field{"Rank", &R::Rank},
                      Field{"Company", &R::Company},
                      Field{"Name", &R::Name},
                      Field{"Player", &R::Player},
                      Field{"Market_share", &R::Market_share},
                      Field{"Products_sold", &R::Products_sold},
                      Field{"Price", &R::Price},
                      Field{"Quality", &R::Quality},
                      Field{"Revenue", &R::Revenue},
                      Field{"Net_income", &R::Net_income},
                      Field{"Balance", &R::Balance},
                      Field{"Bankrupt", &R::Bankrupt}};
  }
};

// One company's market share in every simulated month (index = month).
struct Market_share_series {
  std::int64_t Company = 0;  ///< the company's index
  std::string Name;          ///< the company's name
  bool Player = false;       ///< true for the player's company
  List<float> Shares;        ///< percent of all units sold, one per month

  static constexpr auto fields() {
    using R = Market_share_series;
    return std::tuple{Field{"Company", &R::Company}, Field{"Name", &R::Name}, Field{"Player", &R::Player},
                      Field{"Shares", &R::Shares}};
  }
};

// One company's place in the final ranking and the figures its score is made of.
struct Company_score {
  std::int64_t Rank = 0;         ///< 1 for the highest score
  std::int64_t Company = 0;      ///< the company's index
  std::string Name;              ///< the company's name
  bool Player = false;           ///< true for the player's company
  double Equity = 0;             ///< cash plus the book value of machines and warehouses, minus loans
  double Cumulative_profit = 0;  ///< the net profit of every month, summed
  double Score = 0;              ///< equity plus cumulative profit
  float Market_share = 0;        ///< the last month's share; breaks a tie of scores
  bool Bankrupt = false;         ///< past its credit limit; ranks below every other company

  static constexpr auto fields() {
    using R = Company_score;
    return std::tuple{Field{"Rank", &R::Rank},        Field{"Company", &R::Company},
                      Field{"Name", &R::Name},        Field{"Player", &R::Player},
                      Field{"Equity", &R::Equity},    Field{"Cumulative_profit", &R::Cumulative_profit},
                      Field{"Score", &R::Score},      Field{"Market_share", &R::Market_share},
                      Field{"Bankrupt", &R::Bankrupt}};
  }
};

// Whether the game has ended, and the ranking: final once ended, the standing so far before.
struct Game_result {
  bool Ended = false;              ///< true once no further month can be run
  std::string Reason;              ///< why it ended: "length" or "bankruptcy"; empty while it goes on
  std::int64_t Months_played = 0;  ///< months simulated
  std::int64_t Length = 0;         ///< months the game lasts; 0 is open-ended
  List<Company_score> Ranking;     ///< every company, best first
  double Debts = 0;                ///< the player's bank and bridge loans at the end of the last month
  double Credit_limit = 0;         ///< the debts past which a company is bankrupt; 0 for none

  static constexpr auto fields() {
    using R = Game_result;
    return std::tuple{Field{"Ended", &R::Ended},
                      Field{"Reason", &R::Reason},
                      Field{"Months_played", &R::Months_played},
                      Field{"Length", &R::Length},
                      Field{"Ranking", &R::Ranking},
                      Field{"Debts", &R::Debts},
                      Field{"Credit_limit", &R::Credit_limit}};
  }
};

}  // namespace kavro
