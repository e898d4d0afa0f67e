#include "store/memory_store.h"

#include <algorithm>
#include <cctype>

namespace quorvels {
namespace {

class SnapshotEnumeration : public ValueEnumeration {
 public:
  explicit SnapshotEnumeration(std::vector<EnumeratedValue> values) : values_(std::move(values)) {
    for (const auto& v : values_) {
      longest_name_ = std::max(longest_name_, v.name.size());
      longest_data_ = std::max(longest_data_, v.byte_count);
    }
  }
  int Count() const override { return static_cast<int>(values_.size()); }
  std::size_t LongestName() const override { return longest_name_; }
  std::size_t LongestData() const override { return longest_data_; }
  bool Value(int j, EnumeratedValue& out) const override {
    if (j < 0 || j >= Count()) return false;
    out = values_[static_cast<std::size_t>(j)];
    return true;
  }

 private:
  std::vector<EnumeratedValue> values_;
  std::size_t longest_name_ = 0;
  std::size_t longest_data_ = 0;
};

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

MemoryStore::Entry* MemoryStore::Find(std::string_view application, std::string_view section,
                                      std::string_view name) {
  for (auto& e : entries_) {
    if (SameName(e.application, application) && SameName(e.section, section) &&
        SameName(e.name, name)) {
      return &e;
    }
  }
  return nullptr;
}

std::string MemoryStore::ReadSetting(std::string_view application, std::string_view section,
                                     std::string_view name, std::string_view default_text) {
  log_.push_back("read " + std::string(name));
  const Entry* e = Find(application, section, name);
  return e ? e->text : std::string(default_text);
}

void MemoryStore::WriteSetting(std::string_view application, std::string_view section,
                               std::string_view name, std::string_view text) {
  log_.push_back("write " + std::string(name) + "=" + std::string(text));
  if (Entry* e = Find(application, section, name)) {
    e->text = std::string(text);  // keeps its place and the spelling it was created with
    return;
  }
  entries_.push_back({std::string(application), std::string(section), std::string(name),
                      std::string(text)});
}

void MemoryStore::RemoveSetting(std::string_view application, std::string_view section,
                                std::string_view name) {
  log_.push_back("remove " + std::string(name));
  std::erase_if(entries_, [&](const Entry& e) {
    return SameName(e.application, application) && SameName(e.section, section) &&
           SameName(e.name, name);
  });
}

std::unique_ptr<ValueEnumeration> MemoryStore::OpenForEnumeration(std::string_view application,
                                                                  std::string_view section) {
  std::vector<EnumeratedValue> values;
  for (const auto& e : entries_) {
    if (SameName(e.application, application) && SameName(e.section, section)) {
      values.push_back({e.name, e.text, e.text.size() + 1});
    }
  }
  if (values.empty()) return nullptr;
  return std::make_unique<SnapshotEnumeration>(std::move(values));
}

}  // namespace quorvels
