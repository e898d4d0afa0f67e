/*
 * Checks start-up at three depths: the text functions by themselves, RunApp inside the test
 * process, and the built executable run through a shell. The in-process tests put an App on a
 * simulated platform and a store. RunApp blocks until the windows are gone, so actions on an open
 * window are scheduled on the simulated events before or while the start mode runs. An error that
 * leaves a start mode comes out as a nonzero status and one line in err_.
 */
#include "startup/program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/quorvels_cfg.h"
#include "platform/posix/file_store.h"
#include "platform/sim/sim_platform.h"
#include "platform/store/memory_store.h"
#include "settings/load_settings.h"
#include "startup/main_dispatch.h"
#include "temp_folder.h"

namespace quorvels {
namespace {

TEST(ArgumentText, JoinsTheArgumentsFromTheFirstNonBlank) {
  // Arguments are joined with one space each and leading blanks are then dropped, while inner and
  // trailing blanks stay. So "/s", "" and "x " give "/s", two spaces around the empty argument,
  // then "x" with its blank.
  struct Case {
    std::vector<const char*> arguments;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{"/s"}, "/s"},
      {{"/p", "250"}, "/p 250"},
      {{"/c:250"}, "/c:250"},
      {{"", "/s"}, "/s"},
      {{"  \t/a", "12"}, "/a 12"},
      {{"/s", "", "x "}, "/s  x "},
      {{" "}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgumentText(c.arguments), c.text) << c.text;
}

TEST(RunInformationSwitch, PrintsUsageAndVersion) {
  std::ostringstream help;
  EXPECT_EQ(RunInformationSwitch("--help", help), 0);
  EXPECT_NE(help.str().find("/p N"), std::string::npos) << help.str();
  // The switches alone: a platform's own words come only from that platform.
  EXPECT_EQ(help.str().find("--root"), std::string::npos) << help.str();
  std::ostringstream with_platform;
  EXPECT_EQ(RunInformationSwitch("--help", with_platform, "  --extra   a platform's own\n"), 0);
  EXPECT_EQ(with_platform.str(), help.str() + "  --extra   a platform's own\n");

  std::ostringstream version;
  EXPECT_EQ(RunInformationSwitch("--version", version), 0);
  for (const char* field :
       {"File description: Screensaver", "Product name: quorvels", "Internal name: Quorvels",
        "File name: Quorvels.scr", "File version: 1.00", "Product version: 1.00"}) {
    EXPECT_NE(version.str().find(field), std::string::npos) << field;
  }

  // The whole text has to equal a switch: a longer word, another prefix or an extra argument gives
  // nullopt and leaves the stream untouched.
  for (const char* other : {"/s", "", "--versions", "-h", "/--help", "x --help"}) {
    std::ostringstream out;
    EXPECT_EQ(RunInformationSwitch(other, out), std::nullopt) << other;
    EXPECT_EQ(out.str(), "") << other;
  }
}

// A window with no behaviour of its own; the test unloads it.
class PlainForm : public Form {
 public:
  using Form::Form;
};

class RunAppTest : public ::testing::Test {
 protected:
  // The saver goes in the last of the four modes, the one the tests below reach with "/s". The
  // other three do nothing, so a wrong choice would load no window and raise no error.
  StartModes ModesStartingSaver(std::function<void(App&)> saver) {
    auto nothing = [](App&) {};
    return {nothing, nothing, nothing, std::move(saver)};
  }

  sim::SimPlatform sim_;
  MemoryStore store_;
  std::ostringstream err_;
};

TEST_F(RunAppTest, PumpsEventsWhileAWindowIsLoaded) {
  App app(sim_.platform, store_, "/s");
  sim_.events.SetTimeLimitAfter(60000);
  const int32_t close_tick = sim_.clock.TickCount() + 5000;
  const int status =
      RunApp(app, ModesStartingSaver([&](App& a) {
               auto form = a.forms.Load<PlainForm>(a.platform, a.forms, WindowStyle::kBorderless,
                                                   ScaleMode::kPixels);
               // The callback runs after this start mode has returned, so it holds its own copy of
               // form; a reference to the local would dangle by then.
               sim_.events.At(close_tick, [form] { form->Unload(); });
             }),
             err_);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(app.forms.Count(), 0u);
  EXPECT_EQ(sim_.clock.TickCount(), close_tick);  // it waited for the window to go, and no longer
  EXPECT_EQ(err_.str(), "");
}

TEST_F(RunAppTest, AnErrorEndsTheProgramWithOneLine) {
  App app(sim_.platform, store_, "/s");
  const int status = RunApp(
      app, ModesStartingSaver([](App&) { throw std::runtime_error("window number 'x'"); }), err_);
  EXPECT_NE(status, 0);
  EXPECT_EQ(err_.str(), "quorvels: window number 'x'\n");
}

TEST_F(RunAppTest, AStoreThatCannotBeReadStopsTheProgram) {
  testing::TempFolder folder;
  FileStore store(folder.path());
  const std::filesystem::path file = store.FilePath(kStoreApplication, kStoreSection);
  // Reading a folder as a file fails for root too, whereas removed permission bits would not stop
  // root.
  std::filesystem::create_directories(file);  // a folder where the file should be
  App app(sim_.platform, store, "/s");
  const int status =
      RunApp(app, ModesStartingSaver([](App& a) { LoadSettings(a.settings, a.store); }), err_);
  EXPECT_NE(status, 0);
  const std::string line = err_.str();
  EXPECT_EQ(line.rfind("quorvels: \"" + file.string() + "\": ", 0), 0u) << line;
  EXPECT_NE(line.find("Is a directory"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

// A store write that fails in a dialog button runs nested in the preview's renderer; the
// button shows it in an error box and the program goes on, so the user can retry or cancel.
TEST_F(RunAppTest, AStoreWriteFailingInsideThePreviewIsShownAndARetryCloses) {
  App app(sim_.platform, store_, "/c");
  sim_.events.SetTimeLimitAfter(60000);
  const int32_t t = sim_.clock.TickCount();
  bool preview_running = false;
  bool open_after_failure = false;
  // Looked up afresh on each call, since the dialog does not exist until RunApp opens it and is
  // gone after a successful OK.
  auto dialog = [&] { return app.forms.Find<quorvelsCfg>(); };
  sim_.events.At(t + 500, [&] {
    preview_running = !sim_.desktop.Window(dialog()->PreviewPic.hwnd())->presents.empty();
    store_.FailWrites("quorvels.ini: cannot write: No space left on device");
    dialog()->OKBtn.Click();
  });
  sim_.events.At(t + 600, [&] {
    open_after_failure = dialog() != nullptr && dialog()->IsLoaded();
    store_.FailWrites(std::nullopt);
    dialog()->OKBtn.Click();
  });
  const int status = RunApp(app, ProgramModes(), err_);
  EXPECT_TRUE(preview_running);
  EXPECT_TRUE(open_after_failure);
  ASSERT_EQ(sim_.desktop.MessageBoxes().size(), 1u);
  EXPECT_EQ(sim_.desktop.MessageBoxes()[0].text,
            "quorvels.ini: cannot write: No space left on device");
  EXPECT_EQ(sim_.desktop.MessageBoxes()[0].style, kMsgBoxErrorOk);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err_.str(), "");
  // Nothing in the test picks a scheme, so this is the dialog's own starting choice written by the
  // second click; "(missing)" would come back if no write had got through.
  EXPECT_EQ(store_.ReadSetting(kStoreApplication, kStoreSection, "Scheme", "(missing)"), "Sampler");
  EXPECT_EQ(app.forms.Count(), 0u);
  EXPECT_FALSE(sim_.events.TimeLimitHit());
}

// The built program itself: its exit status and what it printed on stdout and stderr.
struct ProgramRun {
  // Stays -1 for a run without an exit code: the pipe could not be opened or the program was ended
  // by a signal.
  int status = -1;
  std::string output;
};

ProgramRun RunBuiltProgram(const std::string& arguments, const std::filesystem::path& config) {
  // The shell splits the arguments into words because they stand unquoted, while both paths are in
  // single quotes and so must not contain one. The redirection merges stderr into the one pipe
  // that popen reads.
  const std::string command = "XDG_CONFIG_HOME='" + config.string() + "' '" +
                              std::string(QUORVELS_BUILD_DIR) + "/quorvels' " + arguments + " 2>&1";
  ProgramRun run;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return run;
  char buffer[4096];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
    run.output.append(buffer, got);
  }
  // release() gives up ownership so that pclose runs once, here, where its wait status can be
  // read; the deleter covers an exception while reading.
  const int raw = ::pclose(pipe.release());
  // pclose gives a wait status, not an exit code: on Linux an exit with 1 arrives as 256, and
  // WEXITSTATUS turns it back into 1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(Program, InformationSwitchesAndUnknownSwitches) {
  // XDG_CONFIG_HOME points at this folder in each run, which keeps the user's own settings out of
  // the test and lets the last check see whether anything was written.
  testing::TempFolder config;
  const ProgramRun version = RunBuiltProgram("--version", config.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.output.find("File name: Quorvels.scr"), std::string::npos) << version.output;
  const ProgramRun help = RunBuiltProgram("--help", config.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: quorvels"), std::string::npos) << help.output;
  // The Linux program's own modes are listed too.
  for (const char* own : {"--snapshot FILE.png [--size WxH] [--passes N] [--seed S]",
                          "XSCREENSAVER_WINDOW", "--window-id ID", "--min-contrast N"}) {
    EXPECT_NE(help.output.find(own), std::string::npos) << own << " in " << help.output;
  }
  for (const char* unknown : {"/x", "/", "s", "-s", "--bogus"}) {
    const ProgramRun run = RunBuiltProgram(unknown, config.path());
    EXPECT_EQ(run.status, 0) << unknown;
    EXPECT_EQ(run.output, "") << unknown;
  }
  // None of them touched the store.
  EXPECT_TRUE(std::filesystem::is_empty(config.path()));
}

}  // namespace
}  // namespace quorvels
