#pragma once
// The property checks of the fuzz targets. A failed check prints what broke and aborts: libFuzzer
// reports that as a crash and keeps the input, and the corpus replay under CTest fails.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/quoted_text.h"

namespace quorvels::fuzz {

[[noreturn]] inline void PropertyFailed(const char* file, int line, const char* condition,
                                        const std::string& detail) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, condition, detail.c_str());
  std::abort();
}

// An input's bytes as one readable line, for the failure report.
inline std::string Shown(std::string_view bytes) { return QuotedForLine(bytes); }

}  // namespace quorvels::fuzz

// `detail` is built only when the check fails.
#define FUZZ_CHECK(condition, detail)                                                             \
  do {                                                                                            \
    if (!(condition)) ::quorvels::fuzz::PropertyFailed(__FILE__, __LINE__, #condition, (detail)); \
  } while (false)
