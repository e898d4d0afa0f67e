// Every change the program makes to the system is undone on every way out of a run, not only
// when its windows unload: an error ends the program with its windows loaded, and what they
// changed must come back as they go.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "config/quorvels_cfg.h"
#include "platform/sim/sim_platform.h"
#include "platform/store/memory_store.h"
#include "settings/app.h"
#include "startup/main_dispatch.h"
#include "startup/program.h"

namespace quorvels {
namespace {

constexpr int32_t kRegDword = 4;

// A store whose reads fail once told to, as a settings file turned into a folder does.
class UnreadableStore : public MemoryStore {
 public:
  bool unreadable = false;
  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view name, std::string_view default_text) override {
    if (unreadable) throw StoreError("quorvels.ini: cannot read: Is a directory");
    return MemoryStore::ReadSetting(application, section, name, default_text);
  }
  std::unique_ptr<ValueEnumeration> OpenForEnumeration(std::string_view application,
                                                       std::string_view section) override {
    if (unreadable) throw StoreError("quorvels.ini: cannot read: Is a directory");
    return MemoryStore::OpenForEnumeration(application, section);
  }
};

// One run of the program on the headless backend, with Display Properties open.
struct ProgramRun {
  sim::SimPlatform sim;
  UnreadableStore store;
  WindowHandle display_properties = 0;
};

struct WayOut {
  const char* name;
  const char* switch_text;
  bool password_on;  // the saver's password gate (a platform that is not NT)
  std::function<void(ProgramRun&, App&)> script;
  const char* err;
};

void FailAt(ProgramRun& run, int32_t tick) {
  run.sim.events.At(tick, [] { throw std::runtime_error("a handler failed"); });
}

TEST(SystemRestore, EveryWayOutGivesTheSystemBack) {
  const WayOut cases[] = {
      {"the saver with a store that cannot be read", "/s", false,
       [](ProgramRun& run, App&) { run.store.unreadable = true; },
       "quorvels: quorvels.ini: cannot read: Is a directory\n"},
      {"the saver behind its password gate with a store that cannot be read", "/s", true,
       [](ProgramRun& run, App&) { run.store.unreadable = true; },
       "quorvels: quorvels.ini: cannot read: Is a directory\n"},
      {"an error while the saver runs", "/s", true,
       [](ProgramRun& run, App&) { FailAt(run, 5000); }, "quorvels: a handler failed\n"},
      {"an error while the dialog is open over Display Properties", "/c", false,
       [](ProgramRun& run, App&) { FailAt(run, 5000); }, "quorvels: a handler failed\n"},
      {"an error in the dialog's test of the saver", "/c", false,
       [](ProgramRun& run, App& app) {
         run.sim.events.At(3000, [&app] { app.forms.Find<quorvelsCfg>()->TestBtn.Click(); });
         FailAt(run, 5000);
       },
       "quorvels: a handler failed\n"},
  };
  for (const WayOut& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run;
    run.sim.events.SetTimeLimitAfter(60 * 1000);
    run.display_properties =
        run.sim.desktop.AddForeignWindow("Display Properties", {0, 0, 400, 400});
    if (c.password_on) {
      run.sim.desktop.SetPlatformId(1);
      run.sim.desktop.SetRegistryValue("Control Panel\\Desktop", "ScreenSaveUsePassword", kRegDword,
                                       {1, 0, 0, 0});
    }
    bool changed_while_running = false;
    std::ostringstream err;
    {
      App app(run.sim.platform, run.store, c.switch_text);
      c.script(run, app);
      // What the run changed, seen from its last moment.
      run.sim.events.At(4999, [&] {
        changed_while_running = !run.sim.desktop.ScreenSaveActive() ||
                                !run.sim.desktop.Window(run.display_properties)->enabled;
      });
      EXPECT_EQ(RunApp(app, ProgramModes(), err), 1);
      EXPECT_EQ(err.str(), c.err);
    }
    if (c.err == std::string("quorvels: a handler failed\n")) {
      EXPECT_TRUE(changed_while_running) << "the error came before anything was changed";
    }
    EXPECT_TRUE(run.sim.desktop.ScreenSaveActive());
    EXPECT_FALSE(run.sim.desktop.ScreenSaverRunning());
    EXPECT_GE(run.sim.desktop.CursorCount(), 0) << "the cursor stays hidden";
    EXPECT_TRUE(run.sim.desktop.Window(run.display_properties)->enabled);
  }
}

}  // namespace
}  // namespace quorvels
