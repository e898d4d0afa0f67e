/*
 * Converts between a scheme's digit code and its six bounds through one table of field positions,
 * and checks and trims names.
 */
#include "config/scheme_catalog.h"

#include <algorithm>
#include <cstdio>

#include "base/same_name.h"
#include "base/text_number.h"
#include "settings/setting_table.h"

namespace quorvels {
namespace {

struct Field {
  std::size_t offset;
  std::size_t width;
};
// By this table "01203206070910" splits into 012, 032, 06, 07, 09 and 10.
constexpr std::array<Field, 6> kFields{{{0, 3}, {3, 3}, {6, 2}, {8, 2}, {10, 2}, {12, 2}}};

}  // namespace

double SchemeField(std::string_view code, int bound) {
  const Field& f = kFields.at(static_cast<std::size_t>(bound));
  // A short code gives 0 for a field it doesn't reach; without this check substr could throw.
  if (f.offset >= code.size()) return 0.0;
  return TextToNumber(code.substr(f.offset, f.width));
}

std::string SchemeCode(const std::array<int16_t, 6>& bounds) {
  std::string code;
  for (std::size_t b = 0; b < bounds.size(); ++b) {
    char digits[8];
    // The width pads but never cuts: 12 becomes "012", while a bound too wide for its field would
    // shift those after it.
    std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(kFields.at(b).width),
                  static_cast<int>(bounds.at(b)));
    code += digits;
  }
  return code;
}

bool IsSettingName(std::string_view name) {
  return std::any_of(kSettingTable.begin(), kSettingTable.end(),
                     [name](const SettingInfo& setting) { return SameName(name, setting.name); });
}

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace quorvels
