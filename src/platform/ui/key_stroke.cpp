/*
 * Sends one key stroke as two separately guarded calls, so an error in the first does not hold
 * back the second.
 */
#include "platform/ui/key_stroke.h"

#include "platform/ui/handler_guard.h"

namespace quorvels {

void DispatchKeyStroke(InputSink* const& sink, int16_t key_code, int16_t shift,
                       std::optional<uint32_t> character) {
  if (sink == nullptr) return;
  RunGuarded([&] { sink->DispatchKeyDown(key_code, shift); });
  // Character 0x7F passes, 0x80 does not.
  if (sink != nullptr && character && ReachesKeyPress(*character)) {
    RunGuarded([&] { sink->DispatchKeyPress(static_cast<int16_t>(*character)); });
  }
}

}  // namespace quorvels
