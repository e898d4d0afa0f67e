#include "platform/qt/x_screen_saver.h"

#include <cstdlib>

namespace quorvels::qt {

std::optional<XScreenSaver::Settings> XScreenSaver::Query() {
  xcb_get_screen_saver_reply_t* reply =
      xcb_get_screen_saver_reply(connection_, xcb_get_screen_saver(connection_), nullptr);
  if (reply == nullptr) return std::nullopt;
  const Settings settings{static_cast<int16_t>(reply->timeout),
                          static_cast<int16_t>(reply->interval), reply->prefer_blanking,
                          reply->allow_exposures};
  std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc): xcb's allocation
  return settings;
}

void XScreenSaver::Apply(const Settings& settings) {
  xcb_generic_error_t* error = xcb_request_check(
      connection_,
      xcb_set_screen_saver_checked(connection_, settings.timeout, settings.interval,
                                   settings.prefer_blanking, settings.allow_exposures));
  std::free(error);  // NOLINT(cppcoreguidelines-no-malloc): a failure changes nothing here
}

XScreenSaver::~XScreenSaver() {
  // A server that is gone took its settings along; the request then fails quietly.
  if (switched_off_ && xcb_connection_has_error(connection_) == 0) Apply(*original_);
}

void XScreenSaver::SetActive(bool active) {
  if (!original_) original_ = Query();
  if (!original_) return;
  Settings wanted = *original_;
  if (!active) wanted.timeout = 0;  // a zero timeout switches the server's saver off
  Apply(wanted);
  switched_off_ = !active;
}

}  // namespace quorvels::qt
