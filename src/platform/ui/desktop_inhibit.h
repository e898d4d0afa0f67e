#pragma once
// Where the desktop keeps the session's inhibits itself (it owns org.freedesktop.ScreenSaver),
// the idle watcher asks it before it starts the saver.
namespace quorvels {

class DesktopInhibit {
 public:
  virtual ~DesktopInhibit() = default;
  // Whether something holds the session's idle off now. A desktop that does not answer counts
  // as not inhibited.
  virtual bool IdleInhibited() = 0;
  // Whom it asks, for the watcher's messages ("org.gnome.SessionManager").
  virtual const char* Source() const = 0;
};

}  // namespace quorvels
