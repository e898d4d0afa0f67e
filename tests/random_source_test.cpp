#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "platform/ui/standard_random.h"
#include "platform/ui/twister.h"
#include "support/random_sources.h"

namespace quorvels {
namespace {

// The draws of a seed straight from the engine: its top 24 bits over 2^24.
std::vector<float> EngineDraws(uint32_t seed, std::size_t count) {
  std::mt19937 engine(seed);
  std::vector<float> draws(count);
  for (float& draw : draws) draw = static_cast<float>(engine() >> 8) / 16777216.0f;
  return draws;
}

// Takes count draws from the source, alternating single draws and batches of the listed sizes
// (which cross the engine's 624-word refills at different offsets).
std::vector<float> MixedDraws(RandomSource& random, std::size_t count) {
  const std::size_t batches[] = {0, 1, 2, 623, 624, 625, 3, 1500, 7};
  std::vector<float> draws;
  for (std::size_t i = 0; draws.size() < count; ++i) {
    draws.push_back(random.Next());
    std::vector<float> batch(batches[i % std::size(batches)]);
    random.NextBatch(batch);
    draws.insert(draws.end(), batch.begin(), batch.end());
  }
  draws.resize(count);
  return draws;
}

TEST(RandomSource, BatchesGiveTheSameSequenceAsSingleDraws) {
  constexpr std::size_t kCount = 12000;
  for (uint32_t seed : {5489u, 1u, 17u, 4294967295u}) {
    const std::vector<float> expected = EngineDraws(seed, kCount);
    StandardRandom standard(seed);
    EXPECT_EQ(MixedDraws(standard, kCount), expected) << "StandardRandom, seed " << seed;

    FixedSeedRandom fixed(seed);
    fixed.Next();
    fixed.SeedFromClock();  // back to the start of the seed's sequence
    EXPECT_EQ(MixedDraws(fixed, kCount), expected) << "FixedSeedRandom, seed " << seed;

    // The sim's switchable source batches through whichever source it holds.
    StandardRandom first(seed + 1);
    sim::SwitchableRandom switchable(first);
    std::vector<float> head(10);
    switchable.NextBatch(head);
    EXPECT_EQ(head, EngineDraws(seed + 1, 10));
    FixedSeedRandom second(seed);
    switchable.Use(second);
    EXPECT_EQ(MixedDraws(switchable, kCount), expected) << "SwitchableRandom, seed " << seed;
  }
}

// The engine's words against the standard library's, from integer seeds and from seed
// sequences (as SeedFromClock seeds it), across several refills and reseeds.
TEST(Twister, SameWordsAsTheStandardEngine) {
  constexpr int kCount = 3000;
  Twister twister;
  std::mt19937 standard;
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(twister(), standard()) << "default seed, word " << i;
  for (uint32_t seed : {0u, 1u, 5489u, 0x80000000u, 4294967295u}) {
    twister.Seed(seed);
    standard.seed(seed);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(twister(), standard()) << "seed " << seed;
  }
  const std::vector<std::vector<uint32_t>> sequences = {
      {}, {0u}, {1u, 2u, 3u, 4u, 5u}, {4294967295u, 17u, 123456789u, 987654321u, 42u}};
  for (std::size_t s = 0; s < sequences.size(); ++s) {
    std::seed_seq ours(sequences[s].begin(), sequences[s].end());
    std::seed_seq theirs(sequences[s].begin(), sequences[s].end());
    twister.Seed(ours);
    standard.seed(theirs);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(twister(), standard()) << "sequence " << s;
  }
}

TEST(RandomSource, DefaultBatchIsOneNextPerDraw) {
  testing::ScriptedRandom script({0.5f, 0.25f, 0.125f, 0.75f});
  std::vector<float> batch(3);
  script.NextBatch(batch);
  EXPECT_EQ(batch, (std::vector<float>{0.5f, 0.25f, 0.125f}));
  EXPECT_EQ(script.Taken(), 3u);
  script.NextBatch(std::span<float>());
  EXPECT_EQ(script.Next(), 0.75f);
}

}  // namespace
}  // namespace quorvels
