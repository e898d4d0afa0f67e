#pragma once
// Thin access to the registry: keys owned by an object, text as UTF-16 at the calls, and every
// failure as one RegistryError naming the key and the system's reason.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/win_api.h"

namespace quorvels::win32 {

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The system's text for an error code, on one line ("Access is denied").
std::string SystemMessage(DWORD code);

// One value as the registry holds it.
struct RegistryValue {
  std::wstring name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// The counts RegQueryInfoKeyW reports: values, the longest name in characters (without
// terminator) and the longest data in bytes.
struct RegistryKeyInfo {
  DWORD values = 0;
  DWORD longest_name = 0;
  DWORD longest_data = 0;
};

class RegistryKey {
 public:
  // The key, or nullopt when it does not exist.
  static std::optional<RegistryKey> Open(HKEY root, std::wstring_view path, REGSAM access);
  // The key, created with every missing parent when it does not exist.
  static RegistryKey Create(HKEY root, std::wstring_view path, REGSAM access);

  RegistryKey(RegistryKey&& other) noexcept;
  RegistryKey& operator=(RegistryKey&& other) noexcept;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey();

  // The value of that name (letter case ignored, as the registry compares), or nullopt.
  std::optional<RegistryValue> Query(std::wstring_view name) const;
  // Creates or overwrites a REG_SZ value; the text may hold NULs, and a terminator is added.
  void SetString(std::wstring_view name, std::wstring_view text);
  // Creates or overwrites a value of any type with these bytes.
  void Set(const RegistryValue& value);
  // False when there was no such value.
  bool Delete(std::wstring_view name);

  RegistryKeyInfo Info() const;
  // The value at that index in the registry's own order, or nullopt when the system refuses the
  // index (it has gone since the count was taken).
  std::optional<RegistryValue> Enumerate(DWORD index) const;

  // Every value, in the registry's own order (indexes the system refuses are left out).
  std::vector<RegistryValue> Values() const;
  // Makes the key hold exactly these values, in this order: every other value is removed and
  // these are written anew, so the order of creation is theirs.
  void ReplaceValues(const std::vector<RegistryValue>& values);

  // "HKEY_CURRENT_USER\path", as messages name the key.
  const std::string& Name() const { return name_; }

 private:
  RegistryKey(HKEY key, std::string name) : key_(key), name_(std::move(name)) {}
  [[noreturn]] void Fail(std::string_view what, LSTATUS code) const;

  HKEY key_ = nullptr;
  std::string name_;
};

// Deletes the key when it has no subkeys; false when it does, or did not exist.
bool DeleteKeyWithoutSubkeys(HKEY root, std::wstring_view path);

// True when the registry takes the two value names for one (letter case ignored, every letter).
bool SameValueName(std::wstring_view a, std::wstring_view b);

// A REG_SZ value holding the text and its terminator.
RegistryValue StringValue(std::wstring_view name, std::wstring_view text);

// The text of a REG_SZ value without its terminator (data without one is taken whole); nullopt
// for a value of another type.
std::optional<std::wstring> StringData(const RegistryValue& value);

}  // namespace quorvels::win32
