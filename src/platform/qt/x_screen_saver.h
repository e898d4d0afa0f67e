#pragma once
// The X server's own screen saver as the system's screen-saver activation: switching it off
// keeps the server from blanking over our window; switching it on restores the settings found
// before the first change, and so does the end of the object, on whatever way out.
#include <xcb/xcb.h>

#include <optional>

namespace quorvels::qt {

class XScreenSaver {
 public:
  explicit XScreenSaver(xcb_connection_t* connection) : connection_(connection) {}
  ~XScreenSaver();
  XScreenSaver(const XScreenSaver&) = delete;
  XScreenSaver& operator=(const XScreenSaver&) = delete;
  void SetActive(bool active);

 private:
  struct Settings {
    int16_t timeout = 0;
    int16_t interval = 0;
    uint8_t prefer_blanking = 0;
    uint8_t allow_exposures = 0;
  };

  std::optional<Settings> Query();
  void Apply(const Settings& settings);

  xcb_connection_t* connection_;
  std::optional<Settings> original_;
  bool switched_off_ = false;
};

}  // namespace quorvels::qt
