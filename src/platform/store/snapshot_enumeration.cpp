/*
 * Answers reads by index from a vector it owns, with both maximum lengths worked out once during
 * construction.
 */
#include "platform/store/snapshot_enumeration.h"

#include <algorithm>
#include <utility>

namespace quorvels {

SnapshotEnumeration::SnapshotEnumeration(std::vector<EnumeratedValue> values)
    : values_(std::move(values)) {
  for (const auto& v : values_) {
    longest_name_ = std::max(longest_name_, v.name.size());
    longest_data_ = std::max(longest_data_, v.byte_count);
  }
}

bool SnapshotEnumeration::Value(int j, EnumeratedValue& out) const {
  // The range check comes first, so a bad index leaves out untouched.
  if (j < 0 || j >= Count()) return false;
  out = values_.at(static_cast<std::size_t>(j));
  return true;
}

}  // namespace quorvels
