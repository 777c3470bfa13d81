// Field: one named member of a record, the unit of the field lists that drive the JSON form.
#pragma once

#include <string_view>

namespace kavro {

// One travelling field of a record: its JSON key and the member it names. A record lists its
// travelling fields, in order, in `static constexpr auto fields()`; internal (lower-case) members
// are left out of that list and so never travel.
template <class Record, class Member>
struct Field {
  using Record_type = Record;
  using Member_type = Member;
  std::string_view name;
  Member Record::* member;
};

template <class Record, class Member>
Field(std::string_view, Member Record::*) -> Field<Record, Member>;

// True for records that carry a field list.
template <class T>
concept Record_with_fields = requires { T::fields(); };

}  // namespace kavro
