#pragma once
// A target over a foreign window of the sim desktop: destroying that window ends a renderer.
// Refresh presents only the changed region, and the target records every present.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "platform/raster/image.h"
#include "platform/sim/sim_platform.h"
#include "platform/ui/frame_cadence.h"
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
    if (paced_) OnPresentToDisplay();
  }
  // From now on the target is paced like a display that shows a picture at each of its frames,
  // `frame_ms` apart from `first_frame`: a present is held until the next frame, and another
  // before then is one that the display was not ready for. Frames end at `stop_at`, if given (an
  // output turned off).
  void PaceByDisplay(int32_t first_frame, double frame_ms, int32_t stop_at = 0) {
    paced_ = true;
    first_frame_ = first_frame;
    frame_ms_ = frame_ms;
    stop_at_ = stop_at;
  }
  bool PacedByDisplay() const override { return paced_; }
  bool ReadyToShow() const override { return !paced_ || !frame_pending_; }
  int32_t DisplayFrameMs() const override { return paced_ ? cadence_.FrameMs() : 0; }
  int presents_not_ready() const { return presents_not_ready_; }
  // The display's frames from the start to `tick`.
  int FramesUpTo(int32_t tick) const {
    return static_cast<int>(std::floor(TickDiff(tick, first_frame_) / frame_ms_)) + 1;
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
  void OnPresentToDisplay() {
    if (frame_pending_) {
      ++presents_not_ready_;
      return;
    }
    const int32_t now = sim_.clock.TickCount();
    const int next = FramesUpTo(now);
    // Its done event reaches the program in the tick after the frame.
    const auto frame = first_frame_ + static_cast<int32_t>(std::ceil(next * frame_ms_));
    frame_pending_ = true;
    // After the display's last frame a present is never done.
    if (stop_at_ == 0 || TickDiff(frame, stop_at_) < 0) {
      sim_.events.AtDisplay(frame, [this, frame] {
        frame_pending_ = false;
        cadence_.FrameDone(static_cast<uint32_t>(frame));
      });
    }
  }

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
  bool paced_ = false;
  int32_t first_frame_ = 0;
  double frame_ms_ = 0;
  int32_t stop_at_ = 0;
  bool frame_pending_ = false;
  int presents_not_ready_ = 0;
  FrameCadence cadence_;
};

}  // namespace quorvels::testing
