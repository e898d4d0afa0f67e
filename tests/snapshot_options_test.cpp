/*
 * Runs the snapshot command line parser over two tables, one of lines it must accept and one of
 * lines it must refuse. The parser answers with a variant: the options on success, an error text
 * otherwise. Accepted lines are compared field by field, which also fixes the defaults of 1920 by
 * 1080, 10 passes and no seed. For refused lines the error must contain a given fragment and stay
 * on one line.
 */
#include "app/snapshot_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvels {
namespace {

// Takes a vector so that the tables can spell arguments as brace lists. The views point to string
// literals, which outlive the call.
std::variant<SnapshotOptions, std::string> Parse(std::vector<std::string_view> args) {
  return ParseSnapshotOptions(args);
}

// Options may stand before or after the file name. The rows sit on the limits: 16384x2025 and
// 7680x4320 both come to 33,177,600 pixels, and 4294967295 is the largest 32-bit seed. Seed 0 is a
// given seed, distinct from none.
TEST(ParseSnapshotOptions, GoodCommandLines) {
  struct Case {
    std::vector<std::string_view> args;
    std::string file;
    int32_t width, height, passes;
    std::optional<uint32_t> seed;
  } cases[] = {
      {{"a.png"}, "a.png", 1920, 1080, 10, std::nullopt},
      {{"a.png", "--size", "640x480"}, "a.png", 640, 480, 10, std::nullopt},
      {{"--size", "1X1", "b.png"}, "b.png", 1, 1, 10, std::nullopt},
      {{"a.png", "--passes", "1", "--seed", "0"}, "a.png", 1920, 1080, 1, 0u},
      {{"a.png", "--seed", "4294967295", "--passes", "100000"},
       "a.png",
       1920,
       1080,
       100000,
       4294967295u},
      {{"a.png", "--size", "16384x2025"}, "a.png", 16384, 2025, 10, std::nullopt},
      {{"a.png", "--size", "7680x4320"}, "a.png", 7680, 4320, 10, std::nullopt},
      {{"-dash.png"}, "-dash.png", 1920, 1080, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    const auto* options = std::get_if<SnapshotOptions>(&parsed);
    // The message is built only when the check fails, and the variant then holds the string, so
    // std::get does not throw.
    ASSERT_NE(options, nullptr) << c.file << ": " << std::get<std::string>(parsed);
    EXPECT_EQ(options->file, c.file);
    EXPECT_EQ(options->width, c.width) << c.file;
    EXPECT_EQ(options->height, c.height) << c.file;
    EXPECT_EQ(options->passes, c.passes) << c.file;
    EXPECT_EQ(options->seed, c.seed) << c.file;
  }
}

// Numbers just past a limit are refused, not clamped or wrapped: 16385 for a side, 100001 for the
// passes, 4294967296 for the seed. 16384x16384 keeps each side in range and fails on the area.
TEST(ParseSnapshotOptions, BadCommandLinesGiveOneLineNamingTheFault) {
  struct Case {
    std::vector<std::string_view> args;
    std::string mentions;
  } cases[] = {
      {{}, "needs a file name"},
      {{""}, "file name is empty"},
      {{"--size", "640x480"}, "needs a file name"},
      {{"a.png", "b.png"}, "b.png"},
      {{"a.png", "--size"}, "--size needs a value"},
      {{"a.png", "--passes"}, "--passes needs a value"},
      {{"a.png", "--size", "640"}, "640"},
      {{"a.png", "--size", "0x480"}, "0x480"},
      {{"a.png", "--size", "640x0"}, "640x0"},
      {{"a.png", "--size", "-640x480"}, "-640x480"},
      {{"a.png", "--size", "640x480x2"}, "640x480x2"},
      {{"a.png", "--size", "x480"}, "x480"},
      {{"a.png", "--size", "16385x10"}, "16385x10"},
      {{"a.png", "--size", "99999999999x1"}, "99999999999x1"},
      {{"a.png", "--size", "16384x16384"}, "too large"},
      {{"a.png", "--size", " 640x480"}, " 640x480"},
      {{"a.png", "--passes", "0"}, "\"0\""},
      {{"a.png", "--passes", "-3"}, "\"-3\""},
      {{"a.png", "--passes", "100001"}, "100001"},
      {{"a.png", "--passes", "2.5"}, "2.5"},
      {{"a.png", "--passes", "ten"}, "ten"},
      {{"a.png", "--seed", "4294967296"}, "4294967296"},
      {{"a.png", "--seed", "+5"}, "+5"},
      {{"a.png", "--seed", ""}, "--seed"},
      {{"a.png", "--passes", "3", "--passes", "4"}, "--passes given twice"},
      {{"a.png", "--speed", "9"}, "unknown option \"--speed\""},
      {{"a.png", "--size=640x480"}, "unknown option \"--size=640x480\""},
      // A user's text is quoted with its control bytes escaped, so the error stays one line.
      {{"a.png", "--passes", "3\n4"}, "not \"3\\n4\""},
      {{"a.png", "--size", "640x\r480"}, "not \"640x\\r480\""},
      {{"a.png", "--seed", "\t7"}, "not \"\\t7\""},
      {{"a.png", "b\nc.png"}, "but \"b\\nc.png\" follows \"a.png\""},
      {{"a\x1b.png", "b.png"}, "follows \"a\\x1B.png\""},
      {{"a.png", "--x\ny"}, "unknown option \"--x\\ny\""},
  };
  for (const Case& c : cases) {
    // Brackets around each argument keep an empty one visible in a failure message, as "[]".
    std::string shown;
    for (const auto a : c.args) shown += "[" + std::string(a) + "]";
    const auto parsed = Parse(c.args);
    const auto* error = std::get_if<std::string>(&parsed);
    ASSERT_NE(error, nullptr) << shown << " was accepted";
    EXPECT_NE(error->find(c.mentions), std::string::npos) << shown << ": " << *error;
    EXPECT_EQ(error->find('\n'), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace quorvels
