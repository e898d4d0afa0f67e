#pragma once
// The full-screen saver window: covers the screen, hides the cursor, hands itself to the
// renderer, and closes on input, through the screen-saver password where that is on.
#include <cstdint>

#include "platform/ui/form.h"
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

 private:
  // The password gate and the running flag apply only here.
  bool PasswordGateActs() const { return UsePassword && PlatformId != kPlatformIdNt; }
  bool ReadUsePassword();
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
};

}  // namespace quorvels
