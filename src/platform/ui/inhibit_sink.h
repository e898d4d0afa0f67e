#pragma once
// What players and browsers ask of the session's screen saver (org.freedesktop.ScreenSaver on
// the session bus): a backend that offers that service passes the calls on here.
#include <cstdint>
#include <string>

namespace quorvels {

class InhibitSink {
 public:
  virtual ~InhibitSink() = default;
  // Holds the saver off until UnInhibit(cookie) or until `caller` (its bus name) leaves; the
  // cookie is never 0.
  virtual uint32_t Inhibit(const std::string& caller, const std::string& application,
                           const std::string& reason) = 0;
  // An unknown cookie changes nothing.
  virtual void UnInhibit(uint32_t cookie) = 0;
  // Every inhibit that `caller` holds ends.
  virtual void CallerLeft(const std::string& caller) = 0;
  // Counts as input: the wait starts again.
  virtual void SimulateUserActivity() = 0;
};

}  // namespace quorvels
