// Tests of the JSON form of the records: golden texts, the reading rules and round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "simulation/base/interval.h"
#include "simulation/json/json.h"
#include "simulation/records/company.h"
#include "simulation/records/customer.h"
#include "simulation/records/decisions.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/reports.h"
#include "simulation/records/sim_config.h"
#include "simulation/records/views.h"

namespace kavro {
namespace {

// The whole text is compared, so key order counts as well as names: lists without storage are
// null, while a part with no travelling fields, such as Finances, is still written as an empty
// object.
TEST(JsonWrite, AllZeroDecisionsHasTheExactShape) {
  EXPECT_EQ(
      json::write(Decisions{}),
      R"({"Predictions":{"Sales_prediction":0},"Finances":{},"Marketing":{"Price":0,"Product":{"Materials":{"Quality":0,"Ecology":0,"Ethical_sourcing":0},"Manufacturing":{"Quality":0,"Durability":0,"Ecological_energy":0,"Material_efficiency":0}},"Promotion":{"Quantity":0,"Style_quality":0,"Style_ecology":0,"Style_ethics":0,"Style_durability":0}},"Employees":{"Production_actions":null,"Marketing_actions":null},"Production":{"Production_goal":0,"Machines":null,"Logistics":null}})");
}

TEST(JsonWrite, FreshRecordsWriteNullListsAndAbsentReferences) {
  const std::string report = json::write(Report{});
  EXPECT_NE(report.find(R"("Invoice_log":null,"Assets":null,"Liabilities":null)"), std::string::npos) << report;
  EXPECT_NE(json::write(Employee{}).find(R"("Global_effect":null)"), std::string::npos);

  // Internal fields never travel: ten keys of thirteen.
  const auto parsed = json::parse(json::write(Personelle_sub_report{}));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->members.size(), 10u);
  EXPECT_EQ(json::write(Employee_action{}).find("status"), std::string::npos);
}

TEST(JsonWrite, ListsRememberWhetherTheyWereGivenStorage) {
  Machine machine;
  EXPECT_NE(json::write(machine).find(R"("Assigned_workers_ids":null)"), std::string::npos);
  // Adding and then clearing leaves an empty list that has had storage. That one is written as [],
  // while the untouched list above is written as null, so emptiness alone does not decide the
  // text.
  machine.Assigned_workers_ids.push_back(4);
  machine.Assigned_workers_ids.clear();
  EXPECT_NE(json::write(machine).find(R"("Assigned_workers_ids":[])"), std::string::npos);
  const Machine copy = machine;  // the state survives a copy
  EXPECT_NE(json::write(copy).find(R"("Assigned_workers_ids":[])"), std::string::npos);
}

// `single` picks the float or the double overload. Cast to float, 0.147 is no longer exactly that
// number, and printing it with a double's precision would show the extra digits. The cases also
// fix where exponents begin: 1e6 is written out in full, 1e21 and 1e-7 are not, and the exponent
// has no padding zero.
TEST(JsonWrite, NumbersUseTheShortestTextOfTheirOwnPrecision) {
  struct Case {
    double value;
    bool single;
    const char* text;
  };
  const Case cases[] = {
      {0.147, true, "0.147"},      {0.005, true, "0.005"},    {96.2, true, "96.2"},
      {100, true, "100"},          {1e21, true, "1e+21"},     {1e-7, true, "1e-7"},
      {-0.0, true, "-0"},          {0.1, false, "0.1"},       {1e6, false, "1000000"},
      {-416.67, false, "-416.67"}, {1.5e-7, false, "1.5e-7"}, {123456789012.5, false, "123456789012.5"},
  };
  for (const Case& c : cases) {
    std::string out;
    if (c.single) {
      json::append(out, static_cast<float>(c.value));
    } else {
      json::append(out, c.value);
    }
    EXPECT_EQ(out, c.text) << "value " << c.value;
  }
  std::string whole;
  json::append(whole, std::int64_t{-9000});
  EXPECT_EQ(whole, "-9000");
}

// JSON has no way to write NaN or infinity, so null takes their place and the text can still be
// parsed.
TEST(JsonWrite, NonFiniteFiguresTravelAsNull) {
  Sales_statistics stats;
  stats.Market_share = std::numeric_limits<float>::quiet_NaN();
  stats.Avr_price_factor = std::numeric_limits<float>::infinity();
  const std::string text = json::write(stats);
  EXPECT_NE(text.find(R"("Market_share":null)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("Avr_price_factor":null)"), std::string::npos) << text;
  EXPECT_TRUE(json::parse(text)) << "the document stays valid JSON";
}

TEST(JsonWrite, StringsAreEscaped) {
  Effect effect;
  effect.Name = "a \"b\"\n\\";
  effect.Description = std::string("\x01", 1);
  EXPECT_EQ(json::write(effect), R"({"Id":0,"Name":"a \"b\"\n\\","Description":"\u0001"})");
}

// Text that is not UTF-8 (an error naming a method the page sent, a file path) still makes valid
// JSON: each byte of a broken sequence becomes U+FFFD, well-formed sequences are kept.
TEST(JsonWrite, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  // The three UTF-8 bytes of U+FFFD. One is expected per broken byte, not per broken sequence: the
  // two bytes E2 82 of a cut-off sequence give two replacements.
  const std::string replacement = "\xEF\xBF\xBD";
  // In the second case the literal is split before "b" because a hex escape takes in every hex
  // digit that follows, and 'b' is one.
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},  // kept
      {"a\xFF"
       "b",
       "\"a" + replacement + "b\""},                                            // a byte that never starts UTF-8
      {"\x80", "\"" + replacement + "\""},                                      // a stray continuation byte
      {"\xE2\x82", "\"" + replacement + replacement + "\""},                    // a sequence cut off
      {"\xC0\xAF", "\"" + replacement + replacement + "\""},                    // an overlong '/'
      {"\xED\xA0\x80", "\"" + replacement + replacement + replacement + "\""},  // a surrogate
      {"\xF4\x90\x80\x80", "\"" + replacement + replacement + replacement + replacement + "\""},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    std::string out;
    json::append_string(out, c.text);
    EXPECT_EQ(out, c.written);
    EXPECT_TRUE(json::parse(out).has_value()) << out;
  }
}

TEST(JsonRead, KeysMatchExactlyOrIgnoringCaseAndUnknownKeysAreIgnored) {
  Decisionsold decisions;
  decisions.Dividends = 7;
  // The unknown "Colour" is passed over without making the read fail, and both other keys find
  // their fields despite the different case.
  EXPECT_TRUE(json::read_text(R"({"selling_price": 12.5, "Colour": "red", "MARKETING": 3})", decisions));
  EXPECT_EQ(decisions.Selling_price, 12.5f);
  EXPECT_EQ(decisions.Marketing, 3.0f);
  EXPECT_EQ(decisions.Dividends, 7.0f) << "absent keys keep their value";
}

TEST(JsonRead, ExactMatchWinsOverCaseInsensitiveOne) {
  Decisions::Materials_part materials;
  // Both keys fit the same field; the value under the exact spelling, 2, must be the one that
  // stays.
  EXPECT_TRUE(json::read_text(R"({"quality": 1, "Quality": 2})", materials));
  EXPECT_EQ(materials.Quality, 2.0f);
}

// A false result does not mean that nothing was read. The field with the unusable value keeps what
// it had, and since Selling_price comes after the bad value in each text, its 4 shows that reading
// goes on. The range cases lie just outside their types: a float ends near 3.4e38, and
// 9223372036854775808 is one more than the largest int64.
TEST(JsonRead, WrongKindIsSkippedAndReportedWhileTheRestIsApplied) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"text for a number", R"({"Marketing": "lots", "Selling_price": 4, "Purchase_of_machines": 2})"},
      {"fraction for an int64", R"({"Purchase_of_machines": 2.5, "Selling_price": 4})"},
      {"float32 out of range", R"({"Marketing": 1e39, "Selling_price": 4})"},
      {"int64 out of range", R"({"Purchase_of_machines": 9223372036854775808, "Selling_price": 4})"},
      {"object for a number", R"({"Marketing": {}, "Selling_price": 4})"},
  };
  for (const Case& c : cases) {
    Decisionsold decisions;
    decisions.Marketing = 9;
    decisions.Purchase_of_machines = 1;
    EXPECT_FALSE(json::read_text(c.text, decisions)) << c.name;
    EXPECT_EQ(decisions.Marketing, 9.0f) << c.name;
    EXPECT_EQ(decisions.Selling_price, 4.0f) << c.name;
  }
}

TEST(JsonRead, MalformedTextChangesNothing) {
  Sim_config config;
  config.Population_size = 5;
  EXPECT_FALSE(json::read_text("{", config));
  // This text breaks off after a complete pair, so the 7 must not be stored before the whole text
  // has proved well formed.
  EXPECT_FALSE(json::read_text(R"({"Population_size": 7,)", config));
  EXPECT_FALSE(json::read_text("", config));
  EXPECT_EQ(config.Population_size, 5);
}

TEST(JsonRead, Float32ComesFromTheNumbersOwnText) {
  // 0.1000000024 is the float nearest 0.1; a text just past the half-way point between two
  // floats must round by its own digits, not after a detour through double.
  External_factors factors;
  // The Inflation text lies a hair above 1 + 2^-24, the midpoint between 1 and the next float, 1 +
  // 2^-23. Read as a double first, it would lose its last digit and become the midpoint itself,
  // which then rounds to the even neighbour, 1. Rounded directly it gives the upper float,
  // 1.00000011920928955078125.
  ASSERT_TRUE(json::read_text(R"({"Tax_rate": 0.147, "Inflation": 1.00000005960464477539062500001})", factors));
  EXPECT_EQ(factors.Tax_rate, 0.147f);
  EXPECT_EQ(factors.Inflation, 1.00000011920928955078125f);
  EXPECT_EQ(json::write(factors).find("0.147") != std::string::npos, true);
}

TEST(JsonRead, NullResetsListsAndOptionalsAndLeavesScalars) {
  Employee employee;
  employee.Global_effect = Effect{1, "a", "b"};
  employee.Skill = 2;
  // Null empties the optional but leaves the scalar at 2, and neither counts as a failed read.
  ASSERT_TRUE(json::read_text(R"({"Global_effect": null, "Skill": null})", employee));
  EXPECT_FALSE(employee.Global_effect.has_value());
  EXPECT_EQ(employee.Skill, 2.0f);

  // The optional is empty at this point, so reading an object has to create the value before
  // filling it.
  ASSERT_TRUE(json::read_text(R"({"Global_effect": {"Name": "x"}})", employee));
  ASSERT_TRUE(employee.Global_effect.has_value());
  EXPECT_EQ(employee.Global_effect->Name, "x");

  Machine machine;
  ASSERT_TRUE(json::read_text(R"({"Assigned_workers_ids": []})", machine));
  EXPECT_FALSE(machine.Assigned_workers_ids.is_null());
  // Null takes the list back to the state without storage, which [] had just ended, so both states
  // survive the way through JSON.
  ASSERT_TRUE(json::read_text(R"({"Assigned_workers_ids": null})", machine));
  EXPECT_TRUE(machine.Assigned_workers_ids.is_null());
}

// Fills every travelling field with a distinct non-zero value, driven by the field list, so a
// round trip exercises every field of every record.
struct Sample_filler {
  // One counter runs through the whole record, nested parts included, so two fields of the same
  // numeric type get different values and a swap between them would change the text.
  int counter = 0;
  void fill(bool& v) { v = (++counter % 2) == 0; }
  // The first values are 4, 11 and 18; none can be 0, which is what a forgotten field would hold.
  void fill(std::int64_t& v) { v = -3 + 7 * ++counter; }
  void fill(float& v) { v = 0.1f * static_cast<float>(++counter); }
  void fill(double& v) { v = 1e5 / static_cast<double>(++counter); }
  // The quotes make each string go through escaping and back.
  void fill(std::string& v) { v = "text \"" + std::to_string(++counter) + "\""; }
  template <class T>
  void fill(List<T>& list) {
    // One filled item and one default item, so a list carries null lists and absent optionals
    // inside its elements as well as real values.
    T item{};
    fill(item);
    list.push_back(item);
    list.push_back(T{});
  }
  template <class T>
  void fill(std::optional<T>& value) {
    value.emplace();
    fill(*value);
  }
  template <Record_with_fields T>
  void fill(T& record) {
    // Calls the matching fill for each member named in the record's field list, in list order.
    // Nested records come back to this overload, and a field added to the list is covered without
    // a change here.
    std::apply([&](const auto&... field) { (fill(record.*(field.member)), ...); }, T::fields());
  }
};

template <class T>
class JsonRoundTrip : public testing::Test {};
using Travelling_records =
    testing::Types<Decisions, Decisionsold, Employee_action, Employee, Effect, Machine, Warehouse, External_factors,
                   FinanceReportEntry, Financial_Report, Balance_sheet, Product_statistics, Marketing_statistics,
                   Personelle_sub_report, Personelle_report, Production_report, Sales_statistics, Sales_report,
                   Purchasing_statistics, Report, Company, Product, Offer, Customer, Owned_product, Sim_config,
                   Interval, Staff_group, Company_state, Company_history, Forecast, Message>;
TYPED_TEST_SUITE(JsonRoundTrip, Travelling_records);

// The texts are compared, not the records: internal fields do not travel, so the copy may differ
// from the original there. A field lost in reading would be written with its default the second
// time and make the texts differ. It also needs each number's text to read back to the same value.
TYPED_TEST(JsonRoundTrip, WriteReadWriteGivesTheSameText) {
  TypeParam original{};
  Sample_filler{}.fill(original);
  const std::string first = json::write(original);
  TypeParam copy{};
  ASSERT_TRUE(json::read_text(first, copy)) << first;
  EXPECT_EQ(json::write(copy), first);
}

}  // namespace
}  // namespace kavro
