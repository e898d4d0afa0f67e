// Unloading a form while one of its own unload handlers processes events.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/sim_platform.h"
#include "platform/ui/forms.h"

namespace quorvels {
namespace {

// Processes pending events inside both unload handlers, as a window that restores system
// state may; a close request queued behind the first one then arrives mid-unload.
class PumpingForm : public Form {
 public:
  PumpingForm(sim::SimPlatform& sim, Forms& forms, std::vector<const char*>& log, bool cancel)
      : Form(sim.platform, forms, WindowStyle::kBorderless, ScaleMode::kPixels),
        sim_(sim),
        log_(log),
        cancel_(cancel) {}

 protected:
  void OnQueryUnload(bool& cancel) override {
    log_.push_back("query");
    sim_.events.ProcessPending();
    cancel = cancel_;
  }
  void OnUnload() override {
    log_.push_back("unload");
    sim_.events.ProcessPending();
  }

 private:
  sim::SimPlatform& sim_;
  std::vector<const char*>& log_;
  bool cancel_;
};

TEST(FormUnload, RequestsDuringAnUnloadArePartOfIt) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    sim::SimPlatform sim;
    Forms forms;
    std::vector<const char*> log;
    auto form = forms.Load<PumpingForm>(sim, forms, log, cancel);
    bool nested_result = true;
    sim.events.Post([&] { nested_result = form->Unload(); });
    EXPECT_EQ(form->Unload(), !cancel);
    EXPECT_FALSE(nested_result);
    if (cancel) {
      EXPECT_EQ(log, (std::vector<const char*>{"query"}));
      EXPECT_TRUE(form->IsLoaded());
    } else {
      EXPECT_EQ(log, (std::vector<const char*>{"query", "unload"}));
      EXPECT_FALSE(form->IsLoaded());
      EXPECT_EQ(forms.Count(), 0u);
    }
  }
}

TEST(FormUnload, ACancelledCloseDoesNotBlockTheNextOne) {
  sim::SimPlatform sim;
  Forms forms;
  std::vector<const char*> log;
  auto form = forms.Load<PumpingForm>(sim, forms, log, /*cancel=*/true);
  EXPECT_FALSE(form->Unload());
  EXPECT_FALSE(form->Unload());
  EXPECT_EQ(log, (std::vector<const char*>{"query", "query"}));
}

}  // namespace
}  // namespace quorvels
