/*
 * Wraps registry handles in RegistryKey and turns failed calls into RegistryError. Open and Create
 * yield an object that owns its handle and remembers the key's readable name, which Fail puts in
 * front of the system's message. Reads size their buffers first and try again when another process
 * has made the data longer in the meantime. Values and ReplaceValues are built from the
 * single-value methods, while StringValue and StringData convert between text and the bytes of a
 * REG_SZ value.
 */
#include "platform/win32/registry.h"

#include <utility>

#include "platform/win32/wide_text.h"

namespace quorvels::win32 {
namespace {

std::string RootName(HKEY root) {
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (root == HKEY_USERS) return "HKEY_USERS";
  return "registry";
}

std::string KeyName(HKEY root, std::wstring_view path) {
  return RootName(root) + "\\" + Narrow(path);
}

// A value's name as messages quote it: enough to recognise, never a screenful.
std::string Quoted(std::wstring_view name) {
  // Counted in UTF-16 units before narrowing: a name of 41 shows its first 40 and then the dots.
  constexpr std::size_t kShown = 40;
  const std::string shown = Narrow(name.substr(0, kShown));
  return "\"" + shown + (name.size() > kShown ? "...\"" : "\"");
}

// Reads as key, action, reason: "HKEY_CURRENT_USER\path: cannot open: Access is denied".
[[noreturn]] void ThrowFor(const std::string& key_name, std::string_view what, LSTATUS code) {
  throw RegistryError(key_name + ": " + std::string(what) + ": " +
                      SystemMessage(static_cast<DWORD>(code)));
}

// The registry measures data in bytes.
DWORD ByteCount(std::size_t characters) {
  // Checked before multiplying, so that the product fits a DWORD.
  if (characters > MAXDWORD / sizeof(wchar_t)) {
    throw RegistryError("text too long for the registry");
  }
  return static_cast<DWORD>(characters) * static_cast<DWORD>(sizeof(wchar_t));
}

}  // namespace

std::string SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, so it must go back through LocalFree. IGNORE_INSERTS leaves marks such as %1 as they
  // are, since no arguments are passed for them.
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n > 0 && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) ::LocalFree(buffer);
  // One line: no line end, no closing full stop.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.pop_back();
  }
  if (text.empty()) return "error " + std::to_string(code);
  return Narrow(text);
}

std::optional<RegistryKey> RegistryKey::Open(HKEY root, std::wstring_view path, REGSAM access) {
  // A view need not end in a NUL, which the call requires, hence the copy.
  const std::wstring p(path);
  HKEY key = nullptr;
  const LSTATUS result = ::RegOpenKeyExW(root, p.c_str(), 0, access, &key);
  // Only a missing key counts as absent; a refusal such as denied access throws.
  if (result == ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (result != ERROR_SUCCESS) ThrowFor(KeyName(root, path), "cannot open", result);
  return RegistryKey(key, KeyName(root, path));
}

RegistryKey RegistryKey::Create(HKEY root, std::wstring_view path, REGSAM access) {
  const std::wstring p(path);
  HKEY key = nullptr;
  const LSTATUS result = ::RegCreateKeyExW(root, p.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           access, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) ThrowFor(KeyName(root, path), "cannot create", result);
  return RegistryKey(key, KeyName(root, path));
}

// The source is left with a null handle, which its destructor skips, so the key is closed once.
RegistryKey::RegistryKey(RegistryKey&& other) noexcept
    : key_(std::exchange(other.key_, nullptr)), name_(std::move(other.name_)) {}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
  // Moving onto itself would otherwise close the handle it is about to keep.
  if (this != &other) {
    if (key_) ::RegCloseKey(key_);
    key_ = std::exchange(other.key_, nullptr);
    name_ = std::move(other.name_);
  }
  return *this;
}

RegistryKey::~RegistryKey() {
  if (key_) ::RegCloseKey(key_);
}

void RegistryKey::Fail(std::string_view what, LSTATUS code) const { ThrowFor(name_, what, code); }

std::optional<RegistryValue> RegistryKey::Query(std::wstring_view name) const {
  const std::wstring n(name);
  RegistryValue value;
  value.name = n;
  // The size can change between the two calls when another process writes; ask again then.
  for (;;) {
    DWORD size = 0;
    // Without a buffer the call reports only the type and the size in bytes.
    LSTATUS result = ::RegQueryValueExW(key_, n.c_str(), nullptr, &value.type, nullptr, &size);
    if (result == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (result != ERROR_SUCCESS) Fail("cannot read " + Quoted(name), result);
    value.data.resize(size);
    result = ::RegQueryValueExW(key_, n.c_str(), nullptr, &value.type, value.data.data(), &size);
    if (result == ERROR_MORE_DATA) continue;
    if (result == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (result != ERROR_SUCCESS) Fail("cannot read " + Quoted(name), result);
    // The value may have shrunk since its size was asked, so keep only the bytes delivered.
    value.data.resize(size);
    return value;
  }
}

void RegistryKey::SetString(std::wstring_view name, std::wstring_view text) {
  Set(StringValue(name, text));
}

void RegistryKey::Set(const RegistryValue& value) {
  // The size is cast to a DWORD below, and a larger one would be cut without notice.
  if (value.data.size() > MAXDWORD)
    Fail("cannot write " + Quoted(value.name), ERROR_INVALID_PARAMETER);
  const LSTATUS result = ::RegSetValueExW(key_, value.name.c_str(), 0, value.type,
                                          value.data.data(), static_cast<DWORD>(value.data.size()));
  if (result != ERROR_SUCCESS) Fail("cannot write " + Quoted(value.name), result);
}

std::vector<RegistryValue> RegistryKey::Values() const {
  std::vector<RegistryValue> values;
  // The count is taken once: values added during the loop may be missed, and an index that has
  // gone yields nothing.
  const DWORD count = Info().values;
  for (DWORD j = 0; j < count; ++j) {
    if (auto value = Enumerate(j)) values.push_back(std::move(*value));
  }
  return values;
}

void RegistryKey::ReplaceValues(const std::vector<RegistryValue>& values) {
  // Values() is a finished copy, so deleting does not shift the indexes being walked. The handle
  // needs both query and set access.
  for (const RegistryValue& present : Values()) Delete(present.name);
  for (const RegistryValue& value : values) Set(value);
}

bool RegistryKey::Delete(std::wstring_view name) {
  const std::wstring n(name);
  const LSTATUS result = ::RegDeleteValueW(key_, n.c_str());
  if (result == ERROR_FILE_NOT_FOUND) return false;
  if (result != ERROR_SUCCESS) Fail("cannot remove " + Quoted(name), result);
  return true;
}

RegistryKeyInfo RegistryKey::Info() const {
  RegistryKeyInfo info;
  const LSTATUS result =
      ::RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &info.values,
                         &info.longest_name, &info.longest_data, nullptr, nullptr);
  if (result != ERROR_SUCCESS) Fail("cannot read", result);
  return info;
}

std::optional<RegistryValue> RegistryKey::Enumerate(DWORD index) const {
  RegistryKeyInfo info = Info();
  for (;;) {
    // The longest name is reported without its terminator, but the buffer needs room for it.
    // name_length goes in as the buffer's size and comes back as the length without the
    // terminator.
    std::wstring name(info.longest_name + 1, L'\0');
    DWORD name_length = static_cast<DWORD>(name.size());
    RegistryValue value;
    value.data.resize(info.longest_data);
    DWORD size = static_cast<DWORD>(value.data.size());
    const LSTATUS result = ::RegEnumValueW(key_, index, name.data(), &name_length, nullptr,
                                           &value.type, value.data.data(), &size);
    if (result == ERROR_MORE_DATA) {
      // A longer value arrived since the sizes were taken.
      const RegistryKeyInfo now = Info();
      // Trying again helps only if a size has grown; with the same sizes the call would fail the
      // same way for ever.
      if (now.longest_name <= info.longest_name && now.longest_data <= info.longest_data) {
        Fail("cannot read value " + std::to_string(index), result);
      }
      info = now;
      continue;
    }
    // Unlike Query, any other failure counts as no value here, including an index past the end.
    if (result != ERROR_SUCCESS) return std::nullopt;
    name.resize(name_length);
    value.name = std::move(name);
    value.data.resize(size);
    return value;
  }
}

bool DeleteKeyWithoutSubkeys(HKEY root, std::wstring_view path) {
  const std::wstring p(path);
  return ::RegDeleteKeyW(root, p.c_str()) == ERROR_SUCCESS;
}

bool SameValueName(std::wstring_view a, std::wstring_view b) {
  // Ordinal comparison matches unit by unit, so names of different lengths cannot be equal. Two
  // empty names are settled before the call, because an empty view may hold a null pointer.
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

RegistryValue StringValue(std::wstring_view name, std::wstring_view text) {
  RegistryValue value;
  value.name = std::wstring(name);
  value.type = REG_SZ;
  // resize fills with zeros, so the terminator needs no write of its own. "A" takes 2 units, 4
  // bytes: 41 00 00 00 in hex, low byte first.
  value.data.resize(ByteCount(text.size() + 1));  // the terminator is stored too
  for (std::size_t i = 0; i < text.size(); ++i) {
    value.data[2 * i] = static_cast<BYTE>(text[i] & 0xff);
    value.data[2 * i + 1] = static_cast<BYTE>((text[i] >> 8) & 0xff);
  }
  return value;
}

std::optional<std::wstring> StringData(const RegistryValue& value) {
  if (value.type != REG_SZ) return std::nullopt;
  // The division drops an odd last byte: 5 bytes give 2 characters.
  std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<wchar_t>(value.data[2 * i] | (value.data[2 * i + 1] << 8));
  }
  // Removes one NUL at most, so text that itself ends in a NUL comes back whole from what
  // StringValue stored.
  if (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

}  // namespace quorvels::win32
