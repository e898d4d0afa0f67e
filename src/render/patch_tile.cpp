#include "render/patch_tile.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <span>
#include <stdexcept>

#include "base/numbers.h"
#include "render/checked_divide.h"

namespace quorvels {
namespace {

// floor(u * spread) takes few values (at most 48 with repaired settings), so the pixels look
// their channels up in a table made from those values; a wider spread, an entry that does not
// fit 16 bits, or a draw outside the table take the per-draw computation instead.
constexpr int32_t kMaxTableSize = 256;

struct PassValues {
  int16_t base[3] = {};
  float grain = 0.0f;
  float contrast = 0.0f;
  float spread = 0.0f;
};

// The pixel's bits of one channel's value; the channels' bits do not overlap, so a pixel is
// the OR of its three channels.
Pixel ChannelBits(int channel, int16_t value) {
  const int32_t v[3] = {channel == 0 ? value : 0, channel == 1 ? value : 0,
                        channel == 2 ? value : 0};
  return PixelFromColorRef(PackColorRef(v[0], v[1], v[2]));
}

// One channel value of a pixel from its draw, the computation every pixel has always made.
int16_t ChannelFromDraw(const PassValues& pass, int channel, float u) {
  const float offset = pass.contrast * (std::floor(u * pass.spread) - pass.grain);
  return PatchChannel(pass.base[channel], RoundToInt16(offset));
}

// The table index of a draw, floor(u * spread), or -1 when it lies outside [0, limit).
int32_t TableIndex(float u, float spread, float limit) {
  const float product = u * spread;
#if FLT_EVAL_METHOD == 0
  // The product is already rounded to float; on [0, limit) truncation is its floor.
  return product >= 0.0f && product < limit ? static_cast<int32_t>(product) : -1;
#else
  // With excess precision std::floor is what rounds the product to float, as it always has.
  const float k = std::floor(product);
  return k >= 0.0f && k < limit ? static_cast<int32_t>(k) : -1;
#endif
}

struct ChannelTable {
  std::array<std::array<Pixel, kMaxTableSize>, 3> bits{};
  int32_t size = 0;  // 0: no table, every draw computed on its own
};

ChannelTable MakeTable(const PassValues& pass) {
  ChannelTable table;
  if (!(pass.spread >= 1.0f && pass.spread < static_cast<float>(kMaxTableSize))) return table;
  const int32_t size = static_cast<int32_t>(pass.spread) + 1;
  try {
    for (int c = 0; c < 3; ++c) {
      for (int32_t k = 0; k < size; ++k) {
        const float offset = pass.contrast * (static_cast<float>(k) - pass.grain);
        table.bits[c][k] = ChannelBits(c, PatchChannel(pass.base[c], RoundToInt16(offset)));
      }
    }
  } catch (const std::range_error&) {
    // Some offset does not fit 16 bits: the per-draw path raises that error at the draw that
    // reaches it, if one does.
    return table;
  }
  table.size = size;
  return table;
}

// Every pixel from its own three draws, in the tile's order (column by column).
void DrawPixelsOneByOne(const PassValues& pass, RandomSource& random, PatchTile& tile) {
  const int32_t n = tile.PatchSize;
  for (int32_t x = 0; x < n; ++x) {
    for (int32_t y = 0; y < n; ++y) {
      int16_t value[3] = {};
      for (int c = 0; c < 3; ++c) value[c] = ChannelFromDraw(pass, c, random.Next());
      tile.pixels[static_cast<std::size_t>(y) * n + x] =
          PixelFromColorRef(PackColorRef(value[0], value[1], value[2]));
    }
  }
}

// The same pixels from a column's draws at a time, through the table.
void DrawPixelsByColumn(const PassValues& pass, const ChannelTable& table, RandomSource& random,
                        PatchTile& tile) {
  const int32_t n = tile.PatchSize;
  const float limit = static_cast<float>(table.size);
  std::vector<float> draws(static_cast<std::size_t>(n) * 3);
  for (int32_t x = 0; x < n; ++x) {
    random.NextBatch(draws);
    const float* u = draws.data();
    Pixel* out = tile.pixels.data() + x;
    for (int32_t y = 0; y < n; ++y, u += 3, out += n) {
      Pixel pixel = 0;
      for (int c = 0; c < 3; ++c) {
        const int32_t k = TableIndex(u[c], pass.spread, limit);
        pixel |= k >= 0 ? table.bits[c][k] : ChannelBits(c, ChannelFromDraw(pass, c, u[c]));
      }
      *out = pixel;
    }
  }
}

}  // namespace

int16_t PatchChannel(int16_t base, int16_t offset) {
  int32_t value = 0;
  if (offset < 0) {
    value = base + offset < 0 ? base - offset : base + offset;
  } else {
    value = base + offset > 255 ? base - offset : base + offset;
  }
  return static_cast<int16_t>(std::clamp(value, 0, 255));
}

PatchTile DrawPatchTile(const Settings& settings, RandomSource& random) {
  PassValues pass;
  for (int16_t& channel : pass.base) {
    channel = static_cast<int16_t>(std::floor(random.Next() * 256.0f));
  }

  const auto size_range = static_cast<float>(settings.MaxSize - settings.MinSize + 1);
  const float size = static_cast<float>(settings.MinSize) + std::floor(random.Next() * size_range);
  const int16_t patch_size = RoundToInt16(size);
  pass.grain =
      static_cast<float>(settings.MinGrain + static_cast<double>(random.Next()) *
                                                 (settings.MaxGrain - settings.MinGrain + 0.1));
  pass.contrast = static_cast<float>(settings.MinContrast +
                                     static_cast<double>(random.Next()) *
                                         (settings.MaxContrast - settings.MinContrast + 0.1));
  if (patch_size < 1) {
    throw std::domain_error("patch size below 1");
  }

  PatchTile tile;
  tile.PatchSize = patch_size;
  tile.pixels.assign(static_cast<std::size_t>(patch_size) * patch_size, kBlack);
  pass.spread = 2.0f * pass.grain + 1.0f;
  const ChannelTable table = MakeTable(pass);
  if (table.size == 0) {
    DrawPixelsOneByOne(pass, random, tile);
  } else {
    DrawPixelsByColumn(pass, table, random, tile);
  }
  return tile;
}

TileCounts CountTiles(int32_t width, int32_t height, int16_t PatchSize) {
  TileCounts counts;
  counts.nx = RoundToInt16(Divide(width, PatchSize));
  counts.ny = RoundToInt16(Divide(height, PatchSize));
  // The tiles are placed at 16-bit positions; the last ones are the largest.
  CheckedMul16(PatchSize, counts.nx);
  CheckedMul16(PatchSize, counts.ny);
  return counts;
}

}  // namespace quorvels
