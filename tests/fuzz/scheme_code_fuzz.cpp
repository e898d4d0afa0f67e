// The scheme code: six bounds in 14 digits (sizes in 3, the rest in 2). Any six bounds in range
// make a code of 14 digits that reads back as those bounds; each field of any text reads as
// the settings rules read it; and choosing a scheme with any 14-byte code in the dialog leaves
// every bound bar in its full range, each pair ordered, the settings equal to the bars (with
// the settings stored as the bars start), and, where the documented rules fix the result
// whatever the bars showed before, exactly that result: a field in range gives its nearest
// whole number, a lower field outside it the range's lowest value, an upper field below the
// range or above it the range's highest value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "config/config_mode.h"
#include "config/quorvels_cfg.h"
#include "config/scheme_catalog.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/reference_number.h"
#include "platform/sim/sim_platform.h"
#include "platform/store/memory_store.h"
#include "settings/app.h"

namespace quorvels::fuzz {
namespace {

struct Field {
  std::size_t offset;
  std::size_t width;
  int low;
  int high;
};
// The code's fields in order, with the full range of the bar each one sets.
constexpr std::array<Field, 6> kFields{
    {{0, 3, 4, 141}, {3, 3, 4, 141}, {6, 2, 1, 23}, {8, 2, 1, 23}, {10, 2, 1, 23}, {12, 2, 1, 23}}};

double ReferenceField(std::string_view code, const Field& f) {
  if (f.offset >= code.size()) return 0.0;
  return ReferenceTextNumber(code.substr(f.offset, f.width)).value;  // two or three bytes: exact
}

void CheckFields(std::string_view code) {
  for (int b = 0; b < 6; ++b) {
    const double read = SchemeField(code, b);
    const double expected = ReferenceField(code, kFields.at(static_cast<std::size_t>(b)));
    FUZZ_CHECK(read == expected, Shown(code) + " field " + std::to_string(b) + " read " +
                                     std::to_string(read) + ", expected " +
                                     std::to_string(expected));
  }
}

void CheckRoundTrip(const uint8_t* data, std::size_t size) {
  std::array<int16_t, 6> bounds{};
  for (std::size_t b = 0; b < 6; ++b) {
    const Field& f = kFields.at(b);
    const int byte = b < size ? data[b] : 0;
    bounds.at(b) = static_cast<int16_t>(f.low + byte % (f.high - f.low + 1));
  }
  const std::string code = SchemeCode(bounds);
  FUZZ_CHECK(
      code.size() == kSchemeCodeLength && code.find_first_not_of("0123456789") == std::string::npos,
      Shown(code));
  for (int b = 0; b < 6; ++b) {
    FUZZ_CHECK(SchemeField(code, b) == bounds.at(static_cast<std::size_t>(b)),
               Shown(code) + " field " + std::to_string(b));
  }
}

void CheckChosenInDialog(const std::string& code) {
  sim::SimPlatform sim;
  MemoryStore store;
  App app(sim.platform, store);
  // The bars start at the values they are designed with (8, 96, 3, 13, 2, 11), and a bar set
  // by code to the value it shows runs no change: stored bounds that differ from those would
  // leave such a bar's setting as loaded (as documented), so the store holds the same ones.
  const std::array<std::pair<const char*, const char*>, 6> design{{{"MinSize", "8"},
                                                                   {"MaxSize", "96"},
                                                                   {"MinGrain", "3"},
                                                                   {"MaxGrain", "13"},
                                                                   {"MinContrast", "2"},
                                                                   {"MaxContrast", "11"}}};
  for (const auto& [name, text] : design) {
    store.WriteSetting(kStoreApplication, kStoreSection, name, text);
  }
  store.WriteSetting(kStoreApplication, kStoreSection, "Fuzzed", code);
  store.WriteSetting(kStoreApplication, kStoreSection, "Scheme", "Fuzzed");
  LoadConfigDialog(app);
  const auto cfg = app.forms.Find<quorvelsCfg>();
  FUZZ_CHECK(cfg != nullptr, Shown(code) + ": no dialog");
  FUZZ_CHECK(cfg->SchemeList.ListCount() == 1 && cfg->SchemeList.ListIndex() == 0,
             Shown(code) + ": the scheme is not listed and chosen");
  const Settings& s = app.settings;
  const std::array<int, 6> settings{s.MinSize,  s.MaxSize,     s.MinGrain,
                                    s.MaxGrain, s.MinContrast, s.MaxContrast};
  for (std::size_t pair = 0; pair < 3; ++pair) {
    const std::size_t lo = 2 * pair;
    const std::size_t hi = lo + 1;
    const int lo_bar = cfg->SettingScrl.at(3 + lo).Value();
    const int hi_bar = cfg->SettingScrl.at(3 + hi).Value();
    const std::string where = Shown(code) + " pair " + std::to_string(pair) + " shows " +
                              std::to_string(lo_bar) + ", " + std::to_string(hi_bar);
    const Field& f = kFields.at(lo);
    FUZZ_CHECK(f.low <= lo_bar && lo_bar <= hi_bar && hi_bar <= f.high, where);
    FUZZ_CHECK(settings.at(lo) == lo_bar && settings.at(hi) == hi_bar,
               where + ": settings differ: " + std::to_string(settings.at(lo)) + ", " +
                   std::to_string(settings.at(hi)));

    const double v_lo = ReferenceField(code, kFields.at(lo));
    const double v_hi = ReferenceField(code, kFields.at(hi));
    const int expected_lo = v_lo >= f.low && v_lo <= f.high ? *ReferenceRound(v_lo) : f.low;
    std::optional<int> expected_hi;
    if (v_hi >= expected_lo && v_hi <= f.high) {
      expected_hi = *ReferenceRound(v_hi);
    } else if (!(v_hi >= f.low && v_hi <= f.high)) {
      expected_hi = f.high;
    }
    // Otherwise (an upper field below the lower bound but in the full range) the result
    // depends on what the bars showed before, since a bar set to the value it has runs no
    // change and so does not narrow its partner: only the invariants above hold.
    if (expected_hi) {
      FUZZ_CHECK(lo_bar == expected_lo && hi_bar == *expected_hi,
                 where + ", expected " + std::to_string(expected_lo) + ", " +
                     std::to_string(*expected_hi));
    }
  }
}

}  // namespace
}  // namespace quorvels::fuzz

// The input is the code; the dialog gets its first 14 bytes (padded with '0'), as only a value
// of 14 characters is a scheme.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quorvels::fuzz::CheckFields(text);
  quorvels::fuzz::CheckRoundTrip(data, size);
  std::string code(text.substr(0, quorvels::kSchemeCodeLength));
  code.resize(quorvels::kSchemeCodeLength, '0');
  quorvels::fuzz::CheckChosenInDialog(code);
  return 0;
}
