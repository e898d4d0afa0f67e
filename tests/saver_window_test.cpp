// The full-screen saver window on the headless backend: its load, its input handling, the
// clipboard copy, the password gate and what it restores when it closes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "saver/quorvels_svr.h"
#include "saver/saver_modes.h"
#include "saver_fixture.h"

namespace quorvels {
namespace {

using sim::SimInput;
using ::testing::ElementsAreArray;
using testing::kDwordOne;
using testing::kRegBinary;
using testing::kRegDword;
using testing::kRegSz;
using testing::SaverProcess;

// Windows virtual-key codes; for letters they equal the upper-case ASCII codes.
constexpr int16_t kVkShift = 16;
constexpr int16_t kVkControl = 17;
constexpr int16_t kVkAlt = 18;
constexpr int16_t kVkA = 65;
constexpr int16_t kVkK = 75;

const SimInput kMove{SimInput::Kind::kMouseMove};
const SimInput kClick{SimInput::Kind::kMouseDown, 1, 0};
const SimInput kCloseCommand{SimInput::Kind::kClose};

// The shift argument is a bit mask of the modifiers held down: 1 for Shift, 2 for Ctrl, 4 for Alt,
// so 3 is Ctrl with Shift.
SimInput Key(int16_t code, int16_t shift) { return {SimInput::Kind::kKeyDown, code, shift}; }

// Both settings are needed, since the gate stays off on platform 2 whatever the registry holds.
// Call it before LoadSaverWindow, which reads them during the load, and queue an answer for each
// close request that will reach the gate.
void SwitchPasswordOn(SaverProcess& p) {
  p.sim.desktop.SetPlatformId(1);
  p.sim.desktop.SetRegistryValue("Control Panel\\Desktop", "ScreenSaveUsePassword", kRegDword,
                                 kDwordOne);
}

// Valid only while the saver is loaded, because the result of Find is used without a test.
std::string Handle(const SaverProcess& p) {
  return std::to_string(p.app.forms.Find<quorvelsSvr>()->hwnd());
}

// Loads the saver and records at `check_tick` whether it is still loaded; a still-running
// saver is then closed by the window's close command at check_tick + 1, so every run ends.
struct CheckedRun {
  // Stays false when the run ended before the check tick, which is how a test sees that the saver
  // closed by itself.
  bool loaded_at_check = false;
  int copies_at_check = 0;
};

// Input must be scheduled before the call, because the whole run happens inside it. The "check"
// marker written here lets callers leave out whatever the final close command logs.
CheckedRun RunAndCheck(SaverProcess& p, int32_t check_tick) {
  CheckedRun result;
  bool checked = false;
  p.At(check_tick, [&] {
    checked = true;
    result.loaded_at_check = p.app.forms.Count() > 0;
    result.copies_at_check = p.CountCalls("SetClipboardImage");
    p.Mark("check");
  });
  // One tick after the check, so the check sees the state before this close. With the password on,
  // the command goes through the gate too, and the caller must have queued an accepting answer for
  // it.
  p.sim.desktop.ScheduleInput(check_tick + 1, kCloseCommand);
  LoadSaverWindow(p.app);
  p.RunUntilNoWindow();
  // A run that closed before the check tick ends without reaching it.
  if (!checked) {
    result.copies_at_check = p.CountCalls("SetClipboardImage");
  }
  return result;
}

// Pins the exact order from load to release. The cursor count can be followed through it: the load
// takes it from 0 to -1, the gate raises it to 0 and 1 before asking, and the unload adds one more
// call, which ends at 2.
TEST(SaverRun, WholeRunIsOneSequenceOfCalls) {
  SaverProcess p;
  auto& desktop = p.sim.desktop;
  // Makes the log also hold the events as they are delivered, such as the Activate and MouseMove
  // lines expected below.
  desktop.SetLogDelivery(true);
  SwitchPasswordOn(p);
  desktop.QueuePasswordAnswer(1);
  // Each draw times 256, cut to a whole number, is one colour part: 128, 64 and 255.
  p.random.Queue({0.5f, 0.25f, 0.999f});
  for (int32_t i = 0; i < 4; ++i) {
    desktop.ScheduleInput(2000 + i, kMove);
  }

  LoadSaverWindow(p.app);
  // A weak pointer, so that the test does not itself keep the window object alive and the release
  // can be checked at the end.
  std::weak_ptr<quorvelsSvr> saver = p.app.forms.Find<quorvelsSvr>();
  ASSERT_FALSE(saver.expired());
  const std::string h = Handle(p);
  EXPECT_EQ(saver.lock()->BackColor(), PackColorRef(128, 64, 255));
  EXPECT_EQ(p.random.Seeds(), 0) << "the first background is drawn without reseeding";
  p.Mark("load returned");
  p.RunUntilNoWindow();
  p.Mark("activation returned");

  // Action 17 switches screen saver activation off during the run and on again at the end. Action
  // 97 is the "saver running" flag, set and cleared only because the password gate is on. The
  // renderer starts after the load has returned, inside the activation.
  const std::vector<std::string> expected = {
      "CreateWindow(" + h + ",0)",
      "SetCaption(" + h + ",\"quorvels Screen Saver\")",
      "SystemParametersInfo(17,0)",
      "PlatformId()=1",
      "ReadUserRegistryValue(\"Control Panel\\Desktop\",\"ScreenSaveUsePassword\")=0",
      "SystemParametersInfo(97,1)",
      "SetGeometry(" + h + ",0,0,1024,768)",
      "ShowCursor(0)=-1",
      "SetTopmost(" + h + ")",
      "ShowWindow(" + h + ",1)",
      "-- load returned",
      "Activate(" + h + ")",
      "SeedFromClock()",  // the renderer starts
      "FindWindow(\"quorvels Configure\")=0",
      "MouseMove(" + h + ")",
      "MouseMove(" + h + ")",
      "MouseMove(" + h + ")",
      "MouseMove(" + h + ")",
      "ShowCursor(-1)=0",
      "ShowCursor(-1)=1",
      "VerifyScreenSavePwd(" + h + ")=1",
      "SystemParametersInfo(17,1)",
      "SystemParametersInfo(97,0)",
      "ShowCursor(-1)=2",
      "DestroyWindow(" + h + ")",
      "-- activation returned",
  };
  EXPECT_THAT(p.Calls(), ElementsAreArray(expected));
  EXPECT_TRUE(saver.expired()) << "the window object is released";
  EXPECT_FALSE(p.OwnWindowsLeft());
  EXPECT_TRUE(desktop.ScreenSaveActive());
  EXPECT_FALSE(desktop.ScreenSaverRunning());
  EXPECT_EQ(p.err.str(), "");
}

// Both repeats arrive while the first activation is still running the renderer. One FindWindow
// call and one reseed mark a renderer start, so a count of 1 for each means that no second one
// began.
TEST(SaverRun, ARepeatedActivationStartsNoSecondRenderer) {
  SaverProcess p;
  // The toolkit may report the activation again, for example after the password dialog.
  p.At(2000, [&] { p.sim.desktop.ReactivateActive(); });
  p.At(2500, [&] { p.sim.desktop.ReactivateActive(); });
  p.sim.desktop.ScheduleInput(3000, kClick);
  LoadSaverWindow(p.app);
  p.RunUntilNoWindow();
  EXPECT_EQ(p.CountCalls("FindWindow(\"quorvels Configure\")"), 1);
  EXPECT_EQ(p.random.Seeds(), 1);
  EXPECT_FALSE(p.OwnWindowsLeft());
}

TEST(SaverRun, CoversTheScreenInItsTwips) {
  SaverProcess p;
  p.sim.desktop.SetScreen({1280, 1024, 12.0, 12.0});
  p.sim.desktop.ScheduleInput(2000, kClick);
  LoadSaverWindow(p.app);
  auto saver = p.app.forms.Find<quorvelsSvr>();
  // 1280 pixels at 12 twips each are 15360 twips, which must turn back into exactly 1280 pixels in
  // the window's rectangle below.
  EXPECT_DOUBLE_EQ(saver->Width(), 1280 * 12.0);
  EXPECT_DOUBLE_EQ(saver->Height(), 1024 * 12.0);
  const sim::SimWindow* window = p.sim.desktop.Window(saver->hwnd());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->outer, (PixelRect{0, 0, 1280, 1024}));
  EXPECT_TRUE(window->topmost);
  EXPECT_EQ(saver->ScaleWidth(), 1280);
  EXPECT_EQ(saver->ScaleHeight(), 1024);
  // Lets go of the window object before the run, so that the unload is not left with a reference
  // held by the test.
  saver.reset();
  p.RunUntilNoWindow();
}

// The answers are used up in order, one for each time the gate asks. The verifies field counts the
// questions before the check marker, without the one for the closing command.
struct MouseCase {
  const char* name;
  bool password;
  std::vector<int32_t> answers;
  int moves;
  bool loaded_after;
  int verifies;
};

// The fourth move asks to close, and a refusal sets the count back to zero. Seven moves are 4 + 3
// and leave the saver running after one question; eight are 4 + 4 and bring a second question,
// which is accepted.
TEST(SaverInput, MouseMovesCloseOnTheFourth) {
  const MouseCase cases[] = {
      {"three moves", false, {}, 3, true, 0},
      {"four moves", false, {}, 4, false, 0},
      {"three new moves after a refusal", true, {0}, 7, true, 1},
      {"four new moves after a refusal", true, {0, 1}, 8, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaverProcess p;
    if (c.password) {
      SwitchPasswordOn(p);
    }
    for (int32_t answer : c.answers) {
      p.sim.desktop.QueuePasswordAnswer(answer);
    }
    p.sim.desktop.QueuePasswordAnswer(1);  // for the close that ends the run
    for (int i = 0; i < c.moves; ++i) {
      p.sim.desktop.ScheduleInput(2000 + 10 * i, kMove);
    }
    const CheckedRun run = RunAndCheck(p, 3000);
    EXPECT_EQ(run.loaded_at_check, c.loaded_after);
    // If the saver closed before the check there is no marker, and all calls are counted.
    EXPECT_EQ(p.CountCallsBefore("VerifyScreenSavePwd", "check"), c.verifies);
  }
}

TEST(SaverInput, AnyButtonCloses) {
  for (int16_t button : {1, 2, 4}) {
    SCOPED_TRACE(button);
    SaverProcess p;
    p.sim.desktop.ScheduleInput(2000, {SimInput::Kind::kMouseDown, button, 0});
    EXPECT_FALSE(RunAndCheck(p, 3000).loaded_at_check);
  }
}

// The same process loads the saver twice. If the move count survived, 3 + 3 moves would pass the
// limit of four and close the second window.
TEST(SaverInput, EveryLoadStartsFromZeroedFields) {
  SaverProcess p;
  for (int i = 0; i < 3; ++i) {
    p.sim.desktop.ScheduleInput(2000 + i, kMove);
  }
  p.sim.desktop.ScheduleInput(2100, kClick);
  LoadSaverWindow(p.app);
  p.RunUntilNoWindow();
  // Three moves on the old window must not count toward the new one's limit.
  for (int i = 0; i < 3; ++i) {
    p.sim.desktop.ScheduleInput(3000 + i, kMove);
  }
  EXPECT_TRUE(RunAndCheck(p, 4000).loaded_at_check);
}

// The shift value is the modifier state reported with the key, so a K pressed after Ctrl was
// released has 0 here.
struct KeyAt {
  int32_t at_ms;  // after the first key
  int16_t code;
  int16_t shift;
};

// The keys must be in time order and not empty, because the last entry decides when the check
// happens.
struct KeyCase {
  const char* name;
  int32_t start_tick;
  std::vector<KeyAt> keys;
  bool loaded_after;
  int copies;
};

// While unarmed, a key with Ctrl as its sole modifier arms the saver and other keys close it.
// While armed, K copies and disarms, and another key closes. The first arming opens a 500 ms key
// window; a K after its end does not copy but arms again and opens a new one.
TEST(SaverInput, KeyTable) {
  constexpr int32_t kNormal = 1000;
  // More than 2^31 ms since system start: the tick counter reads negative.
  constexpr int32_t kTopBitSet = INT32_MIN + 1000;
  // In the case where later keys do not extend the window, the K at 300 copies and disarms, and
  // Ctrl at 400 arms again without moving the window's start. The K at 550 is then more than 500
  // ms from the start and merely arms, which leaves one copy.
  const KeyCase cases[] = {
      {"Ctrl alone arms", kNormal, {{0, kVkControl, 2}}, true, 0},
      {"Shift closes", kNormal, {{0, kVkShift, 1}}, false, 0},
      {"Alt closes", kNormal, {{0, kVkAlt, 4}}, false, 0},
      {"Ctrl with Shift closes", kNormal, {{0, kVkA, 3}}, false, 0},
      {"no modifier closes", kNormal, {{0, kVkA, 0}}, false, 0},
      {"Ctrl then K copies", kNormal, {{0, kVkControl, 2}, {100, kVkK, 2}}, true, 1},
      {"K at exactly 500 ms is inside the key window",
       kNormal,
       {{0, kVkControl, 2}, {500, kVkK, 2}},
       true,
       1},
      {"second K re-arms, third copies",
       kNormal,
       {{0, kVkControl, 2}, {100, kVkK, 2}, {200, kVkK, 2}, {300, kVkK, 2}},
       true,
       2},
      {"K after the key window arms a new one",
       kNormal,
       {{0, kVkControl, 2}, {501, kVkK, 2}},
       true,
       0},
      {"another K in the new window copies",
       kNormal,
       {{0, kVkControl, 2}, {501, kVkK, 2}, {900, kVkK, 2}},
       true,
       1},
      {"later keys do not extend the key window",
       kNormal,
       {{0, kVkControl, 2}, {300, kVkK, 2}, {400, kVkControl, 2}, {550, kVkK, 2}},
       true,
       1},
      {"Ctrl released before K still copies",
       kNormal,
       {{0, kVkControl, 2}, {100, kVkK, 0}},
       true,
       1},
      {"auto-repeated Ctrl while armed closes",
       kNormal,
       {{0, kVkControl, 2}, {30, kVkControl, 2}},
       false,
       0},
      {"another key while armed closes", kNormal, {{0, kVkControl, 2}, {100, kVkA, 2}}, false, 0},
      {"top bit set: no key window begins, so K much later still copies",
       kTopBitSet,
       {{0, kVkControl, 2}, {10000, kVkK, 2}},
       true,
       1},
      {"top bit set: a key without Ctrl still closes", kTopBitSet, {{0, kVkA, 0}}, false, 0},
      {"the same keys without the top bit: the late K only arms",
       kNormal,
       {{0, kVkControl, 2}, {10000, kVkK, 2}},
       true,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaverProcess p("/s", c.start_tick);
    // A second after the start, so the load and the activation are over before the first key. From
    // kTopBitSet the counter is still negative at this point, which is what those cases need.
    const int32_t first = c.start_tick + 1000;
    for (const KeyAt& key : c.keys) {
      p.sim.desktop.ScheduleInput(first + key.at_ms, Key(key.code, key.shift));
    }
    const CheckedRun run = RunAndCheck(p, first + c.keys.back().at_ms + 10);
    EXPECT_EQ(run.loaded_at_check, c.loaded_after);
    EXPECT_EQ(run.copies_at_check, c.copies);
  }
}

// A bitmap is cleared before the new image is set, while text is left alone and must still be
// there beside the image afterwards.
TEST(SaverCopy, EmptiesTheClipboardOnlyWhenItHoldsABitmap) {
  enum class Holds { kNothing, kBitmap, kText };
  const struct {
    Holds holds;
    std::vector<std::string> calls;
  } cases[] = {
      {Holds::kNothing, {"ClipboardHasBitmap()=0", "SetClipboardImage(1024x768)"}},
      {Holds::kBitmap,
       {"ClipboardHasBitmap()=1", "EmptyClipboard()", "SetClipboardImage(1024x768)"}},
      {Holds::kText, {"ClipboardHasBitmap()=0", "SetClipboardImage(1024x768)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.holds));
    SaverProcess p;
    if (c.holds == Holds::kBitmap) {
      p.sim.desktop.SetClipboardBitmap(Image(2, 2, kWhite));
    }
    if (c.holds == Holds::kText) {
      p.sim.desktop.SetClipboardText("kept");
    }
    p.sim.desktop.ScheduleInput(2000, Key(kVkControl, 2));
    // The two marks and the key share one tick and run in the order they were scheduled, so the
    // log between the marks holds just the calls made by the K.
    p.MarkAt(2100, "copy");
    p.sim.desktop.ScheduleInput(2100, Key(kVkK, 2));
    p.MarkAt(2100, "copied");
    EXPECT_TRUE(RunAndCheck(p, 3000).loaded_at_check);
    EXPECT_THAT(p.Between("copy", "copied"), ElementsAreArray(c.calls));
    EXPECT_EQ(p.sim.desktop.ClipboardHasText(), c.holds == Holds::kText);
  }
}

TEST(SaverCopy, TheCopiedImageIsWhatTheScreenShows) {
  SaverProcess p;
  std::optional<Image> shown_at_copy;
  p.sim.desktop.ScheduleInput(2000, Key(kVkControl, 2));
  // Paint a picture and show it just before K, so the screen holds known pixels whatever the
  // renderer drew before.
  p.At(2100, [&] {
    auto saver = p.app.forms.Find<quorvelsSvr>();
    Image& image = saver->hdc();
    for (int32_t y = 0; y < image.height(); ++y) {
      for (int32_t x = 0; x < image.width(); ++x) {
        // The value depends on both x and y, so a shifted or mirrored copy would not match. The
        // last pixel is 7161 xor 9971, which is 15626.
        image.at(x, y) = static_cast<Pixel>((x * 7) ^ (y * 13));
      }
    }
    image.MarkDirty(image.Bounds());
    saver->Refresh();
  });
  p.sim.desktop.ScheduleInput(2100, Key(kVkK, 2));
  // Scheduled after the K at the same tick, so the snapshot is the screen as it stood when the
  // copy was made.
  p.At(2100, [&] {
    shown_at_copy = p.sim.desktop.Window(p.app.forms.Find<quorvelsSvr>()->hwnd())->shown;
  });
  RunAndCheck(p, 3000);

  const auto& copied = p.sim.desktop.ClipboardImage();
  ASSERT_TRUE(copied.has_value());
  ASSERT_TRUE(shown_at_copy.has_value());
  EXPECT_EQ(copied->width(), 1024);
  EXPECT_EQ(copied->height(), 768);
  EXPECT_TRUE(*copied == *shown_at_copy);
  EXPECT_EQ(copied->at(1023, 767), static_cast<Pixel>((1023 * 7) ^ (767 * 13)));
}

// Nothing is painted by the test here, so the copied pixels come from the renderer. The K comes
// 400 ms after Ctrl, which is within the 500 ms key window.
TEST(SaverCopy, TheCopyIsTheRenderersPictureAsDrawnSoFar) {
  SaverProcess p;
  std::optional<Image> shown_at_copy;
  ColorRef background = 0;
  p.sim.desktop.ScheduleInput(2000, Key(kVkControl, 2));
  p.sim.desktop.ScheduleInput(2400, Key(kVkK, 2));
  p.At(2400, [&] {
    auto saver = p.app.forms.Find<quorvelsSvr>();
    background = saver->BackColor();
    shown_at_copy = p.sim.desktop.Window(saver->hwnd())->shown;
  });
  RunAndCheck(p, 3000);

  const auto& copied = p.sim.desktop.ClipboardImage();
  ASSERT_TRUE(copied.has_value());
  ASSERT_TRUE(shown_at_copy.has_value());
  EXPECT_TRUE(*copied == *shown_at_copy);
  // Something besides the background has been drawn by then.
  const Pixel plain = PixelFromColorRef(background);
  const auto pixels = copied->Pixels();
  EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [&](Pixel px) { return px != plain; }));
}

struct PasswordCase {
  const char* name = "";
  int32_t platform_id = 0;
  // The registry type and the raw bytes; an empty optional means that the value does not exist.
  std::optional<std::pair<int32_t, std::vector<uint8_t>>> value;
  bool gate = false;
};

// The data is read into a zeroed four-byte integer, low byte first, and must equal 1. One byte 1
// therefore counts, the bytes 1,1,0,0 make 257 and do not, and five bytes do not fit and are not
// read. The text "1" holds the character code 49.
TEST(SaverPassword, GateActsOnlyForTheIntegerOneOutsideNt) {
  const PasswordCase cases[] = {
      {"NT never asks, whatever the registry holds", 2, {{kRegDword, kDwordOne}}, false},
      {"the 32-bit value 1 switches it on", 1, {{kRegDword, kDwordOne}}, true},
      {"a failed version query counts as outside NT", 0, {{kRegDword, kDwordOne}}, true},
      {"the text \"1\" is not the integer 1", 1, {{kRegSz, {'1', 0}}}, false},
      {"the value 0", 1, {{kRegDword, {0, 0, 0, 0}}}, false},
      {"257 is not 1", 1, {{kRegDword, {1, 1, 0, 0}}}, false},
      {"a value longer than 4 bytes is not read", 1, {{kRegBinary, {1, 0, 0, 0, 0}}}, false},
      {"one byte 1 fills the low end of the zeroed buffer", 1, {{kRegBinary, {1}}}, true},
      {"no value", 1, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaverProcess p;
    p.sim.desktop.SetPlatformId(c.platform_id);
    if (c.value) {
      p.sim.desktop.SetRegistryValue("Control Panel\\Desktop", "ScreenSaveUsePassword",
                                     c.value->first, c.value->second);
    }
    p.sim.desktop.QueuePasswordAnswer(1);
    bool running_flag_while_loaded = false;
    // Looks before the click at 2000, while the saver is surely still up. The running flag must be
    // set in that time just when the gate is on.
    p.At(1500, [&] { running_flag_while_loaded = p.sim.desktop.ScreenSaverRunning(); });
    p.sim.desktop.ScheduleInput(2000, kClick);
    EXPECT_FALSE(RunAndCheck(p, 3000).loaded_at_check);
    EXPECT_EQ(running_flag_while_loaded, c.gate);
    EXPECT_EQ(p.CountCalls("SystemParametersInfo(97,1)"), c.gate ? 1 : 0);
    EXPECT_EQ(p.CountCalls("SystemParametersInfo(97,0)"), c.gate ? 1 : 0);
    EXPECT_EQ(p.CountCalls("VerifyScreenSavePwd"), c.gate ? 1 : 0);
    EXPECT_FALSE(p.sim.desktop.ScreenSaverRunning());
  }
}

// The answer is cut to its low 16 bits, and a result other than zero accepts. 0x10001 leaves 1,
// and -1 leaves all bits set, but 0x10000 and -65536 leave 0 and count as a refusal.
TEST(SaverPassword, OnlyTheLowHalfOfTheAnswerCounts) {
  const struct {
    int32_t answer;
    bool accepted;
  } cases[] = {{1, true},  {-1, true},       {0x10001, true},
               {0, false}, {0x10000, false}, {-65536, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    SaverProcess p;
    SwitchPasswordOn(p);
    p.sim.desktop.QueuePasswordAnswer(c.answer);
    // After a refusal the saver is still loaded, and this answer lets the closing command through.
    p.sim.desktop.QueuePasswordAnswer(1);
    p.sim.desktop.ScheduleInput(2000, kClick);
    EXPECT_EQ(RunAndCheck(p, 3000).loaded_at_check, !c.accepted);
  }
}

// The load switches activation off and the unload switches it on without regard to the earlier
// setting, so a process that began with it off also ends with it on.
TEST(SaverPassword, ActivationIsOnAfterEveryClose) {
  const struct {
    const char* name;
    bool active_before;
    bool password;
  } cases[] = {
      {"on before", true, false},
      {"off before", false, false},
      {"off before, through the gate", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaverProcess p;
    if (c.password) {
      SwitchPasswordOn(p);
    }
    p.sim.desktop.SystemParametersInfo(SystemParameter::kSetScreenSaveActive,
                                       c.active_before ? 1 : 0);
    p.sim.desktop.QueuePasswordAnswer(0);  // a refusal does not switch it on
    p.sim.desktop.QueuePasswordAnswer(1);
    // Optional, so that a task that never ran fails the comparison instead of passing for false.
    std::optional<bool> active_while_running;
    std::optional<bool> active_after_refusal;
    p.At(1500, [&] { active_while_running = p.sim.desktop.ScreenSaveActive(); });
    p.sim.desktop.ScheduleInput(2000, kClick);
    // One tick after the refused click. Without a password that click has already begun the close,
    // so this value is checked only for the gated case.
    p.At(2001, [&] { active_after_refusal = p.sim.desktop.ScreenSaveActive(); });
    p.sim.desktop.ScheduleInput(2500, kClick);
    LoadSaverWindow(p.app);
    p.RunUntilNoWindow();
    EXPECT_EQ(active_while_running, false);
    if (c.password) {
      EXPECT_EQ(active_after_refusal, false);
    }
    EXPECT_TRUE(p.sim.desktop.ScreenSaveActive());
  }
}

// With no provider to ask, the close goes ahead instead of locking the user out, and one line on
// stderr tells of it. The usual clean-up must still happen: running flag cleared, activation on,
// cursor shown.
TEST(SaverPassword, MissingProviderClosesButSaysSo) {
  SaverProcess p;
  SwitchPasswordOn(p);
  p.sim.desktop.SetPasswordProviderPresent(false);
  p.sim.desktop.ScheduleInput(2000, kClick);
  EXPECT_FALSE(RunAndCheck(p, 3000).loaded_at_check);
  EXPECT_EQ(p.CountCalls("VerifyScreenSavePwd("), 1);
  EXPECT_EQ(p.CountCalls("SystemParametersInfo(97,0)"), 1);
  EXPECT_TRUE(p.sim.desktop.ScreenSaveActive());
  EXPECT_GT(p.sim.desktop.CursorCount(), 0);
  const std::string err = p.err.str();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_THAT(err, ::testing::StartsWith("quorvels: "));
  EXPECT_THAT(err, ::testing::HasSubstr("password provider"));
  EXPECT_THAT(err, ::testing::HasSubstr("without a password check"));
}

TEST(SaverPassword, CloseRequestsDuringTheGateBelongToIt) {
  // Input that arrived with the close is processed inside the gate's own event processing;
  // it must not ask for the password a second time.
  const struct {
    const char* name;
    int32_t answer;
    bool loaded_after;
  } cases[] = {{"refused", 0, true}, {"accepted", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaverProcess p;
    SwitchPasswordOn(p);
    p.sim.desktop.QueuePasswordAnswer(c.answer);
    p.sim.desktop.QueuePasswordAnswer(1);
    // The fourth of these moves opens the gate, which leaves two moves and a key waiting at the
    // same tick. If the two leftover moves counted after a refusal, they and the three later ones
    // would reach the limit and ask again.
    for (int i = 0; i < 6; ++i) {
      p.sim.desktop.ScheduleInput(2000, kMove);
    }
    p.sim.desktop.ScheduleInput(2000, Key(kVkA, 0));
    // After a refusal the count starts again: three more moves leave it running.
    for (int i = 0; i < 3; ++i) {
      p.sim.desktop.ScheduleInput(2100 + i, kMove);
    }
    const CheckedRun run = RunAndCheck(p, 3000);
    EXPECT_EQ(run.loaded_at_check, c.loaded_after);
    EXPECT_EQ(p.CountCallsBefore("VerifyScreenSavePwd", "check"), 1);
    if (!c.loaded_after) {
      EXPECT_GT(p.sim.desktop.CursorCount(), 0);
    }
  }
}

// The unload processes events while it brings the cursor back, so the key and the second click
// arrive in the middle of it. A single activation call and a single DestroyWindow show that they
// started no second unload.
TEST(SaverClose, InputDuringUnloadDoesNotUnloadTwice) {
  SaverProcess p;
  p.sim.desktop.ScheduleInput(2000, kClick);
  p.sim.desktop.ScheduleInput(2000, Key(kVkA, 0));
  p.sim.desktop.ScheduleInput(2000, kClick);
  LoadSaverWindow(p.app);
  p.RunUntilNoWindow();
  EXPECT_EQ(p.CountCalls("SystemParametersInfo(17,1)"), 1);
  EXPECT_EQ(p.CountCalls("DestroyWindow"), 1);
}

// The cursor loops: where the display count ends, and where events are processed.
std::vector<std::string> CursorAndPumps(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const auto& call : calls) {
    if (call == "pump" || call.rfind("ShowCursor", 0) == 0 ||
        call.rfind("VerifyScreenSavePwd", 0) == 0 || call.rfind("SystemParametersInfo", 0) == 0 ||
        call.rfind("DestroyWindow", 0) == 0) {
      out.push_back(call);
    }
  }
  // The renderer goes on pumping after a refusal; those pumps belong to no cursor loop.
  while (!out.empty() && out.back() == "pump") {
    out.pop_back();
  }
  return out;
}

// Hiding calls ShowCursor(0) at least once and goes on until the count is below zero. From 2 that
// takes three calls, giving 1, 0 and -1, and from -3 the one compulsory call gives -4.
TEST(SaverCursor, LoadHidesItPumpingBeforeEachCallAndOnceAfter) {
  const struct {
    int32_t start;
    std::vector<std::string> calls;
  } cases[] = {
      {0, {"pump", "ShowCursor(0)=-1", "pump"}},
      {2,
       {"pump", "ShowCursor(0)=1", "pump", "ShowCursor(0)=0", "pump", "ShowCursor(0)=-1", "pump"}},
      {-3, {"pump", "ShowCursor(0)=-4", "pump"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    SaverProcess p;
    p.sim.desktop.SetCursorCount(c.start);
    p.sim.desktop.ScheduleInput(2000, kClick);
    // Must start before the load, whose own loop is being watched. Twenty is more than the longest
    // case needs.
    p.LogPumps(20);
    LoadSaverWindow(p.app);
    p.RunUntilNoWindow();
    // Between covering the screen and becoming topmost.
    const auto& calls = p.Calls();
    const auto moved = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
      return call.rfind("SetGeometry", 0) == 0;
    });
    const auto topmost = std::find_if(
        moved, calls.end(), [](const auto& call) { return call.rfind("SetTopmost", 0) == 0; });
    // Also covers a missing SetGeometry: the second search would then start at the end and stay
    // there, so moved + 1 is reached only when both calls exist.
    ASSERT_NE(topmost, calls.end());
    EXPECT_THAT(std::vector<std::string>(moved + 1, topmost), ElementsAreArray(c.calls));
  }
}

// Showing calls ShowCursor(-1) at least once until the count is above zero, and hiding runs until
// it is below zero. The unload and the hiding after a refusal pump before each call, while the
// gate's showing does not. From -2 the gate gives -1, 0 and 1, and the unload's compulsory call
// then makes it 2.
TEST(SaverCursor, GateAndUnloadLoopsEndAtTheirCounts) {
  const struct {
    const char* name;
    bool password;
    int32_t count_at_close;
    int32_t answer;
    std::vector<std::string> calls;
  } cases[] = {
      {"unload from hidden",
       false,
       -1,
       0,
       {"SystemParametersInfo(17,1)", "pump", "ShowCursor(-1)=0", "pump", "ShowCursor(-1)=1",
        "DestroyWindow(4096)"}},
      {"unload from far below",
       false,
       -3,
       0,
       {"SystemParametersInfo(17,1)", "pump", "ShowCursor(-1)=-2", "pump", "ShowCursor(-1)=-1",
        "pump", "ShowCursor(-1)=0", "pump", "ShowCursor(-1)=1", "DestroyWindow(4096)"}},
      {"unload from shown calls once",
       false,
       3,
       0,
       {"SystemParametersInfo(17,1)", "pump", "ShowCursor(-1)=4", "DestroyWindow(4096)"}},
      {"gate shows without pumping, accepted",
       true,
       -2,
       1,
       {"ShowCursor(-1)=-1", "ShowCursor(-1)=0", "ShowCursor(-1)=1", "VerifyScreenSavePwd(4096)=1",
        "pump", "SystemParametersInfo(17,1)", "SystemParametersInfo(97,0)", "pump",
        "ShowCursor(-1)=2", "DestroyWindow(4096)"}},
      {"gate from shown calls once",
       true,
       4,
       1,
       {"ShowCursor(-1)=5", "VerifyScreenSavePwd(4096)=1", "pump", "SystemParametersInfo(17,1)",
        "SystemParametersInfo(97,0)", "pump", "ShowCursor(-1)=6", "DestroyWindow(4096)"}},
      {"refused hides again, pumping before each call",
       true,
       -1,
       0,
       {"ShowCursor(-1)=0", "ShowCursor(-1)=1", "VerifyScreenSavePwd(4096)=0", "pump",
        "ShowCursor(0)=0", "pump", "ShowCursor(0)=-1"}},
      {"refused from high",
       true,
       2,
       0,
       {"ShowCursor(-1)=3", "VerifyScreenSavePwd(4096)=0", "pump", "ShowCursor(0)=2", "pump",
        "ShowCursor(0)=1", "pump", "ShowCursor(0)=0", "pump", "ShowCursor(0)=-1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaverProcess p;
    if (c.password) {
      SwitchPasswordOn(p);
    }
    p.sim.desktop.QueuePasswordAnswer(c.answer);
    p.sim.desktop.QueuePasswordAnswer(1);
    // Scheduled ahead of the click for the same tick, so the count set here replaces the one left
    // by the load just before the close begins.
    p.At(2000, [&] {
      p.Mark("close");
      p.sim.desktop.SetCursorCount(c.count_at_close);
      p.LogPumps(40);
    });
    p.sim.desktop.ScheduleInput(2000, kClick);
    // Cuts off the closing command at 3001, which asks again after a refusal. When the saver has
    // closed before this tick the mark is not logged, and Between runs to the end of the calls.
    p.MarkAt(2500, "end");
    RunAndCheck(p, 3000);
    EXPECT_THAT(CursorAndPumps(p.Between("close", "end")), ElementsAreArray(c.calls));
  }
}

}  // namespace
}  // namespace quorvels
