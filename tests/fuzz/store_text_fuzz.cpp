// The settings file's reader and writer. Whatever the file holds, a write of one value (or the
// removal of one) keeps every other readable value, and every other line byte for byte; the
// value written reads back exactly; and a file that is only read and written again comes back
// as it was (a last line gets its line feed).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/same_name.h"
#include "fuzz/fuzz_check.h"
#include "platform/store/store_text.h"

namespace quorvels::fuzz {
namespace {

std::vector<std::string> LinesOf(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    lines.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return lines;
}

std::string ValueShown(const StoreValue& v) { return Shown(v.name) + "=" + Shown(v.text); }

// Every value of `before` not named `name` reads the same from `after`.
void CheckOthersKept(const StoreText& before, const StoreText& after, std::string_view name,
                     const std::string& context) {
  for (const StoreValue& value : before.Values()) {
    if (SameName(value.name, name)) continue;
    const StoreValue* kept = after.Find(value.name);
    FUZZ_CHECK(kept != nullptr && kept->text == value.text,
               context + ": lost or changed " + ValueShown(value));
  }
}

void Check(std::string_view file, bool remove, std::string_view name, std::string_view text) {
  const std::string context = std::string(remove ? "remove " : "set ") + Shown(name) + "=" +
                              Shown(text) + " in " + Shown(file);

  // A written line reads back as what was written.
  const std::optional<StoreValue> line = ParseStoreLine(EncodeStoreLine(name, text));
  FUZZ_CHECK(line && line->name == name && line->text == text,
             context + ": the line " + Shown(EncodeStoreLine(name, text)) + " reads back " +
                 (line ? ValueShown(*line) : "as no value"));

  // Reading and writing again changes nothing.
  const StoreText before = StoreText::Parse(file);
  std::string normalised(file);
  if (!normalised.empty() && normalised.back() != '\n') normalised += '\n';
  FUZZ_CHECK(before.Serialise() == normalised,
             context + ": rewritten as " + Shown(before.Serialise()));

  StoreText changed = StoreText::Parse(file);
  const bool did_change = remove ? changed.Remove(name) : changed.Set(name, text);
  const std::string written = changed.Serialise();
  const StoreText after = StoreText::Parse(written);

  CheckOthersKept(before, after, name, context);
  if (remove) {
    FUZZ_CHECK(after.Find(name) == nullptr, context + ": still there after removal");
    FUZZ_CHECK(did_change == (before.Find(name) != nullptr), context + ": wrong change flag");
  } else {
    const StoreValue* stored = after.Find(name);
    FUZZ_CHECK(stored != nullptr && stored->text == text, context + ": not read back");
    const StoreValue* old = before.Find(name);
    FUZZ_CHECK(did_change == (old == nullptr || old->text != text),
               context + ": wrong change flag");
    // An existing value keeps the spelling of its name.
    if (old != nullptr) FUZZ_CHECK(stored->name == old->name, context + ": name respelt");
  }

  // Line by line: only the value's own line differs (set), or only its lines are gone
  // (remove); comments, damaged lines and the other values stay byte for byte, in order.
  const std::vector<std::string> old_lines = LinesOf(normalised);
  const std::vector<std::string> new_lines = LinesOf(written);
  std::vector<std::string> expected;
  bool replaced = false;
  for (const std::string& raw : old_lines) {
    const std::optional<StoreValue> value = ParseStoreLine(raw);
    const bool named = value && SameName(value->name, name);
    if (remove && named) continue;
    if (!remove && named && !replaced) {
      replaced = true;
      // Unchanged text leaves even the line's own spelling alone.
      expected.push_back(value->text == text ? raw : EncodeStoreLine(value->name, text));
      continue;
    }
    expected.push_back(raw);
  }
  if (!remove && !replaced) expected.push_back(EncodeStoreLine(name, text));
  FUZZ_CHECK(new_lines == expected, context + ": written as " + Shown(written));
}

}  // namespace
}  // namespace quorvels::fuzz

// The input: one byte of operation (odd: remove, even: set), one byte each for the lengths of
// the name and the text, the name and the text, then the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const bool remove = (data[0] & 1) != 0;
  const std::size_t name_size = data[1];
  const std::size_t text_size = data[2];
  if (size < 3 + name_size + text_size) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::string_view name(bytes + 3, name_size);
  const std::string_view text(bytes + 3 + name_size, text_size);
  const std::string_view file(bytes + 3 + name_size + text_size, size - 3 - name_size - text_size);
  quorvels::fuzz::Check(file, remove, name, text);
  return 0;
}
