// kavro-record-mirrors: writes the page's record mirrors and the finance entry group
// enumeration from the same C++ field lists that drive the JSON form, so the two cannot drift.
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>

#include "simulation/records/company.h"
#include "simulation/records/decisions.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/finance.h"
#include "simulation/records/reports.h"
#include "simulation/records/views.h"

namespace kavro {
namespace {

template <class T>
struct Is_list : std::false_type {
  using element = void;
};
template <class T>
struct Is_list<List<T>> : std::true_type {
  using element = T;
};
template <class T>
struct Is_optional : std::false_type {
  using element = void;
};
template <class T>
struct Is_optional<std::optional<T>> : std::true_type {
  using element = T;
};

// Emits one JavaScript class per record, named records first; records without a name of
// their own (the parts of Decisions) are named after the path that leads to them.
class Mirror_writer {
 public:
  // Names a record; call for every named record before write_classes.
  template <Record_with_fields T>
  void name(const std::string& name) {
    names_[typeid(T)] = name;
  }

  // Emits the class of a named record and of every record it holds.
  template <Record_with_fields T>
  void add() {
    queue_class<T>(names_.at(typeid(T)));
  }

  std::string text() const {
    std::ostringstream out;
    out << "// Generated at build time from the C++ field lists of the records; do not edit.\n\n";
    out << "export const Finance_entry_group = Object.freeze({\n";
    for (std::size_t i = 0; i < finance_entry_group_names.size(); ++i)
      out << "  " << finance_entry_group_names[i] << ": " << i << ",\n";
    out << "});\n\n";
    out << "// Accepts a record or its JSON text.\n"
           "function source_of(source) {\n"
           "  if (typeof source === 'string') return JSON.parse(source);\n"
           "  return source ?? {};\n"
           "}\n\n"
           "function mirror(value, Kind) {\n"
           "  return value == null ? null : new Kind(value);\n"
           "}\n\n"
           "function mirror_list(value, Kind) {\n"
           "  return value == null ? null : value.map((item) => new Kind(item));\n"
           "}\n";
    for (const auto& [name, body] : classes_) out << "\n" << body;
    return out.str();
  }

 private:
  std::map<std::type_index, std::string> names_;
  std::map<std::string, std::string> classes_;  // by name, so the output is stable

  template <Record_with_fields T>
  std::string name_for(const std::string& fallback) {
    const auto found = names_.find(typeid(T));
    return found == names_.end() ? fallback : found->second;
  }

  template <Record_with_fields T>
  void queue_class(const std::string& name) {
    if (classes_.contains(name)) return;
    classes_[name] = "";  // reserve the name before nested records are visited
    std::ostringstream body;
    body << "export class " << name << " {\n  constructor(source = {}) {\n    const data = source_of(source);\n";
    std::apply(
        [&](const auto&... field) {
          ((body << "    this." << field.name << " = " << conversion(field, name) << ";\n"), ...);
        },
        T::fields());
    body << "  }\n}\n";
    classes_[name] = body.str();
  }

  template <class F>
  std::string conversion(const F& field, const std::string& owner) {
    using M = typename F::Member_type;
    const std::string value = "data." + std::string(field.name);
    const std::string nested_name = owner + "_" + std::string(field.name);
    if constexpr (Record_with_fields<M>) {
      const std::string kind = name_for<M>(nested_name);
      queue_class<M>(kind);
      return "mirror(" + value + ", " + kind + ")";
    } else if constexpr (Is_optional<M>::value && Record_with_fields<typename Is_optional<M>::element>) {
      using E = typename Is_optional<M>::element;
      const std::string kind = name_for<E>(nested_name);
      queue_class<E>(kind);
      return "mirror(" + value + ", " + kind + ")";
    } else if constexpr (Is_list<M>::value && Record_with_fields<typename Is_list<M>::element>) {
      using E = typename Is_list<M>::element;
      const std::string kind = name_for<E>(nested_name);
      queue_class<E>(kind);
      return "mirror_list(" + value + ", " + kind + ")";
    } else {
      return value;
    }
  }
};

}  // namespace
}  // namespace kavro

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kavro-record-mirrors OUTPUT.js\n";
    return 2;
  }
  using namespace kavro;
  Mirror_writer writer;
  // Every name first, so a record nested in another is emitted under its own name.
  const auto each_mirror = [&](auto action) {
    action.template operator()<Decisions>("Decisions");
    action.template operator()<Decisionsold>("Decisionsold");
    action.template operator()<Effect>("Effect");
    action.template operator()<Employee>("Employee");
    action.template operator()<Employee_action>("Employee_action");
    action.template operator()<Machine>("Machine");
    action.template operator()<External_factors>("External_factors");
    action.template operator()<FinanceReportEntry>("FinanceReportEntry");
    action.template operator()<Financial_Report>("Financial_Report");
    action.template operator()<Product_statistics>("Product_statistics");
    action.template operator()<Marketing_statistics>("Marketing_statistics");
    action.template operator()<Personelle_sub_report>("Personelle_sub_report");
    action.template operator()<Production_report>("Production_report");
    action.template operator()<Sales_statistics>("Sales_statistics");
    action.template operator()<Warehouse>("Warehouse");
    action.template operator()<Product>("Product");
    action.template operator()<Staff_group>("Staff_group");
    action.template operator()<Company_state>("Company_state");
    action.template operator()<Company_history>("Company_history");
    action.template operator()<Forecast>("Forecast");
    action.template operator()<Message>("Message");
  };
  each_mirror([&]<class T>(const char* name) { writer.name<T>(name); });
  each_mirror([&]<class T>(const char*) { writer.add<T>(); });
  std::ofstream out(argv[1], std::ios::binary);
  out << writer.text();
  if (!out) {
    std::cerr << "kavro-record-mirrors: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
