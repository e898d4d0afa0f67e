#pragma once
// Schemes: named presets of the six bound settings, kept in the store as 14-digit codes
// next to the settings themselves. The pure part of the catalog lives here; the dialog's list
// and buttons use it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvels {

struct DefaultScheme {
  const char* name;
  const char* code;
};

// Shown, in this order, while the store holds no scheme. "Sampler" holds the default bounds,
// "Full Range" the full ranges of the bound bars.
inline constexpr std::array<DefaultScheme, 10> kDefaultSchemes{{
    {"Fabric", "01203206070910"},
    {"Organic", "01702613160406"},
    {"Felt", "05710110120203"},
    {"Small", "00401018230103"},
    {"Granite", "10114119230512"},
    {"Carpet", "03805709091423"},
    {"Subtle", "03203202030203"},
    {"Brocade", "02002414191621"},
    {"Sampler", "00807003130211"},
    {"Full Range", "00414101230123"},
}};

inline constexpr std::size_t kSchemeCodeLength = 14;
// A scheme's raw store value: the code and the text's terminating zero.
inline constexpr std::size_t kSchemeValueBytes = kSchemeCodeLength + 1;
// New schemes get index highest + 1; from this index on nothing is saved.
inline constexpr std::size_t kSchemeIndexLimit = 2000;
inline constexpr std::size_t kSchemeNameLimit = 100;

// The field of the code that holds bound b (0 MinSize .. 5 MaxContrast), read as a number
// the way settings texts are read (0 when it begins with no number).
double SchemeField(std::string_view code, int bound);

// The code of six bound values, MinSize and MaxSize in 3 digits, the rest in 2, zero-padded.
std::string SchemeCode(const std::array<int16_t, 6>& bounds);

// One of the eleven settings names, letter case ignored: never a scheme.
bool IsSettingName(std::string_view name);

// The text with leading and trailing blanks removed.
std::string TrimBlanks(std::string_view text);

}  // namespace quorvels
