/*
 * Keeps the held inhibits in a map by cookie. Ending them, by cookie or by caller, notes the size
 * before erasing, so that ReleasedIfEmpty can tell a book that just became empty from one that
 * already was.
 */
#include "idle/inhibit_book.h"

#include <iterator>
#include <utility>

namespace quorvels {

InhibitBook::InhibitBook(std::function<void()> on_released, std::function<void()> on_activity)
    : on_released_(std::move(on_released)), on_activity_(std::move(on_activity)) {}

uint32_t InhibitBook::Inhibit(const std::string& caller, const std::string& application,
                              const std::string& reason) {
  // Never 0, and never one still held, even after the counter wraps.
  do {
    ++last_cookie_;
  } while (last_cookie_ == 0 || held_.contains(last_cookie_));
  held_.emplace(last_cookie_, Entry{caller, application, reason});
  return last_cookie_;
}

void InhibitBook::ReleasedIfEmpty(std::size_t before) {
  // With before at 0, as for an unknown cookie on an empty book, nothing ended and the callback
  // stays silent.
  if (before > 0 && held_.empty() && on_released_) on_released_();
}

void InhibitBook::UnInhibit(uint32_t cookie) {
  const std::size_t before = held_.size();
  held_.erase(cookie);
  ReleasedIfEmpty(before);
}

void InhibitBook::CallerLeft(const std::string& caller) {
  const std::size_t before = held_.size();
  // One caller may hold several cookies; erasing them together runs the callback at most once.
  std::erase_if(held_, [&caller](const auto& entry) { return entry.second.caller == caller; });
  ReleasedIfEmpty(before);
}

void InhibitBook::SimulateUserActivity() {
  if (on_activity_) on_activity_();
}

}  // namespace quorvels
