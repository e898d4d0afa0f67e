/*
 * Checks which start mode Main picks from an App's argument text and which window lookups it makes
 * on the way. Run builds an App on the fixture's simulated platform and store, hands Main four
 * recording modes and returns what they noted. A test reads the choice from that list and the
 * window traffic from sim_.desktop. The desktop belongs to the fixture, so windows and logged
 * calls carry over from one Run to the next within a test.
 */
#include "startup/main_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "platform/store/memory_store.h"

namespace quorvels {
namespace {

class MainTest : public ::testing::Test {
 protected:
  // Runs Main with modes that only note which of them started.
  std::vector<std::string> Run(const std::string& argument_text) {
    App app(sim_.platform, store_, argument_text);
    std::vector<std::string> started;
    // The modes are given by position, so this order has to match the members of StartModes. A
    // swapped pair would still compile, because all four lambdas take the same argument.
    const StartModes modes{
        [&](App& a) { started.push_back("dialog " + a.argument_text); },
        [&](App& a) { started.push_back("preview " + a.argument_text); },
        [&](App& a) { started.push_back("password " + a.argument_text); },
        [&](App& a) { started.push_back("saver " + a.argument_text); },
    };
    Main(app, modes);
    return started;
  }

  sim::SimPlatform sim_;
  MemoryStore store_;
};

// No foreign window exists here, so the choice depends on the text alone. Characters after the
// second do not change it ("/Sxyz" still starts the saver), but the mode receives the whole text.
TEST_F(MainTest, TheFirstTwoCharactersChooseTheMode) {
  struct Case {
    std::string argument_text;
    std::string started;  // empty: nothing
  } cases[] = {
      {"", "dialog "},
      {"/s", "saver /s"},
      {"/S", "saver /S"},
      {"/s 0", "saver /s 0"},
      {"/Sxyz", "saver /Sxyz"},
      {"/c:250", "dialog /c:250"},
      {"/C", "dialog /C"},
      {"/c 1234", "dialog /c 1234"},
      {"/p 250", "preview /p 250"},
      {"/P:250", "preview /P:250"},
      {"/a 250", "password /a 250"},
      {"/A", "password /A"},
      {"/", ""},
      {"s", ""},
      {"-s", ""},
      {"/x", ""},
      {" /s", ""},  // the argument text starts at the first non-blank already
      {"--help", ""},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> started = Run(c.argument_text);
    if (c.started.empty()) {
      // started[0] is evaluated only when the check fails, and then the list has at least one
      // entry.
      EXPECT_TRUE(started.empty()) << "\"" << c.argument_text << "\" started " << started[0];
    } else {
      // Comparing the whole list also catches a second mode started after the right one.
      EXPECT_EQ(started, std::vector<std::string>{c.started}) << "\"" << c.argument_text << "\"";
    }
  }
}

TEST_F(MainTest, NoOtherInstanceMeansTwoLookupsForTheSaver) {
  EXPECT_EQ(Run("/s"), std::vector<std::string>{"saver /s"});
  EXPECT_EQ(sim_.desktop.calls(), (std::vector<std::string>{
                                      "FindWindow(\"Quorvels Configure\")=0",
                                      "FindWindow(\"quorvels Screen Saver\")=0",
                                  }));
}

TEST_F(MainTest, AnOpenDialogIsBroughtForwardInsteadOfStartingAnything) {
  // Another process's dialog, its title in a different letter case.
  const WindowHandle dialog = sim_.desktop.AddForeignWindow("QUORVELS configure", {0, 0, 300, 200});
  const std::string handle = std::to_string(dialog);
  for (const char* argument_text : {"/s", "/c", ""}) {
    // The log would otherwise still hold the previous round's three calls.
    sim_.desktop.ClearCalls();
    EXPECT_TRUE(Run(argument_text).empty()) << argument_text;
    EXPECT_EQ(sim_.desktop.calls(), (std::vector<std::string>{
                                        "FindWindow(\"Quorvels Configure\")=" + handle,
                                        "BringWindowToTop(" + handle + ")",
                                        "SetForegroundWindow(" + handle + ")",
                                    }))
        << argument_text;
  }
}

TEST_F(MainTest, ARunningSaverStopsASecondOne) {
  const WindowHandle saver =
      sim_.desktop.AddForeignWindow("quorvels Screen Saver", {0, 0, 1024, 768});
  EXPECT_TRUE(Run("/s").empty());
  // Checked before the next Run, which logs lookups of its own.
  EXPECT_EQ(sim_.desktop.calls(),
            (std::vector<std::string>{
                "FindWindow(\"Quorvels Configure\")=0",
                "FindWindow(\"quorvels Screen Saver\")=" + std::to_string(saver),
            }));
  // The dialog still opens while a saver runs.
  EXPECT_EQ(Run("/c"), std::vector<std::string>{"dialog /c"});
}

// Both windows are open, so a lookup made for these two switches would show in the log.
TEST_F(MainTest, PreviewAndPasswordChangeLookForNothing) {
  sim_.desktop.AddForeignWindow("Quorvels Configure", {0, 0, 300, 200});
  sim_.desktop.AddForeignWindow("quorvels Screen Saver", {0, 0, 1024, 768});
  EXPECT_EQ(Run("/p 250"), std::vector<std::string>{"preview /p 250"});
  EXPECT_EQ(Run("/a 250"), std::vector<std::string>{"password /a 250"});
  EXPECT_TRUE(sim_.desktop.calls().empty());
}

TEST_F(MainTest, UnknownSwitchesLookForNothing) {
  sim_.desktop.AddForeignWindow("Quorvels Configure", {0, 0, 300, 200});
  EXPECT_TRUE(Run("/x").empty());
  EXPECT_TRUE(sim_.desktop.calls().empty());
}

}  // namespace
}  // namespace quorvels
