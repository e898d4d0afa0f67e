#pragma once
// An enumeration over values copied when the section was opened, so later writes do not move
// the indexes under the reader.
#include <cstddef>
#include <vector>

#include "platform/store/settings_store.h"

namespace quorvels {

class SnapshotEnumeration : public ValueEnumeration {
 public:
  explicit SnapshotEnumeration(std::vector<EnumeratedValue> values);
  int Count() const override { return static_cast<int>(values_.size()); }
  std::size_t LongestName() const override { return longest_name_; }
  std::size_t LongestData() const override { return longest_data_; }
  bool Value(int j, EnumeratedValue& out) const override;

 private:
  std::vector<EnumeratedValue> values_;
  std::size_t longest_name_ = 0;
  std::size_t longest_data_ = 0;
};

}  // namespace quorvels
