// A key stroke on every backend: KeyDown, then KeyPress for an ASCII character only, and none
// once the key-down handler has closed the window.
#include "platform/ui/key_stroke.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/handler_guard.h"

namespace quorvels {
namespace {

// Records the calls; closes "its window" (clears the backend's pointer) in KeyDown when told.
class RecordingSink : public InputSink {
 public:
  // The reference binds to the caller's own pointer variable, so clearing it here changes what the
  // caller holds. It may still be null at construction, because it is read or written only later.
  explicit RecordingSink(InputSink*& backend_pointer) : backend_pointer_(backend_pointer) {}
  bool close_on_key_down = false;
  std::vector<std::string> calls;

  void DispatchActivate() override {}
  void DispatchMouseDown(int16_t, int16_t, float, float) override {}
  void DispatchMouseMove(int16_t, int16_t, float, float) override {}
  void DispatchKeyDown(int16_t key_code, int16_t shift) override {
    // Recorded before the pointer is cleared, so a closing handler still leaves its "down" entry.
    calls.push_back("down " + std::to_string(key_code) + " " + std::to_string(shift));
    // Only the pointer is cleared. The sink itself stays alive on the test's stack, so its calls
    // can be read afterwards.
    if (close_on_key_down) backend_pointer_ = nullptr;
  }
  void DispatchKeyPress(int16_t ascii) override {
    calls.push_back("press " + std::to_string(ascii));
  }
  void DispatchClose() override {}

 private:
  InputSink*& backend_pointer_;
};

TEST(KeyStroke, KeyDownThenKeyPressForAnAsciiCharacterOnly) {
  // The limit is tested from both sides: 0x7F gives "press 127", while 0x80 gives no press at all.
  // The last case has a valid letter, so only the cleared pointer can explain its missing press.
  const struct {
    const char* what;
    std::optional<uint32_t> character;
    bool closes;
    std::vector<std::string> calls;
  } cases[] = {
      {"a letter", 'a', false, {"down 65 1", "press 97"}},
      {"the last ASCII character", 0x7F, false, {"down 65 1", "press 127"}},
      {"a control character", 0x1B, false, {"down 65 1", "press 27"}},
      {"a character past ASCII", 0x80, false, {"down 65 1"}},
      {"a letter with an accent", 0xE9, false, {"down 65 1"}},
      {"no character", std::nullopt, false, {"down 65 1"}},
      {"a window closed by its key-down handler", 'a', true, {"down 65 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the sink, which keeps a reference to it, and aimed at the sink once that
    // exists. Each case needs a new one, since a closing case leaves it null.
    InputSink* pointer = nullptr;
    RecordingSink sink(pointer);
    pointer = &sink;
    sink.close_on_key_down = c.closes;
    DispatchKeyStroke(pointer, 65, 1, c.character);
    EXPECT_EQ(sink.calls, c.calls);
  }
}

// The throw must not leave DispatchKeyStroke, or the press would be skipped and the test would end
// there. The error surfaces only when RethrowKeptError is called afterwards.
TEST(KeyStroke, AKeyDownErrorIsKeptAndTheKeyPressStillRuns) {
  struct Throwing : InputSink {
    int presses = 0;
    void DispatchActivate() override {}
    void DispatchMouseDown(int16_t, int16_t, float, float) override {}
    void DispatchMouseMove(int16_t, int16_t, float, float) override {}
    void DispatchKeyDown(int16_t, int16_t) override { throw std::runtime_error("key-down"); }
    void DispatchKeyPress(int16_t) override { ++presses; }
    void DispatchClose() override {}
  } sink;
  InputSink* pointer = &sink;
  DispatchKeyStroke(pointer, 65, 0, 'a');
  EXPECT_EQ(sink.presses, 1);
  EXPECT_THROW(RethrowKeptError(), std::runtime_error);
}

}  // namespace
}  // namespace quorvels
