#include "saver/saver_modes.h"

#include <ostream>
#include <stdexcept>
#include <string>

#include "render/random_back_color.h"
#include "render/run_pattern.h"
#include "saver/quorvels_preview.h"
#include "saver/quorvels_svr.h"
#include "saver/window_number.h"

namespace quorvels {
namespace {

constexpr const char* kPasswordProviderKey = "SCRSAVE";

// Unloads the hidden preview window on every way out, the error path included.
class PreviewWindow {
 public:
  explicit PreviewWindow(App& app) : form_(app.forms.Load<quorvelsPreview>(app)) {}
  ~PreviewWindow() { form_->Unload(); }
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;
  quorvelsPreview& operator*() const { return *form_; }
  quorvelsPreview* operator->() const { return form_.get(); }

 private:
  std::shared_ptr<quorvelsPreview> form_;
};

// The preview's window as the user named it: "-window-id 0x12345" and "0x12345" when a host
// word gave it, otherwise the switch and the decimal number.
std::string HostSwitchText(const App& app) {
  return app.host_switch_text.empty() ? app.argument_text.substr(0, 2) : app.host_switch_text;
}
std::string HostWindowText(const App& app, WindowHandle host) {
  return app.host_window_text.empty() ? std::to_string(host) : app.host_window_text;
}

}  // namespace

void LoadSaverWindow(App& app) { app.forms.Load<quorvelsSvr>(app); }

void ShowPreview(App& app) {
  Platform& platform = app.platform;
  platform.random.SeedFromClock();
  const WindowHandle host = ParseWindowNumber(app.argument_text);
  PreviewWindow preview(app);
  PictureBox& picture = preview->PreviewPic;

  PixelRect client{};
  if (!platform.desktop.GetClientRect(host, client)) {
    // Nothing to draw into and nobody to end the run: stop at once, but say why.
    *app.err << "quorvels: " << HostSwitchText(app) << ": window " << HostWindowText(app, host)
             << " does not exist; no preview drawn" << std::endl;
    return;
  }
  const int32_t w = client.right;
  const int32_t h = client.bottom;
  const ScreenInfo screen = platform.desktop.Screen();
  picture.Move(0, 0, w * screen.twips_per_pixel_x, h * screen.twips_per_pixel_y);
  picture.SetBackColor(RandomBackColor(platform.random));

  const WindowHandle previous = platform.desktop.SetParent(picture.hwnd(), host);
  if (previous == 0) {
    // The host went away before the picture box got into it; drawing in the hidden window
    // would run until killed.
    *app.err << "quorvels: " << HostSwitchText(app) << ": window " << HostWindowText(app, host)
             << " could not take the preview; no preview drawn" << std::endl;
    return;
  }
  // A host may resize its window (xscreensaver does on a screen change): the picture fills it.
  picture.FollowClientOf(host);
  RunPattern(RenderContextOf(app), picture);
  platform.desktop.SetParent(picture.hwnd(), previous);
}

void ChangePassword(App& app) {
  const WindowHandle owner = ParseWindowNumber(app.argument_text);
  if (!app.platform.desktop.PwdChangePassword(kPasswordProviderKey, owner)) {
    // The user asked for a change that cannot happen: an error, not a silent success.
    throw std::runtime_error(app.argument_text.substr(0, 2) +
                             ": the password provider (PwdChangePasswordA) is missing; the "
                             "password was not changed");
  }
}

}  // namespace quorvels
