#pragma once
// The inhibits that players and browsers hold on the session's screen saver, by cookie, with
// the bus name of whoever took each one.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/ui/inhibit_sink.h"

namespace quorvels {

class InhibitBook : public InhibitSink {
 public:
  // `on_released` runs when the last inhibit ends; `on_activity` on SimulateUserActivity.
  InhibitBook(std::function<void()> on_released, std::function<void()> on_activity);

  uint32_t Inhibit(const std::string& caller, const std::string& application,
                   const std::string& reason) override;
  void UnInhibit(uint32_t cookie) override;
  void CallerLeft(const std::string& caller) override;
  void SimulateUserActivity() override;

  bool Held() const { return !held_.empty(); }
  std::size_t Count() const { return held_.size(); }

 private:
  struct Entry {
    std::string caller;
    std::string application;
    std::string reason;
  };
  void ReleasedIfEmpty(std::size_t before);

  std::map<uint32_t, Entry> held_;
  uint32_t last_cookie_ = 0;
  std::function<void()> on_released_;
  std::function<void()> on_activity_;
};

}  // namespace quorvels
