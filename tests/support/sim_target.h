#pragma once
// A target over a foreign window of the sim desktop: destroying that window ends a renderer.
// Refresh presents only the changed region, and the target records every present.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/image.h"
#include "platform/sim/sim_platform.h"
#include "platform/ui/target.h"

namespace quorvels::testing {

class SimTarget : public Target {
 public:
  struct Present {
    int32_t tick = 0;
    PixelRect region;
    uint64_t shown_hash = 0;  // of shown() after it, when KeepShownHashes was called
  };

  SimTarget(sim::SimPlatform& sim, int32_t width, int32_t height, Pixel fill = kBlack)
      : sim_(sim),
        handle_(sim.desktop.AddForeignWindow("target", {0, 0, width, height})),
        image_(width, height, fill),
        shown_(width, height, fill) {
    image_.TakeDirty();
  }

  WindowHandle hwnd() const override { return handle_; }
  double ScaleWidth() const override { return image_.width(); }
  double ScaleHeight() const override { return image_.height(); }
  Image& hdc() override { return image_; }
  void SetBackColor(ColorRef color) override {
    back_color_ = color;
    back_colors_.push_back(color);
  }
  ColorRef BackColor() const override { return back_color_; }
  void Cls() override {
    ++cls_count_;
    image_.Fill(PixelFromColorRef(back_color_));
  }
  void Refresh() override {
    if (!sim_.desktop.IsWindow(handle_)) {
      { ++refreshes_after_close_; }
    }
    const PixelRect dirty = image_.TakeDirty();
    for (int32_t y = dirty.top; y < dirty.bottom; ++y) {
      for (int32_t x = dirty.left; x < dirty.right; ++x) {
        { shown_.Row(y)[x] = image_.Row(y)[x]; }
      }
    }
    presents_.push_back({sim_.clock.TickCount(), dirty, keep_hashes_ ? HashOf(shown_) : 0});
  }
  // Every present then records a hash of what the screen shows after it (small targets: it
  // reads every pixel).
  void KeepShownHashes() { keep_hashes_ = true; }

  void Close() { sim_.desktop.DestroyWindow(handle_); }

  const Image& image() const { return image_; }
  // What the presents have put on the screen.
  const Image& shown() const { return shown_; }
  const std::vector<Present>& presents() const { return presents_; }
  const std::vector<ColorRef>& back_colors() const { return back_colors_; }
  int cls_count() const { return cls_count_; }
  int refreshes_after_close() const { return refreshes_after_close_; }

 private:
  static uint64_t HashOf(const Image& image) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const Pixel pixel : image.Pixels()) {
      hash = (hash ^ pixel) * 1099511628211ull;
    }
    return hash;
  }

  sim::SimPlatform& sim_;
  WindowHandle handle_;
  Image image_;
  Image shown_;
  ColorRef back_color_ = 0;
  std::vector<ColorRef> back_colors_;
  std::vector<Present> presents_;
  int cls_count_ = 0;
  int refreshes_after_close_ = 0;
  bool keep_hashes_ = false;
};

}  // namespace quorvels::testing
