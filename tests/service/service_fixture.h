// The service tests' fixture: an App over a folder of its own, called through the method table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "service/app/app.h"
#include "service/app/method_table.h"
#include "simulation/base/random.h"
#include "simulation/json/json.h"
#include "tests/support/decision_sets.h"
#include "tests/support/shipped_settings.h"

namespace kavro::service_testing {

// A temporary simulation folder (ending in '/'), removed with the fixture.
class Simulation_folder {
 public:
  Simulation_folder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("kavro_service_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "config");
  }
  ~Simulation_folder() { std::filesystem::remove_all(path_); }
  Simulation_folder(const Simulation_folder&) = delete;
  Simulation_folder& operator=(const Simulation_folder&) = delete;

  std::string path() const { return path_.string() + "/"; }
  // A saves folder of its own, inside the temporary folder.
  std::filesystem::path saves() const { return path_ / "saves"; }
  void write_sim_config(std::string_view text) const {
    std::ofstream(path_ / "config" / "sim_config.json", std::ios::binary) << text;
  }
  void write_rules(std::string_view text) const {
    std::filesystem::create_directories(path_ / "defaults");
    std::ofstream(path_ / "defaults" / "rules.json", std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

// An App over its own folder, with the method table the shells use. Every helper call takes the
// arguments as the JSON array text the page sends.
class Service_test : public ::testing::Test {
 protected:
  Service_test() : app_(folder_.path(), folder_.saves()), table_(app_) { random::set_seed(20240601); }

  [[nodiscard]] Call_result call(std::string_view method, std::string_view arguments = "[]") {
    return table_.call(method, arguments);
  }
  // The JSON result of a call that must succeed.
  std::string ok(std::string_view method, std::string_view arguments = "[]") {
    const Call_result result = call(method, arguments);
    EXPECT_TRUE(result.has_value()) << method << arguments << " failed: " << result.error().text;
    return result.value_or("");
  }
  // The error text of a call that must fail in the method itself.
  std::string failure(std::string_view method, std::string_view arguments = "[]") {
    const Call_result result = call(method, arguments);
    if (result) {
      ADD_FAILURE() << method << arguments << " gave " << *result;
      return "";
    }
    EXPECT_EQ(result.error().kind, Call_error_kind::failed) << result.error().text;
    return result.error().text;
  }
  // Reads a record from a call's JSON result.
  template <class T>
  T record(std::string_view method, std::string_view arguments = "[]") {
    T value{};
    EXPECT_TRUE(json::read_text(ok(method, arguments), value)) << method << arguments;
    return value;
  }

  // Loads a configuration of `population_size` customers and starts a new game with it.
  void new_game(std::int64_t population_size = 500) {
    folder_.write_sim_config(shipped_sim_config_with_population(population_size));
    ASSERT_EQ(ok("Initial_app_load"), "null");
    ASSERT_EQ(ok("New_simulation"), "-1");
  }

  void submit(const Decisionsold& decisions, std::int64_t company = 0) {
    std::string arguments = "[";
    arguments += std::to_string(company);
    arguments += ',';
    arguments += json::write(decisions);
    arguments += ']';
    ASSERT_EQ(ok("Submit_decisions", arguments), "null");
  }
  // Submits sensible decisions and runs the month; returns the new Step's JSON.
  std::string play_month() {
    submit(sensible_decisions());
    return ok("Trigger_simulation", "[true]");
  }

  Simulation_folder folder_;
  App app_;
  Method_table table_;
};

}  // namespace kavro::service_testing
