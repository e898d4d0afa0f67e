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
  if (name.find('\0') != std::string_view::npos) {
    throw StoreError("settings store: a value name cannot hold a NUL character");
  }
  return WidenPart("value name", name);
}

class RegistryEnumeration : public ValueEnumeration {
 public:
  explicit RegistryEnumeration(std::vector<std::optional<EnumeratedValue>> values)
      : values_(std::move(values)) {
    for (const auto& v : values_) {
      if (!v) continue;
      longest_name_ = std::max(longest_name_, v->name.size());
      longest_data_ = std::max(longest_data_, v->byte_count);
    }
  }
  int Count() const override { return static_cast<int>(values_.size()); }
  std::size_t LongestName() const override { return longest_name_; }
  std::size_t LongestData() const override { return longest_data_; }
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
    return text ? Narrow(*text) : std::string(default_text);
  });
}

void RegistryStore::WriteSetting(std::string_view application, std::string_view section,
                                 std::string_view name, std::string_view text) {
  const std::wstring path = KeyPath(application, section);
  const std::wstring value_name = ValueName(name);
  const std::wstring data = WidenPart("text of \"" + std::string(name) + "\"", text);
  AsStoreError([&] {
    RegistryKey::Create(HKEY_CURRENT_USER, path, KEY_SET_VALUE).SetString(value_name, data);
  });
}

void RegistryStore::RemoveSetting(std::string_view application, std::string_view section,
                                  std::string_view name) {
  const std::wstring path = KeyPath(application, section);
  const std::wstring value_name = ValueName(name);
  AsStoreError([&] {
    if (auto key = RegistryKey::Open(HKEY_CURRENT_USER, path, KEY_SET_VALUE)) {
      key->Delete(value_name);
    }
  });
}

std::unique_ptr<ValueEnumeration> RegistryStore::OpenForEnumeration(std::string_view application,
                                                                    std::string_view section) {
  const std::wstring path = KeyPath(application, section);
  return AsStoreError([&]() -> std::unique_ptr<ValueEnumeration> {
    const auto key = RegistryKey::Open(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE);
    if (!key) return nullptr;
    const RegistryKeyInfo info = key->Info();
    std::vector<std::optional<EnumeratedValue>> values;
    values.reserve(info.values);
    for (DWORD j = 0; j < info.values; ++j) {
      const auto value = key->Enumerate(j);
      const auto text = value ? StringData(*value) : std::nullopt;
      if (!text) {
        values.emplace_back();
        continue;
      }
      EnumeratedValue v;
      v.name = Narrow(value->name);
      v.data = Narrow(*text);
      v.byte_count = v.data.size() + 1;
      values.emplace_back(std::move(v));
    }
    return std::make_unique<RegistryEnumeration>(std::move(values));
  });
}

}  // namespace quorvels::win32
