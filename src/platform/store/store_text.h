#pragma once
// The text of one settings file: one "Name=text" line per value, in creation order, with
// backslash escapes so that any name and text survive exactly. Lines that do not parse
// (comments, damage) are kept as they are, so rewriting the file never loses them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvels {

// A line longer than this is not read as a value; a value whose line would be longer is
// refused, so the store never writes what it cannot read back.
inline constexpr std::size_t kMaxStoreLineBytes = 1 << 20;

struct StoreValue {
  std::string name;
  std::string text;
};

// "Name=text" with the escapes applied, without the line feed.
std::string EncodeStoreLine(std::string_view name, std::string_view text);

// The value a line holds, or nullopt for a comment, a blank line or a damaged line.
std::optional<StoreValue> ParseStoreLine(std::string_view line);

class StoreText {
 public:
  // Splits the file's bytes into lines; a last line without its line feed still counts.
  static StoreText Parse(std::string_view bytes);
  // A new file: a comment that explains the format, and no values.
  static StoreText Fresh();

  std::string Serialise() const;

  // The first value of that name (letter case ignored), or null.
  const StoreValue* Find(std::string_view name) const;
  // Every value once, first occurrence of each name, in file order.
  std::vector<StoreValue> Values() const;
  // Overwrites the first value of that name in place (keeping its spelling), or appends one.
  // Returns false when the text was already stored.
  bool Set(std::string_view name, std::string_view text);
  // Drops every line holding a value of that name. Returns false when there was none.
  bool Remove(std::string_view name);

 private:
  struct Line {
    std::string raw;
    std::optional<StoreValue> value;
  };
  std::vector<Line> lines_;
};

}  // namespace quorvels
