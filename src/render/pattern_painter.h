#pragma once
// What the render loop draws with: its buffers, the pattern of each pass and the band reveal.
// The loop is written against this so that the fast buffers and a literal, full-size
// rendering can be run through the very same loop and compared.
#include <cstdint>

#include "platform/ui/random_source.h"
#include "platform/ui/target.h"
#include "render/render_buffers.h"
#include "render/sweep_curves.h"
#include "settings/settings.h"

namespace quorvels {

class PatternPainter {
 public:
  virtual ~PatternPainter() = default;
  virtual void CreateBuffers(Target& target, int32_t width, int32_t height) = 0;
  virtual void MakePattern(int32_t width, int32_t height, const Settings& settings,
                           RandomSource& random) = 0;
  virtual void RevealBand(int32_t i, Target& target, const SweepCurves& curves) = 0;
  // RevealBand, except that the band's pixels may reach the target only at the next Settle (or
  // a new pattern, or FreeBuffers): the loop holds the bands of one wake-up and settles them
  // before anything shows, reads or clears the target.
  virtual void HoldBand(int32_t i, Target& target, const SweepCurves& curves) {
    RevealBand(i, target, curves);
  }
  virtual void Settle() {}
  virtual void FreeBuffers() = 0;
};

// The production painter: the tile-backed buffers of render_buffers.h.
class TilePainter : public PatternPainter {
 public:
  void CreateBuffers(Target& target, int32_t width, int32_t height) override {
    Settle();
    buffers_ = quorvels::CreateBuffers(target, width, height);
  }
  void MakePattern(int32_t width, int32_t height, const Settings& settings,
                   RandomSource& random) override {
    Settle();  // the held bands take the old pattern
    quorvels::MakePattern(buffers_, width, height, settings, random);
  }
  void RevealBand(int32_t i, Target& target, const SweepCurves& curves) override {
    Settle();
    quorvels::RevealBand(i, target, buffers_, curves);
  }
  void HoldBand(int32_t i, Target& target, const SweepCurves& curves) override {
    if (held_on_ != nullptr && held_on_ != &target) Settle();
    quorvels::HoldBand(i, target, buffers_, curves);
    if (HoldsBands(buffers_)) held_on_ = &target;
  }
  void Settle() override {
    if (held_on_ != nullptr) quorvels::SettleBands(*held_on_, buffers_);
    held_on_ = nullptr;
  }
  void FreeBuffers() override {
    Settle();
    quorvels::FreeBuffers(buffers_);
  }

  const RenderBuffers& buffers() const { return buffers_; }

 private:
  RenderBuffers buffers_;
  Target* held_on_ = nullptr;  // the target of the held bands, if any
};

}  // namespace quorvels
