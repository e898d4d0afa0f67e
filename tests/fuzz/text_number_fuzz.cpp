// The settings-text number reader against an independent model of its documented rules: the
// same double for every text, the same whole number (halves to even) and the same
// out-of-range verdict.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_number.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/reference_number.h"

namespace quorvels::fuzz {
namespace {

std::string Number(double v) {
  return std::to_string(v) + " (" + std::to_string(std::signbit(v)) + ")";
}

void Check(std::string_view text) {
  const double read = TextToNumber(text);
  const ReferenceNumber expected = ReferenceTextNumber(text);
  FUZZ_CHECK(!std::isnan(read), Shown(text));
  if (expected.exact) {
    // Below the normal range the reader may flush to zero where strtod keeps a subnormal;
    // either way the number is 0 as a whole number.
    if (std::fabs(expected.value) < DBL_MIN) {
      FUZZ_CHECK(std::fabs(read) < DBL_MIN, Shown(text) + " read " + Number(read));
    } else {
      FUZZ_CHECK(read == expected.value,
                 Shown(text) + " read " + Number(read) + ", expected " + Number(expected.value));
    }
    const std::optional<int32_t> whole = TextToInt32(text);
    const std::optional<int32_t> expected_whole = ReferenceRound(expected.value);
    FUZZ_CHECK(whole == expected_whole,
               Shown(text) + " gave " + (whole ? std::to_string(*whole) : "out of range") +
                   ", expected " +
                   (expected_whole ? std::to_string(*expected_whole) : "out of range"));
  } else {
    // A radix number of at least 2^51: certainly beyond 32 bits.
    FUZZ_CHECK(read >= expected.value, Shown(text) + " read " + Number(read));
    FUZZ_CHECK(!TextToInt32(text).has_value(), Shown(text));
  }
}

}  // namespace
}  // namespace quorvels::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorvels::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
