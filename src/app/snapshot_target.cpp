#include "app/snapshot_target.h"

namespace quorvels {

SnapshotTarget::SnapshotTarget(Platform& platform, const Settings& settings, int32_t width,
                               int32_t height, int32_t passes)
    : settings_(settings), passes_(passes), image_(width, height) {
  peer_ = platform.windows.CreatePeer({WindowStyle::kBorderless, 0, nullptr, &image_});
  handle_ = peer_->Handle();
  peer_->SetGeometry({0, 0, width, height});
  peer_->SetVisible(true);
}

void SnapshotTarget::SetBackColor(ColorRef color) {
  back_color_ = color;
  Cls();
}

void SnapshotTarget::Cls() { image_.Fill(PixelFromColorRef(back_color_)); }

int64_t SnapshotTarget::StepsWanted() const { return int64_t{passes_} * settings_.SweepSteps; }

// The renderer tells its target of every sweep step it draws (however its refreshes are
// joined) and, with no dialog to raise a restart, every pass sweeps SweepSteps steps (fixed once
// the renderer has loaded the settings, which it does before its first step). So the passes
// are counted here: after the last step of the last pass the window is destroyed, the renderer
// finds it gone at its next test, skips the clearing check and returns, leaving that last band
// as the final picture.
void SnapshotTarget::Refresh() { image_.TakeDirty(); }

void SnapshotTarget::AfterStep() {
  ++steps_;
  if (peer_ && steps_ >= StepsWanted()) peer_.reset();
}

}  // namespace quorvels
