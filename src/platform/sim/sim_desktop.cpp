/*
 * Simulates a desktop in memory and records the program's calls as text, so a test can compare
 * their order. Windows live in a table keyed by handle. Each peer made by CreatePeer keeps only
 * its handle and looks the window up on every call, so a peer may outlast its window, but the
 * desktop must outlive its peers. Showing a window makes it active and posts its activation;
 * scripted input and screen changes wait in the event loop, so sinks hear of them only when the
 * loop is pumped. Dialog answers come from queues filled beforehand.
 */
#include "platform/sim/sim_desktop.h"

#include <algorithm>

#include "base/same_name.h"
#include "platform/ui/control_host.h"

namespace quorvels::sim {
namespace {

constexpr int32_t kDialogBorder = 3;

std::string Num(int64_t value) { return std::to_string(value); }

// A window, and the record of the controls it announces: the sim shows no widgets, it only
// remembers what a desktop backend would show.
class SimPeer : public WindowPeer, public ControlHost {
 public:
  SimPeer(SimDesktop& desktop, WindowHandle handle) : desktop_(desktop), handle_(handle) {}
  // Goes through the same path as a scripted DestroyWindow; if the window is already gone, nothing
  // is found and nothing is logged.
  ~SimPeer() override { desktop_.PeerDestroyed(handle_); }

  WindowHandle Handle() const override { return handle_; }

  void SetCaption(std::string_view caption) override {
    if (SimWindow* w = desktop_.Window(handle_)) {
      w->title = std::string(caption);
      desktop_.Log("SetCaption(" + Num(handle_) + ",\"" + w->title + "\")");
    }
  }

  // Derives the client size from the outer one. Only a fixed dialog loses space to its frame: with
  // a caption height of 18, an outer size of 200x100 leaves 200 - 6 = 194 by 100 - 6 - 18 = 76.
  void SetGeometry(const PixelRect& outer) override {
    SimWindow* w = desktop_.Window(handle_);
    if (!w) return;
    w->outer = outer;
    int32_t cw = outer.Width();
    int32_t ch = outer.Height();
    if (w->style == WindowStyle::kFixedDialog) {
      cw -= 2 * kDialogBorder;
      ch -= 2 * kDialogBorder + desktop_.GetSystemMetrics(SystemMetric::kCaptionHeight);
    }
    // A dialog smaller than its own frame gets a client size of zero, never a negative one.
    w->client = {0, 0, std::max(cw, 0), std::max(ch, 0)};
    desktop_.Log("SetGeometry(" + Num(handle_) + "," + Num(outer.left) + "," + Num(outer.top) +
                 "," + Num(outer.Width()) + "," + Num(outer.Height()) + ")");
  }

  PixelRect ClientRect() const override {
    SimWindow* w = desktop_.Window(handle_);
    return w ? w->client : PixelRect{};
  }

  // The desktop handles showing because it may also change the active window and post an
  // activation.
  void SetVisible(bool visible) override { desktop_.PeerShown(handle_, visible); }

  ControlHost* Controls() override { return this; }
  void SetKeyboard(KeyboardFocus& keyboard) override {
    if (SimWindow* w = desktop_.Window(handle_)) w->keyboard = &keyboard;
  }
  void AddLabel(Label& label, Control* leads_to) override {
    Announce({SimControl::Kind::kLabel, &label, leads_to});
  }
  void AddScrollBar(VScrollBar& bar) override { Announce({SimControl::Kind::kScrollBar, &bar}); }
  void AddList(ComboBox& list) override { Announce({SimControl::Kind::kList, &list}); }
  void AddButton(CommandButton& button) override { Announce({SimControl::Kind::kButton, &button}); }

  void Present(const Image& image, const PixelRect& region) override {
    SimWindow* w = desktop_.Window(handle_);
    if (!w) return;  // destroyed, for instance with the host window it was put into
    // A size change replaces the whole surface, so what was presented at the old size is dropped
    // and only the region below is copied in.
    if (w->shown.width() != image.width() || w->shown.height() != image.height()) {
      w->shown = Image(image.width(), image.height());
    }
    // Copying is clipped to the image, whereas the list of presents keeps the region exactly as
    // the caller gave it.
    const PixelRect r = region.Intersect(image.Bounds());
    for (int32_t y = r.top; y < r.bottom; ++y) {
      std::copy(image.Row(y) + r.left, image.Row(y) + r.right, w->shown.Row(y) + r.left);
    }
    w->presents.push_back(region);
  }

 private:
  // Announcements for a destroyed window are dropped; the record holds plain pointers and doesn't
  // own the controls.
  void Announce(const SimControl& control) {
    if (SimWindow* w = desktop_.Window(handle_)) w->controls.push_back(control);
  }

  SimDesktop& desktop_;
  WindowHandle handle_;
};

}  // namespace

SimDesktop::SimDesktop(SimEventLoop& events) : events_(events) {}

SimDesktop::~SimDesktop() = default;

WindowHandle SimDesktop::AddForeignWindow(std::string title, PixelRect outer, PixelRect client) {
  auto w = std::make_unique<SimWindow>();
  w->handle = next_handle_++;
  w->title = std::move(title);
  w->outer = outer;
  // Without a client rectangle the window counts as frameless: an outer rectangle of 300x200 gives
  // the client {0, 0, 300, 200}.
  w->client = client.Empty() ? PixelRect{0, 0, outer.Width(), outer.Height()} : client;
  w->visible = true;
  const WindowHandle handle = w->handle;
  windows_[handle] = std::move(w);
  return handle;
}

// Removes the window's descendants first, so the log lists children before their parent. An
// unknown handle is ignored without a log entry, which lets a peer report a window that went down
// with its parent.
void SimDesktop::DestroyWindow(WindowHandle window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  // The handles are collected first because the recursive calls erase from the table this loop
  // walks.
  std::vector<WindowHandle> children;
  for (const auto& [handle, w] : windows_) {
    if (w->parent == window) children.push_back(handle);
  }
  for (WindowHandle child : children) DestroyWindow(child);
  windows_.erase(window);
  Log("DestroyWindow(" + Num(window) + ")");
  // No other window takes over: until another is shown, scripted input has no receiver.
  if (active_ == window) active_ = 0;
}

void SimDesktop::PeerDestroyed(WindowHandle window) { DestroyWindow(window); }

// Hiding a window leaves it active, and showing a child window never changes which one is active.
void SimDesktop::PeerShown(WindowHandle window, bool visible) {
  SimWindow* w = Window(window);
  if (!w) return;
  w->visible = visible;
  Log("ShowWindow(" + Num(window) + "," + (visible ? "1" : "0") + ")");
  if (visible && w->style != WindowStyle::kChild) {
    active_ = window;
    // Posted rather than called directly, so the sink isn't entered while the program is still
    // inside its call to show the window. The handle is looked up again on delivery, as the window
    // may be gone by then.
    events_.Post([this, window] { DeliverActivate(window); });
  }
}

void SimDesktop::DeliverActivate(WindowHandle window) {
  SimWindow* w = Window(window);
  // Windows of other processes have no sink, so they can't be told.
  if (!w || !w->sink) {
    return;
  }
  LogDelivery("Activate(" + Num(window) + ")");
  w->sink->DispatchActivate();
}

// The receiver is whichever window is active when the tick arrives, not when the input was
// scheduled; with no active window the input is lost. Mouse events carry the fixed position 10,
// 10.
void SimDesktop::ScheduleInput(int32_t tick, SimInput input) {
  events_.At(tick, [this, input] {
    SimWindow* w = Window(active_);
    if (!w || !w->sink) return;
    const std::string to = Num(active_);
    switch (input.kind) {
      case SimInput::Kind::kMouseMove:
        LogDelivery("MouseMove(" + to + ")");
        w->sink->DispatchMouseMove(0, input.shift, 10.0f, 10.0f);
        break;
      case SimInput::Kind::kMouseDown:
        LogDelivery("MouseDown(" + to + "," + Num(input.code) + ")");
        w->sink->DispatchMouseDown(input.code, input.shift, 10.0f, 10.0f);
        break;
      case SimInput::Kind::kKeyDown:
        LogDelivery("KeyDown(" + to + "," + Num(input.code) + "," + Num(input.shift) + ")");
        w->sink->DispatchKeyDown(input.code, input.shift);
        break;
      case SimInput::Kind::kKeyPress:
        LogDelivery("KeyPress(" + to + "," + Num(input.code) + ")");
        w->sink->DispatchKeyPress(input.code);
        break;
      case SimInput::Kind::kClose:
        LogDelivery("Close(" + to + ")");
        w->sink->DispatchClose();
        break;
    }
  });
}

void SimDesktop::ChangeScreenAt(int32_t tick, ScreenInfo screen) {
  events_.At(tick, [this, screen] {
    // Set before any sink is told, so a handler that asks for Screen() already gets the new size.
    screen_ = screen;
    Log("DisplayChange(" + Num(screen.width_px) + "x" + Num(screen.height_px) + ")");
    std::vector<WindowHandle> told;
    for (const auto& [handle, w] : windows_) {
      if (w->ours && w->parent == 0 && w->sink != nullptr) told.push_back(handle);
    }
    // By handle: a window may go while another is told.
    for (WindowHandle handle : told) {
      if (SimWindow* w = Window(handle); w != nullptr && w->sink != nullptr) {
        w->sink->DispatchDisplayChange();
      }
    }
  });
}

void SimDesktop::ReactivateActive() {
  // The handle is fixed here, so showing another window before delivery doesn't redirect this
  // activation.
  const WindowHandle window = active_;
  events_.Post([this, window] { DeliverActivate(window); });
}

void SimDesktop::SetRegistryValue(std::string_view key, std::string_view value, int32_t type,
                                  std::vector<uint8_t> bytes) {
  // Both names are lowered, as they are on reading, so lookups ignore ASCII case, and setting a
  // value again in another case replaces the first.
  registry_[AsciiLowered(key) + "\\" + AsciiLowered(value)] = {type, std::move(bytes)};
}

void SimDesktop::SetClipboardBitmap(Image image) {
  clipboard_image_ = std::move(image);
  // The scripted clipboard holds a bitmap or text, not both, so setting one clears the other.
  clipboard_text_.reset();
}

void SimDesktop::SetClipboardText(std::string text) {
  clipboard_text_ = std::move(text);
  clipboard_image_.reset();
}

// The pointer stays valid until that window is destroyed, as the table owns each window through a
// unique_ptr; look it up again after running any handler that may destroy windows.
SimWindow* SimDesktop::Window(WindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<const SimWindow*> SimDesktop::Windows() const {
  std::vector<const SimWindow*> out;
  for (const auto& [handle, w] : windows_) out.push_back(w.get());
  return out;
}

// Searches top-level windows in handle order, so of two with a matching title the one created
// first wins. Windows placed under a parent by SetParent are skipped, and 0 means no match.
WindowHandle SimDesktop::FindWindow(std::string_view title) {
  WindowHandle found = 0;
  for (const auto& [handle, w] : windows_) {
    if (w->style != WindowStyle::kChild && w->parent == 0 && SameName(w->title, title)) {
      found = handle;
      break;
    }
  }
  Log("FindWindow(\"" + std::string(title) + "\")=" + Num(found));
  return found;
}

void SimDesktop::BringWindowToTop(WindowHandle window) {
  Log("BringWindowToTop(" + Num(window) + ")");
}

void SimDesktop::SetForegroundWindow(WindowHandle window) {
  Log("SetForegroundWindow(" + Num(window) + ")");
}

bool SimDesktop::IsWindow(WindowHandle window) { return windows_.count(window) != 0; }

// The call is logged even when it fails; for an unknown window the caller's rectangle is left
// untouched.
bool SimDesktop::GetClientRect(WindowHandle window, PixelRect& rect) {
  Log("GetClientRect(" + Num(window) + ")");
  SimWindow* w = Window(window);
  if (!w) return false;
  rect = w->client;
  return true;
}

// A new parent of 0 makes the window top-level again. The result is 0 both when the window had no
// parent and when either handle is unknown, in which case nothing changes.
WindowHandle SimDesktop::SetParent(WindowHandle child, WindowHandle new_parent) {
  SimWindow* c = Window(child);
  WindowHandle previous = 0;
  if (c && (new_parent == 0 || Window(new_parent))) {
    previous = c->parent;
    c->parent = new_parent;
    // The position restarts at the new parent's origin with the size kept: {100, 50, 300, 250}
    // becomes {0, 0, 200, 200}.
    c->outer = {0, 0, c->outer.Width(), c->outer.Height()};
  }
  Log("SetParent(" + Num(child) + "," + Num(new_parent) + ")=" + Num(previous));
  return previous;
}

bool SimDesktop::GetWindowPlacement(WindowHandle window, PixelRect& normal) {
  Log("GetWindowPlacement(" + Num(window) + ")");
  SimWindow* w = Window(window);
  // A test can clear placement_ok to make this call fail for a window that still exists.
  if (!w || !w->placement_ok) return false;
  normal = w->outer;
  return true;
}

void SimDesktop::EnableWindow(WindowHandle window, bool enable) {
  Log("EnableWindow(" + Num(window) + "," + (enable ? "1" : "0") + ")");
  if (SimWindow* w = Window(window)) w->enabled = enable;
}

void SimDesktop::SetTopmost(WindowHandle window) {
  Log("SetTopmost(" + Num(window) + ")");
  if (SimWindow* w = Window(window)) w->topmost = true;
}

void SimDesktop::SystemParametersInfo(SystemParameter parameter, int32_t value) {
  Log("SystemParametersInfo(" + Num(static_cast<int32_t>(parameter)) + "," + Num(value) + ")");
  if (parameter == SystemParameter::kSetScreenSaveActive) screen_save_active_ = value != 0;
  if (parameter == SystemParameter::kSetScreenSaverRunning) screen_saver_running_ = value != 0;
}

// Keeps a running count, not a flag: two hides from 0 give -2, and it takes two shows to return to
// 0. The log writes true as -1.
int32_t SimDesktop::ShowCursor(bool show) {
  cursor_count_ += show ? 1 : -1;
  Log(std::string("ShowCursor(") + (show ? "-1" : "0") + ")=" + Num(cursor_count_));
  return cursor_count_;
}

int32_t SimDesktop::PlatformId() {
  Log("PlatformId()=" + Num(platform_id_));
  return platform_id_;
}

// Has three outcomes: not found, too large for the buffer, or read. A 4-byte value succeeds with a
// buffer of 4; with 3 it reports its type but no bytes.
RegistryRead SimDesktop::ReadUserRegistryValue(std::string_view key, std::string_view value,
                                               std::size_t buffer_size) {
  RegistryRead read;
  auto it = registry_.find(AsciiLowered(key) + "\\" + AsciiLowered(value));
  if (it == registry_.end()) {
    read.result = kRegistryValueNotFound;
  } else if (it->second.bytes.size() > buffer_size) {
    read.result = 234;  // ERROR_MORE_DATA
    read.type = it->second.type;
  } else {
    read.result = 0;
    read.bytes = it->second.bytes;
    read.type = it->second.type;
  }
  Log("ReadUserRegistryValue(\"" + std::string(key) + "\",\"" + std::string(value) +
      "\")=" + Num(read.result));
  return read;
}

// An empty optional means the routine itself is missing, which callers must tell apart from an
// answer of 0. With no queued answer it returns 0 and counts the box as unscripted.
std::optional<int32_t> SimDesktop::VerifyScreenSavePwd(WindowHandle owner) {
  if (!password_provider_) {
    Log("VerifyScreenSavePwd(" + Num(owner) + ")=missing");
    return std::nullopt;
  }
  int32_t answer = 0;
  if (!password_answers_.empty()) {
    answer = password_answers_.front();
    password_answers_.pop_front();
  } else {
    ++unscripted_boxes_;
  }
  Log("VerifyScreenSavePwd(" + Num(owner) + ")=" + Num(answer));
  return answer;
}

std::optional<int32_t> SimDesktop::PwdChangePassword(std::string_view provider_key,
                                                     WindowHandle owner) {
  if (!change_password_present_) {
    Log("PwdChangePassword(\"" + std::string(provider_key) + "\"," + Num(owner) + ")=missing");
    return std::nullopt;
  }
  Log("PwdChangePassword(\"" + std::string(provider_key) + "\"," + Num(owner) + ")=0");
  return 0;
}

bool SimDesktop::ClipboardHasBitmap() {
  Log(std::string("ClipboardHasBitmap()=") + (clipboard_image_ ? "1" : "0"));
  return clipboard_image_.has_value();
}

void SimDesktop::EmptyClipboard() {
  Log("EmptyClipboard()");
  clipboard_image_.reset();
  clipboard_text_.reset();
}

void SimDesktop::SetClipboardImage(const Image& image) {
  Log("SetClipboardImage(" + Num(image.width()) + "x" + Num(image.height()) + ")");
  clipboard_image_ = image;
}

int32_t SimDesktop::GetSystemMetrics(SystemMetric metric) {
  auto it = metrics_.find(metric);
  // A metric that no test has set reads as 0, apart from the defaults in the header.
  return it == metrics_.end() ? 0 : it->second;
}

// Colours are fixed, so rendered results don't depend on the host machine. Values have red in the
// low byte: 0x6A240A is red 0x0A, green 0x24, blue 0x6A.
ColorRef SimDesktop::GetSysColor(SystemColor color) {
  switch (color) {
    case SystemColor::kWindowBackground:
      return 0xFFFFFF;
    case SystemColor::kWindowText:
      return 0x000000;
    case SystemColor::kHighlight:
      return 0x6A240A;  // BGR: a dark blue
    case SystemColor::kHighlightText:
      return 0xFFFFFF;
    case SystemColor::kButtonFace:
      return 0xC0C0C0;
    case SystemColor::kButtonShadow:
      return 0x808080;
    case SystemColor::kButtonHighlight:
      return 0xFFFFFF;
  }
  return 0;
}

std::unique_ptr<WindowPeer> SimDesktop::CreatePeer(const WindowSpec& request) {
  auto w = std::make_unique<SimWindow>();
  w->handle = next_handle_++;
  w->style = request.style;
  // Only a child window keeps the requested parent; for other styles it is dropped, so they count
  // as top-level.
  w->parent = request.style == WindowStyle::kChild ? request.parent : 0;
  w->ours = true;
  w->sink = request.sink;
  const WindowHandle handle = w->handle;
  windows_[handle] = std::move(w);
  Log("CreateWindow(" + Num(handle) + "," + Num(static_cast<int>(request.style)) + ")");
  // The caller owns the peer, and destroying it destroys the window; the table owns the window's
  // record.
  return std::make_unique<SimPeer>(*this, handle);
}

int32_t SimDesktop::MessageBox(std::string_view text, std::string_view title, int32_t style) {
  message_boxes_.push_back({std::string(text), std::string(title), style});
  Log("MessageBox(\"" + std::string(title) + "\"," + Num(style) + ")");
  // Answering OK instead of blocking keeps an unexpected box from hanging a test, while the
  // counter still reveals it.
  if (message_answers_.empty()) {
    ++unscripted_boxes_;
    return kMsgBoxAnswerOk;
  }
  const int32_t answer = message_answers_.front();
  message_answers_.pop_front();
  return answer;
}

std::string SimDesktop::InputBox(std::string_view prompt, std::string_view title) {
  Log("InputBox(\"" + std::string(prompt) + "\",\"" + std::string(title) + "\")");
  if (input_answers_.empty()) {
    ++unscripted_boxes_;
    return {};
  }
  std::string answer = std::move(input_answers_.front());
  input_answers_.pop_front();
  return answer;
}

// Counts bytes, not glyphs: at the default 90 twips, "abcd" measures 360.
double SimDesktop::TextWidthTwips(std::string_view text) {
  return static_cast<double>(text.size()) * twips_per_character_;
}

}  // namespace quorvels::sim
