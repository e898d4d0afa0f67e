/*
 * Stores settings as REG_SZ values under HKEY_CURRENT_USER, in a key made of the base key, the
 * application and the section. Methods first check and widen the names, then do their registry
 * work inside AsStoreError, so callers see a registry failure as a StoreError. Single reads,
 * writes and removals open the key for that one call. ApplyChanges instead plans the whole section
 * in memory, writes only the differences and restores the earlier values if a write fails.
 * OpenForEnumeration copies the section into a RegistryEnumeration, which no longer needs the key.
 */
#include "platform/win32/registry_store.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/win32/registry.h"
#include "platform/win32/wide_text.h"

namespace quorvels::win32 {
namespace {

// Registry failures become the store's one kind of error, with the same message.
template <typename F>
auto AsStoreError(F&& f) -> decltype(f()) {
  // The result type is that of `f`, so work that returns nothing fits too. Exceptions other than
  // RegistryError pass through unchanged.
  try {
    return f();
  } catch (const RegistryError& e) {
    throw StoreError(e.what());
  }
}

std::wstring WidenPart(std::string_view what, std::string_view text) {
  try {
    return Widen(text);
  } catch (const NotUtf8Error&) {
    throw StoreError("settings store: " + std::string(what) + " is not valid UTF-8");
  }
}

// A value name is passed to the registry as a terminated string, so it cannot hold a NUL.
std::wstring ValueName(std::string_view name) {
  // With a NUL let through, "a\0b" would reach the value "a".
  if (name.find('\0') != std::string_view::npos) {
    throw StoreError("settings store: a value name cannot hold a NUL character");
  }
  return WidenPart("value name", name);
}

// The registry's limit for a value's name, in UTF-16 units.
constexpr std::size_t kMaxValueName = 16383;

// One value of the section as the batch leaves it, with the index it had before when it is a
// value that was there and keeps its place.
struct PlannedValue {
  RegistryValue value;
  // An index into the values read before the batch. An overwrite leaves it set; a value without it
  // is created at the end.
  std::optional<std::size_t> kept_from;
};

// The type counts as well: the same bytes under another type are rewritten as REG_SZ. Names are
// left out because an overwrite keeps the old spelling.
bool SameContent(const RegistryValue& a, const RegistryValue& b) {
  return a.type == b.type && a.data == b.data;
}

// Whether the value must be written: it is new, or its content changed.
bool NeedsWrite(const PlannedValue& p, const std::vector<RegistryValue>& before) {
  return !p.kept_from || !SameContent(p.value, before.at(*p.kept_from));
}

// With equal counts and no value lacking its old index, nothing was removed or moved. Removing A
// and writing it back with the same text still counts as a change, since A loses its place.
bool Unchanged(const std::vector<PlannedValue>& after, const std::vector<RegistryValue>& before) {
  return after.size() == before.size() &&
         std::none_of(after.begin(), after.end(),
                      [&](const PlannedValue& p) { return NeedsWrite(p, before); });
}

// A snapshot with one slot per registry index. A slot is empty when the value could not be read or
// is not REG_SZ, and it still counts, so the indexes match those of the key when it was read.
class RegistryEnumeration : public ValueEnumeration {
 public:
  explicit RegistryEnumeration(std::vector<std::optional<EnumeratedValue>> values)
      : values_(std::move(values)) {
    for (const auto& v : values_) {
      if (!v) continue;
      // Names are measured without a terminator, data with one, as byte_count includes it.
      longest_name_ = std::max(longest_name_, v->name.size());
      longest_data_ = std::max(longest_data_, v->byte_count);
    }
  }
  int Count() const override { return static_cast<int>(values_.size()); }
  std::size_t LongestName() const override { return longest_name_; }
  std::size_t LongestData() const override { return longest_data_; }
  // On false, for an index out of range or an empty slot, `out` is left untouched.
  bool Value(int j, EnumeratedValue& out) const override {
    if (j < 0 || j >= Count() || !values_.at(static_cast<std::size_t>(j))) return false;
    out = *values_.at(static_cast<std::size_t>(j));
    return true;
  }

 private:
  std::vector<std::optional<EnumeratedValue>> values_;
  std::size_t longest_name_ = 0;
  std::size_t longest_data_ = 0;
};

}  // namespace

std::wstring RegistryStore::KeyPath(std::string_view application, std::string_view section) const {
  const auto part = [](std::string_view what, std::string_view text) {
    // A backslash would add a level to the path and a NUL would end it early. The base key is not
    // tested this way, so it may span several levels.
    if (text.empty() || text.find('\\') != std::string_view::npos ||
        text.find('\0') != std::string_view::npos) {
      throw StoreError("settings store: unusable " + std::string(what) + " name \"" +
                       std::string(text) + "\"");
    }
    return WidenPart(std::string(what) + " name", text);
  };
  return WidenPart("base key", base_key_) + L"\\" + part("application", application) + L"\\" +
         part("section", section);
}

std::string RegistryStore::ReadSetting(std::string_view application, std::string_view section,
                                       std::string_view name, std::string_view default_text) {
  const std::wstring path = KeyPath(application, section);
  const std::wstring value_name = ValueName(name);
  return AsStoreError([&] {
    const auto key = RegistryKey::Open(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE);
    if (!key) return std::string(default_text);
    const auto value = key->Query(value_name);
    if (!value) return std::string(default_text);
    const auto text = StringData(*value);
    // A value of another type gives the default, just as a missing key or value does.
    return text ? Narrow(*text) : std::string(default_text);
  });
}

void RegistryStore::WriteSetting(std::string_view application, std::string_view section,
                                 std::string_view name, std::string_view text) {
  const std::wstring path = KeyPath(application, section);
  const std::wstring value_name = ValueName(name);
  const std::wstring data = WidenPart("text of \"" + std::string(name) + "\"", text);
  AsStoreError([&] {
    // Creates the key when the section does not exist yet.
    RegistryKey::Create(HKEY_CURRENT_USER, path, KEY_SET_VALUE).SetString(value_name, data);
  });
}

void RegistryStore::RemoveSetting(std::string_view application, std::string_view section,
                                  std::string_view name) {
  const std::wstring path = KeyPath(application, section);
  const std::wstring value_name = ValueName(name);
  AsStoreError([&] {
    // A missing key or value is no error, and nothing is created for it.
    if (auto key = RegistryKey::Open(HKEY_CURRENT_USER, path, KEY_SET_VALUE)) {
      key->Delete(value_name);
    }
  });
}

// Works in three stages: check and widen the changes, plan the resulting section against a
// snapshot, then write the differences. A bad name or text throws in the first stage, with the
// registry untouched.
void RegistryStore::ApplyChanges(std::string_view application, std::string_view section,
                                 std::span<const SettingChange> changes) {
  const std::wstring path = KeyPath(application, section);
  // Every change is checked before anything is written.
  struct WideChange {
    std::wstring name;
    std::optional<std::wstring> text;
  };
  std::vector<WideChange> wide;
  for (const SettingChange& change : changes) {
    WideChange w{ValueName(change.name), std::nullopt};
    // The limit is in UTF-16 units, so it is tested after widening.
    if (w.name.size() > kMaxValueName) {
      throw StoreError("settings store: the value name \"" + change.name.substr(0, 40) +
                       "...\" is longer than the registry's 16383 characters");
    }
    if (change.text) w.text = WidenPart("text of \"" + change.name + "\"", *change.text);
    wide.push_back(std::move(w));
  }
  AsStoreError([&] {
    constexpr REGSAM kAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;
    // Opened, not created, so that a batch without effect leaves no empty key behind.
    std::optional<RegistryKey> key = RegistryKey::Open(HKEY_CURRENT_USER, path, kAccess);
    const std::vector<RegistryValue> before = key ? key->Values() : std::vector<RegistryValue>{};

    // The section as the single calls would leave it: an overwrite keeps the value's place and
    // spelling, a new name (or one removed and written again) goes last.
    std::vector<PlannedValue> after;
    for (std::size_t i = 0; i < before.size(); ++i) after.push_back({before[i], i});
    // Changes apply in order, each seeing the result of those before it. From A, B, removing A and
    // then writing A gives B with its old index 1, followed by a new A without one.
    for (const WideChange& change : wide) {
      const auto same = [&](const PlannedValue& p) {
        return SameValueName(p.value.name, change.name);
      };
      const auto found = std::find_if(after.begin(), after.end(), same);
      if (!change.text) {
        if (found != after.end()) after.erase(found);
      } else if (found != after.end()) {
        // Only the content is replaced: writing "size" over an existing "Size" keeps the name
        // "Size" and its index.
        found->value = StringValue(found->value.name, *change.text);
      } else {
        after.push_back({StringValue(change.name, *change.text), std::nullopt});
      }
    }
    if (Unchanged(after, before)) return;  // nothing to write, and no key to create

    const bool created = !key;
    if (created) key = RegistryKey::Create(HKEY_CURRENT_USER, path, kAccess);
    try {
      // First the values that go (or come back at the end), then the writes in their order.
      std::vector<bool> stays(before.size(), false);
      // Deleting must come before writing: in the example above the old A is not marked as
      // staying, and removing it after the writes would take the new A with it.
      for (const PlannedValue& p : after) {
        if (p.kept_from) stays.at(*p.kept_from) = true;
      }
      for (std::size_t i = 0; i < before.size(); ++i) {
        if (!stays.at(i)) key->Delete(before.at(i).name);
      }
      for (const PlannedValue& p : after) {
        if (NeedsWrite(p, before)) key->Set(p.value);
      }
    } catch (const RegistryError&) {
      // Put the section back as it was; the first error is the one to report.
      try {
        // Rewrites the whole snapshot, which also restores the order. For a key created here the
        // snapshot is empty, so this just clears it.
        key->ReplaceValues(before);
        if (created) {
          // Closes the handle before the key is deleted.
          key.reset();
          DeleteKeyWithoutSubkeys(HKEY_CURRENT_USER, path);
        }
      } catch (const RegistryError&) {
      }
      // The inner handler has finished by now, so this rethrows the first error, which
      // AsStoreError then converts.
      throw;
    }
  });
}

std::unique_ptr<ValueEnumeration> RegistryStore::OpenForEnumeration(std::string_view application,
                                                                    std::string_view section) {
  const std::wstring path = KeyPath(application, section);
  return AsStoreError([&]() -> std::unique_ptr<ValueEnumeration> {
    const auto key = RegistryKey::Open(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE);
    // Null means that the section does not exist; a section without values gives an enumeration
    // with a count of 0.
    if (!key) return nullptr;
    const RegistryKeyInfo info = key->Info();
    std::vector<std::optional<EnumeratedValue>> values;
    values.reserve(info.values);
    for (DWORD j = 0; j < info.values; ++j) {
      const auto value = key->Enumerate(j);
      const auto text = value ? StringData(*value) : std::nullopt;
      if (!text) {
        // Keeps the index occupied, so later values stay at their registry positions.
        values.emplace_back();
        continue;
      }
      EnumeratedValue v;
      v.name = Narrow(value->name);
      v.data = Narrow(*text);
      // Measures the narrowed text with its terminator, not the registry's bytes: "abc" counts 4,
      // though it is stored in 8.
      v.byte_count = v.data.size() + 1;
      values.emplace_back(std::move(v));
    }
    return std::make_unique<RegistryEnumeration>(std::move(values));
  });
}

}  // namespace quorvels::win32
