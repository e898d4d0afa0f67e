#pragma once
// How often a display really takes a picture, from the times of its frame callbacks. A
// compositor may repaint slower than its output's mode says (a software renderer that takes
// 25 ms a frame at "60 Hz"); the renderer's wake-up falls past the real frame then. The
// shortest of the last few intervals is the display's cadence: a frame the program missed
// makes one interval twice as long, which the shortest ignores.
#include <algorithm>
#include <array>
#include <cstdint>

namespace quorvels {

class FrameCadence {
 public:
  // A frame was done at `time_ms` (the display's own millisecond clock, which may wrap).
  void FrameDone(uint32_t time_ms) {
    if (seen_) {
      intervals_.at(next_) = time_ms - last_;  // unsigned: right across the wrap
      next_ = (next_ + 1) % intervals_.size();
      count_ = std::min<std::size_t>(count_ + 1, intervals_.size());
    }
    seen_ = true;
    last_ = time_ms;
  }
  // The shortest recent interval in ms; 0 until a few frames have been seen.
  int32_t FrameMs() const {
    if (count_ < kEnough) return 0;
    uint32_t shortest = UINT32_MAX;
    for (std::size_t i = 0; i < count_; ++i) shortest = std::min(shortest, intervals_.at(i));
    return shortest > kLongestMs ? 0 : static_cast<int32_t>(shortest);
  }

 private:
  static constexpr std::size_t kEnough = 4;
  // Slower than this is no cadence to wait for: input would wait as long.
  static constexpr uint32_t kLongestMs = 50;
  std::array<uint32_t, 8> intervals_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  bool seen_ = false;
  uint32_t last_ = 0;
};

}  // namespace quorvels
