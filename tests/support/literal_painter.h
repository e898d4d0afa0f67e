#pragma once
// The literal rendering, kept as the reference for the fast buffers: two full-size buffers,
// the tile set pixel by pixel into the mask and copied tile by tile over the pattern, and per
// step a white mask with the band drawn black, then the four block transfers in their order.
// Header-only so that the tests and the benchmarks can both use it.
#include <cstdint>

#include "base/numbers.h"
#include "platform/raster/bit_blt.h"
#include "platform/raster/image.h"
#include "platform/raster/polygon.h"
#include "platform/raster/set_pixel.h"
#include "render/band_geometry.h"
#include "render/patch_tile.h"
#include "render/pattern_painter.h"

namespace quorvels::testing {

class LiteralPainter : public PatternPainter {
 public:
  void CreateBuffers(Target& /*target*/, int32_t width, int32_t height) override {
    width_ = width;
    height_ = height;
    pattern_ = Image(width, height, kBlack);
    mask_ = Image(width, height, kBlack);
  }

  void MakePattern(int32_t width, int32_t height, const Settings& settings,
                   RandomSource& random) override {
    const PatchTile tile = DrawPatchTile(settings, random);
    const int16_t size = tile.PatchSize;
    for (int32_t x = 0; x < size; ++x) {
      for (int32_t y = 0; y < size; ++y) {
        { SetPixel(mask_, x, y, ColorRefFromPixel(tile.At(x, y))); }
      }
    }
    const TileCounts counts = CountTiles(width, height, size);
    for (int16_t i = 0; i <= counts.nx; ++i) {
      for (int16_t j = 0; j <= counts.ny; ++j) {
        BitBlt(pattern_, CheckedMul16(size, i), CheckedMul16(size, j), size, size, mask_, 0, 0,
               RasterOp::SRCCOPY);
      }
    }
  }

  void RevealBand(int32_t i, Target& target, const SweepCurves& curves) override {
    BitBlt(mask_, 0, 0, width_, height_, pattern_, 0, 0, RasterOp::WHITENESS);
    const std::array<POINT, 5> band = BandPoly(curves, i);
    Polygon(mask_, band, kBlack, kBlack);
    const BandBox box = BoxOf(band, width_, height_);
    BitBlt(target.hdc(), box.x, box.y, box.cx, box.cy, mask_, box.x, box.y, RasterOp::SRCAND);
    BitBlt(mask_, 0, 0, width_, height_, mask_, 0, 0, RasterOp::NOTSRCCOPY);
    BitBlt(mask_, box.x, box.y, box.cx, box.cy, pattern_, box.x, box.y, RasterOp::SRCAND);
    BitBlt(target.hdc(), box.x, box.y, box.cx, box.cy, mask_, box.x, box.y, RasterOp::SRCPAINT);
  }

  void FreeBuffers() override {
    pattern_ = Image();
    mask_ = Image();
  }

  const Image& pattern() const { return pattern_; }
  const Image& mask() const { return mask_; }
  // The pattern buffer filled with a marker that no tile pixel has (the top byte set), to see
  // which pixels the tiling reaches.
  void MarkPattern() { pattern_.Fill(0xFF000000u); }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  Image pattern_;
  Image mask_;
};

}  // namespace quorvels::testing
