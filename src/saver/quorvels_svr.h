#pragma once
// The full-screen saver window: covers the screen, hides the cursor, hands itself to the
// renderer, and closes on input, through the screen-saver password where that is on.
#include <cstdint>

#include "platform/ui/form.h"
#include "platform/ui/system_change.h"
#include "settings/app.h"

namespace quorvels {

inline constexpr const char* kSaverCaption = "quorvels Screen Saver";

class quorvelsSvr : public Form {
 public:
  explicit quorvelsSvr(App& app);

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnMouseDown(int16_t button, int16_t shift, float x, float y) override;
  void OnMouseMove(int16_t button, int16_t shift, float x, float y) override;
  void OnKeyDown(int16_t key_code, int16_t shift) override;
  void OnQueryUnload(bool& cancel) override;
  void OnUnload() override;
  // The saver covers the screen at every moment: it takes the new size, and the picture
  // starts again over it.
  void OnDisplayChange() override;

 private:
  // The password gate and the running flag apply only here.
  bool PasswordGateActs() const { return UsePassword && PlatformId != kPlatformIdNt; }
  bool ReadUsePassword();
  void CoverScreen();
  void CopyPicture();
  // Hides the cursor until the display count is below 0, pumping events before each call.
  void HideCursor();
  // Shows the cursor until the display count is above 0; pumps before each call if asked.
  void ShowCursorUntilShown(bool pump);

  App& app_;
  bool renderer_started_ = false;  // a repeated activation must not start a second renderer

  bool UsePassword = false;
  int16_t MouseMoves = 0;
  int32_t PlatformId = 0;
  bool CtrlDown = false;
  int32_t LastKeyTick = 0;

  // What the saver changes in the system, each undone at unload or, on any other way out
  // (an error, the window destroyed unloaded), when the saver object goes. Members go last
  // first: the order in which OnUnload undoes them.
  SystemChange cursor_hidden_;
  SystemChange saver_running_;
  SystemChange screen_saver_off_;
};

}  // namespace quorvels
