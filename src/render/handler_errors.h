#pragma once
// The event handlers that run inside the renderer's pumps (the dialog's buttons, the saver's
// input, a nested renderer) belong to the rest of the program: an error of theirs is not the
// renderer's and must not end silently in its trap. The pump wraps such an error in a type
// that the trap does not catch; the renderer unwraps it after its teardown.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/ui/event_loop.h"

namespace quorvels {

// Deliberately not a std::exception.
struct HandlerError {
  std::exception_ptr error;
};

class HandlerErrorPump final : public EventLoop {
 public:
  explicit HandlerErrorPump(EventLoop& inner) : inner_(inner) {}
  void ProcessPending() override {
    Pass([this] { inner_.ProcessPending(); });
  }
  void WaitUntil(int32_t deadline_tick) override {
    Pass([this, deadline_tick] { inner_.WaitUntil(deadline_tick); });
  }
  void WaitForDisplay(int32_t deadline_tick) override {
    Pass([this, deadline_tick] { inner_.WaitForDisplay(deadline_tick); });
  }
  void WaitForPeriodEnd(int32_t deadline_tick) override {
    Pass([this, deadline_tick] { inner_.WaitForPeriodEnd(deadline_tick); });
  }
  void WaitForEvents() override {
    Pass([this] { inner_.WaitForEvents(); });
  }
  void Post(std::function<void()> task) override { inner_.Post(std::move(task)); }

 private:
  template <typename Pump>
  static void Pass(Pump pump) {
    try {
      pump();
    } catch (const HandlerError&) {
      throw;  // from a nested renderer's pump: already wrapped
    } catch (...) {
      throw HandlerError{std::current_exception()};
    }
  }

  EventLoop& inner_;
};

}  // namespace quorvels
