#pragma once
// Named text values kept per user under an application and a section. Names compare without
// regard to letter case. Every operation may throw StoreError when the backing cannot be read
// or written; the message names the file (or key) and the reason.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvels {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value read back by index, as the scheme catalog enumerates the section.
struct EnumeratedValue {
  std::string name;
  std::string data;
  std::size_t byte_count = 0;  // bytes of data plus one terminating zero
};

// A snapshot of one section taken when it was opened, in the order in which the values were
// first created.
class ValueEnumeration {
 public:
  virtual ~ValueEnumeration() = default;
  virtual int Count() const = 0;
  virtual std::size_t LongestName() const = 0;  // characters, without terminator
  virtual std::size_t LongestData() const = 0;  // bytes, terminating zero counted
  // False when index j cannot be read (the catalog skips it).
  virtual bool Value(int j, EnumeratedValue& out) const = 0;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string ReadSetting(std::string_view application, std::string_view section,
                                  std::string_view name, std::string_view default_text) = 0;
  virtual void WriteSetting(std::string_view application, std::string_view section,
                            std::string_view name, std::string_view text) = 0;
  virtual void RemoveSetting(std::string_view application, std::string_view section,
                             std::string_view name) = 0;
  // Null when nothing is stored for the pair (the section does not exist).
  virtual std::unique_ptr<ValueEnumeration> OpenForEnumeration(std::string_view application,
                                                               std::string_view section) = 0;
};

}  // namespace quorvels
