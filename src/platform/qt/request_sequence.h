#pragma once
// The sequence numbers of one X connection's requests, widened to 64 bits. xcb numbers
// requests and events with 32 bits (an event's own field holds only the low 16), so numbers
// compared across a long run must be widened against one that is known to be recent.
#include <cstdint>

namespace quorvels::qt {

class RequestSequence {
 public:
  // A request just sent, by its cookie's number: requests are numbered in order, so it is at
  // or after every one seen before.
  uint64_t Sent(uint32_t sequence) {
    last_sent_ += static_cast<uint32_t>(sequence - static_cast<uint32_t>(last_sent_));
    return last_sent_;
  }
  // An event's full sequence number (the last request the server had read when it made the
  // event): near the last request sent, before it or, for requests others made on the
  // connection since, after it.
  uint64_t Event(uint32_t full_sequence) const {
    const auto offset = static_cast<int32_t>(full_sequence - static_cast<uint32_t>(last_sent_));
    return last_sent_ + static_cast<uint64_t>(static_cast<int64_t>(offset));
  }

 private:
  uint64_t last_sent_ = 0;
};

}  // namespace quorvels::qt
