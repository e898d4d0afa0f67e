#pragma once
// An in-memory desktop: the program's own windows and other processes' windows in one table,
// the system state, the password provider, the clipboard and the modal boxes, all scriptable.
// Every call the program makes is recorded, in order, in calls().
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/ui/control.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/window_system.h"

namespace quorvels::sim {

// A control a window announced for showing as a widget.
struct SimControl {
  enum class Kind { kLabel, kScrollBar, kList, kButton };
  Kind kind = Kind::kLabel;
  const Control* control = nullptr;
  const Control* leads_to = nullptr;  // a label's access-key target
};

struct SimWindow {
  WindowHandle handle = 0;
  std::string title;
  WindowHandle parent = 0;
  WindowStyle style = WindowStyle::kBorderless;
  bool ours = false;  // made by the program (through CreatePeer)
  bool visible = false;
  bool enabled = true;
  bool topmost = false;
  PixelRect outer{};   // screen pixels for top-level windows, parent client pixels for children
  PixelRect client{};  // size of the client area (left, top 0)
  bool placement_ok = true;
  InputSink* sink = nullptr;
  Image shown;                       // what has been presented on the screen
  std::vector<PixelRect> presents;   // every presented region, in order
  std::vector<SimControl> controls;  // as announced, in order
  const KeyboardFocus* keyboard = nullptr;
};

struct SimInput {
  enum class Kind { kMouseMove, kMouseDown, kKeyDown, kKeyPress, kClose };
  Kind kind = Kind::kMouseMove;
  int16_t code = 0;  // button, key code or character
  int16_t shift = 0;
};

struct SimMessageBoxCall {
  std::string text;
  std::string title;
  int32_t style = 0;
};

class SimDesktop : public Desktop, public WindowSystem, public Dialogs {
 public:
  explicit SimDesktop(SimEventLoop& events);
  ~SimDesktop() override;

  // --- Scripting ---
  // A window of another process; returns its handle.
  WindowHandle AddForeignWindow(std::string title, PixelRect outer, PixelRect client = {});
  // Destroys a window and, with it, every window below it.
  void DestroyWindow(WindowHandle window);
  // Input delivered at the tick to the active window (the last of ours shown), if any.
  void ScheduleInput(int32_t tick, SimInput input);
  // Reports the active window's activation again.
  void ReactivateActive();
  WindowHandle ActiveWindow() const { return active_; }
  // Also record activations and scripted input in calls() as they are delivered (off by
  // default, so sequences of calls stay short where input does not matter).
  void SetLogDelivery(bool on) { log_delivery_ = on; }

  void SetScreen(ScreenInfo screen) { screen_ = screen; }
  // At the tick the screen becomes this, and every top-level window of ours is told.
  void ChangeScreenAt(int32_t tick, ScreenInfo screen);
  void SetPlatformId(int32_t id) { platform_id_ = id; }
  void SetRegistryValue(std::string_view key, std::string_view value, int32_t type,
                        std::vector<uint8_t> bytes);
  void SetCursorCount(int32_t count) { cursor_count_ = count; }
  int32_t CursorCount() const { return cursor_count_; }
  // Answers of the password dialog, in order; without a provider the routine is missing.
  void SetPasswordProviderPresent(bool present) { password_provider_ = present; }
  void QueuePasswordAnswer(int32_t answer) { password_answers_.push_back(answer); }
  void SetChangePasswordPresent(bool present) { change_password_present_ = present; }
  // Clipboard contents: a bitmap, or text only.
  void SetClipboardBitmap(Image image);
  void SetClipboardText(std::string text);
  bool ClipboardHasText() const { return clipboard_text_.has_value(); }
  const std::optional<Image>& ClipboardImage() const { return clipboard_image_; }
  void QueueMessageBoxAnswer(int32_t answer) { message_answers_.push_back(answer); }
  void QueueInputBoxAnswer(std::string answer) { input_answers_.push_back(std::move(answer)); }
  const std::vector<SimMessageBoxCall>& MessageBoxes() const { return message_boxes_; }
  // Boxes shown with no scripted answer (they answered OK, or Cancel for an input box).
  int UnscriptedBoxes() const { return unscripted_boxes_; }
  void SetMetric(SystemMetric metric, int32_t value) { metrics_[metric] = value; }
  // Text width in twips = characters x this.
  void SetTwipsPerCharacter(double twips) { twips_per_character_ = twips; }

  // --- Inspection ---
  const std::vector<std::string>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  SimWindow* Window(WindowHandle window);
  std::vector<const SimWindow*> Windows() const;
  bool ScreenSaveActive() const { return screen_save_active_; }
  bool ScreenSaverRunning() const { return screen_saver_running_; }

  // --- Desktop ---
  WindowHandle FindWindow(std::string_view title) override;
  void BringWindowToTop(WindowHandle window) override;
  void SetForegroundWindow(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  bool GetClientRect(WindowHandle window, PixelRect& rect) override;
  WindowHandle SetParent(WindowHandle child, WindowHandle new_parent) override;
  bool GetWindowPlacement(WindowHandle window, PixelRect& normal) override;
  void EnableWindow(WindowHandle window, bool enable) override;
  void SetTopmost(WindowHandle window) override;
  void SystemParametersInfo(SystemParameter parameter, int32_t value) override;
  int32_t ShowCursor(bool show) override;
  int32_t PlatformId() override;
  RegistryRead ReadUserRegistryValue(std::string_view key, std::string_view value,
                                     std::size_t buffer_size) override;
  std::optional<int32_t> VerifyScreenSavePwd(WindowHandle owner) override;
  std::optional<int32_t> PwdChangePassword(std::string_view provider_key,
                                           WindowHandle owner) override;
  bool ClipboardHasBitmap() override;
  void EmptyClipboard() override;
  void SetClipboardImage(const Image& image) override;
  ScreenInfo Screen() override { return screen_; }
  int32_t GetSystemMetrics(SystemMetric metric) override;
  ColorRef GetSysColor(SystemColor color) override;

  // --- WindowSystem ---
  std::unique_ptr<WindowPeer> CreatePeer(const WindowSpec& request) override;

  // --- Dialogs ---
  int32_t MessageBox(std::string_view text, std::string_view title, int32_t style) override;
  std::string InputBox(std::string_view prompt, std::string_view title) override;
  double TextWidthTwips(std::string_view text) override;

  // Called by the peers.
  void Log(std::string entry) { calls_.push_back(std::move(entry)); }
  void PeerDestroyed(WindowHandle window);
  void PeerShown(WindowHandle window, bool visible);

 private:
  void DeliverActivate(WindowHandle window);
  void LogDelivery(const std::string& entry) {
    if (log_delivery_) {
      Log(entry);
    }
  }

  struct RegistryEntry {
    int32_t type = 0;
    std::vector<uint8_t> bytes;
  };

  SimEventLoop& events_;
  std::map<WindowHandle, std::unique_ptr<SimWindow>> windows_;
  WindowHandle next_handle_ = 0x1000;
  WindowHandle active_ = 0;
  std::vector<std::string> calls_;
  bool log_delivery_ = false;

  ScreenInfo screen_{1024, 768, 15.0, 15.0};
  int32_t platform_id_ = kPlatformIdNt;
  std::map<std::string, RegistryEntry> registry_;  // key "\\" value, lower case
  int32_t cursor_count_ = 0;
  bool screen_save_active_ = true;
  bool screen_saver_running_ = false;
  bool password_provider_ = true;
  bool change_password_present_ = true;
  std::deque<int32_t> password_answers_;
  std::optional<Image> clipboard_image_;
  std::optional<std::string> clipboard_text_;
  std::deque<int32_t> message_answers_;
  std::deque<std::string> input_answers_;
  std::vector<SimMessageBoxCall> message_boxes_;
  int unscripted_boxes_ = 0;
  std::map<SystemMetric, int32_t> metrics_{{SystemMetric::kCaptionHeight, 18},
                                           {SystemMetric::kVScrollWidth, 16}};
  double twips_per_character_ = 90.0;
};

}  // namespace quorvels::sim
