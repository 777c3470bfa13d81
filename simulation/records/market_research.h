// The records of the market's research: why customers bought or passed each offer in a month,
// what they value and how the player's demand would follow its price.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/list.h"

namespace kavro {

// How the customers of a month met one company's offer. Every customer is counted once per
// company, by the first reason that holds in this order: Sold_out, Above_price, Below_threshold,
// then Rated_first or Preferred_other; so the five add up to the customers of the market.
struct Customer_counts {
  std::int64_t Rated_first = 0;      ///< could buy it and rated it above every other offer they could buy
  std::int64_t Bought = 0;           ///< of those, customers who took at least one unit
  std::int64_t Sold_out = 0;         ///< came when its stock was gone (or it had left the market)
  std::int64_t Above_price = 0;      ///< its price was above what they would pay for it
  std::int64_t Below_threshold = 0;  ///< rated it below their purchase threshold
  std::int64_t Preferred_other = 0;  ///< could buy it and rated another offer higher

  static constexpr auto fields() {
    using R = Customer_counts;
    return std::tuple{Field{"Rated_first", &R::Rated_first},
                      Field{"Bought", &R::Bought},
                      Field{"Sold_out", &R::Sold_out},
                      Field{"Above_price", &R::Above_price},
                      Field{"Below_threshold", &R::Below_threshold},
                      Field{"Preferred_other", &R::Preferred_other}};
  }
  friend bool operator==(const Customer_counts&, const Customer_counts&) = default;
};

// The market's own counts of one month.
struct Market_counts {
  std::int64_t Month = 0;               ///< the month counted; 0 before the first month of the game
  std::int64_t Customers = 0;           ///< customers in the market
  List<Customer_counts> Companies;      ///< one per company
  std::int64_t Customers_unserved = 0;  ///< customers who found no offer they would buy
  std::int64_t Units_unserved = 0;      ///< the units those customers were missing

  static constexpr auto fields() {
    using R = Market_counts;
    return std::tuple{Field{"Month", &R::Month}, Field{"Customers", &R::Customers}, Field{"Companies", &R::Companies},
                      Field{"Customers_unserved", &R::Customers_unserved}, Field{"Units_unserved", &R::Units_unserved}};
  }
  friend bool operator==(const Market_counts&, const Market_counts&) = default;
};

// What customers weigh, each as a figure: the average preference of the population, or an
// offer's merit over the market's average offer (for the price, the average price over its own). Promotion is the
// offer's coolness with promotion's appeal; value for money is its quality per unit of price.
struct Market_weights {
  float Price = 0;
  float Quality = 0;
  float Ecology = 0;
  float Durability = 0;
  float Promotion = 0;
  float Value_for_money = 0;

  static constexpr auto fields() {
    using R = Market_weights;
    return std::tuple{Field{"Price", &R::Price},         Field{"Quality", &R::Quality},
                      Field{"Ecology", &R::Ecology},     Field{"Durability", &R::Durability},
                      Field{"Promotion", &R::Promotion}, Field{"Value_for_money", &R::Value_for_money}};
  }
};

// One company's offer in the research of a month.
struct Offer_research {
  std::int64_t Company = 0;
  std::string Name;
  bool Player = false;
  bool Bankrupt = false;
  double Price = 0;                ///< what customers paid
  float Quality = 0;               ///< the product's quality factor
  float Market_share = 0;          ///< percent of all units sold
  std::int64_t Products_sold = 0;  ///< units sold
  std::int64_t Units_short = 0;    ///< units customers who chose it wanted beyond its stock
  Customer_counts Customers;       ///< why customers bought it or passed it over
  Market_weights Standing;         ///< each merit over the average offer's: 1 is the average, above is better

  static constexpr auto fields() {
    using R = Offer_research;
    return std::tuple{Field{"Company", &R::Company},
                      Field{"Name", &R::Name},
                      Field{"Player", &R::Player},
                      Field{"Bankrupt", &R::Bankrupt},
                      Field{"Price", &R::Price},
                      Field{"Quality", &R::Quality},
                      Field{"Market_share", &R::Market_share},
                      Field{"Products_sold", &R::Products_sold},
                      Field{"Units_short", &R::Units_short},
                      Field{"Customers", &R::Customers},
                      Field{"Standing", &R::Standing}};
  }
};

// The player's demand at one price, every other offer as it stands.
struct Demand_point {
  double Price = 0;
  double Units = 0;      ///< units the customers who would choose the offer want
  double Customers = 0;  ///< customers who would choose it

  static constexpr auto fields() {
    using R = Demand_point;
    return std::tuple{Field{"Price", &R::Price}, Field{"Units", &R::Units}, Field{"Customers", &R::Customers}};
  }
};

// What the Market window shows.
struct Market_research {
  bool Counted = false;                 ///< false before the first month, and after loading an older save
  std::int64_t Month = -1;              ///< the game's step of the counted month
  std::int64_t Customers = 0;           ///< customers in the market
  Market_weights Weights;               ///< what customers value, on average
  List<Offer_research> Offers;          ///< one per company, in company order
  std::int64_t Customers_unserved = 0;  ///< customers who found no offer they would buy
  std::int64_t Units_unserved = 0;      ///< the units they were missing
  List<Demand_point> Demand_curve;      ///< the player's demand at other prices, lowest price first

  static constexpr auto fields() {
    using R = Market_research;
    return std::tuple{Field{"Counted", &R::Counted},
                      Field{"Month", &R::Month},
                      Field{"Customers", &R::Customers},
                      Field{"Weights", &R::Weights},
                      Field{"Offers", &R::Offers},
                      Field{"Customers_unserved", &R::Customers_unserved},
                      Field{"Units_unserved", &R::Units_unserved},
                      Field{"Demand_curve", &R::Demand_curve}};
  }
};

}  // namespace kavro
