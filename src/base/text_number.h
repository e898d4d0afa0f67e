#pragma once
// Reading settings texts as numbers. The rules are the store's own, independent of the locale:
// whatever number the text begins with counts, and the rest is ignored.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvels {

// The number the text begins with: optional sign, digits, a point as decimal separator,
// optional exponent (E or e, optional sign, digits); or &H / &O followed by hexadecimal or
// octal digits. Blanks, tabs and line feeds anywhere in the text are ignored. 0 when the text
// begins with no number. A magnitude beyond double range reads as an infinity.
double TextToNumber(std::string_view text);

// TextToNumber rounded to the nearest integer, halves to the even neighbour; nullopt when that
// does not fit a 32-bit signed integer.
std::optional<int32_t> TextToInt32(std::string_view text);

// Length in characters of UTF-8 text (code points; a stray byte counts as one).
std::size_t CharacterCount(std::string_view text);

}  // namespace quorvels
