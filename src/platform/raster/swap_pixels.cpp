#include "platform/raster/swap_pixels.h"

#include <algorithm>
#include <stdexcept>

namespace quorvels {
namespace {

// Past this, a server that keeps every buffer is taken to answer no more: its memory is
// written again rather than the program hanging.
constexpr int kGiveUpMs = 1000;

uint64_t NextPicture() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

void SwapBuffer::Hold() {
  held_ = true;
  if (chain_ != nullptr) chain_->OnHeld(*this);
}

SwapPixels::SwapPixels(int32_t width, int32_t height, std::shared_ptr<SwapBuffer> first,
                       std::unique_ptr<Server> server)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      server_(std::move(server)),
      picture_(NextPicture()) {
  if (first == nullptr) throw std::invalid_argument("swap chain without a buffer");
  Adopt(first);
  slots_.push_back({std::move(first), {}});
}

SwapPixels::~SwapPixels() {
  // A surface may show a buffer a while longer; it is no longer ours to follow.
  for (Slot& slot : slots_) slot.buffer->chain_ = nullptr;
}

void SwapPixels::Adopt(const std::shared_ptr<SwapBuffer>& buffer) {
  buffer->chain_ = this;
  buffer->picture_ = picture_;
}

void SwapPixels::OnHeld(const SwapBuffer& buffer) {
  if (&buffer == Current().get()) SetLent(true);
}

void SwapPixels::Presented(std::span<const PixelRect> parts) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (i == current_) continue;
    std::vector<PixelRect>& missed = slots_[i].missed;
    missed.insert(missed.end(), parts.begin(), parts.end());
    if (missed.size() > kMaxMissed) {
      PixelRect box{};
      for (const PixelRect& r : missed) box = box.Union(r);
      missed = {box};
    }
  }
}

int SwapPixels::FreeSlot() const {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (i != current_ && !slots_[i].buffer->Held()) return static_cast<int>(i);
  }
  return -1;
}

void SwapPixels::SwitchTo(std::size_t to, const PixelRect& unpresented) {
  const Pixel* from = slots_[current_].buffer->Memory();
  Pixel* into = slots_[to].buffer->Memory();
  std::vector<PixelRect>& missed = slots_[to].missed;
  if (!unpresented.Empty()) missed.push_back(unpresented);
  const PixelRect bounds{0, 0, width_, height_};
  for (const PixelRect& r : missed) {
    const PixelRect area = r.Intersect(bounds);
    for (int32_t y = area.top; y < area.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * width_;
      std::copy(from + row + area.left, from + row + area.right, into + row + area.left);
    }
  }
  missed.clear();
  // The buffer left behind has the picture as it is now.
  slots_[current_].missed.clear();
  current_ = to;
}

Pixel* SwapPixels::Reclaim(const PixelRect& unpresented) {
  SetLent(false);
  if (!Current()->Held()) return Data();
  server_->AwaitReleases(server_->AnswersAtOnce() ? kWaitMs : 0);
  for (int waited = 0;;) {
    if (!Current()->Held()) return Data();
    if (const int free = FreeSlot(); free >= 0) {
      SwitchTo(static_cast<std::size_t>(free), unpresented);
      return Data();
    }
    // A second buffer at once; a third only once the server has kept both a while.
    if (slots_.size() < 2 || (waited > 0 && slots_.size() < kMaxBuffers)) {
      if (std::shared_ptr<SwapBuffer> made = server_->NewBuffer()) {
        Adopt(made);
        slots_.push_back({std::move(made), {{0, 0, width_, height_}}});
        SwitchTo(slots_.size() - 1, unpresented);
        return Data();
      }
    }
    if (waited >= kGiveUpMs || !server_->AwaitReleases(kWaitMs)) return Data();
    waited += kWaitMs;
  }
}

}  // namespace quorvels
