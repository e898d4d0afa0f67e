#pragma once
// Start-up shared by every backend's main(): the argument text, the two information switches,
// and the run of Main with the event pump, where any error ends the program with one line.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "platform/store/settings_store.h"
#include "platform/ui/platform.h"
#include "settings/app.h"
#include "startup/main_dispatch.h"

namespace quorvels {

inline constexpr const char* kApplicationTitle = "SCRNSAVE:quorvels";

// The executable's version record.
struct VersionRecord {
  const char* file_description;
  const char* product_name;
  const char* internal_name;
  const char* file_name;
  const char* file_version;
  const char* product_version;
};
inline constexpr VersionRecord kVersionRecord{"Screensaver",  "quorvels", "Quorvels",
                                              "Quorvels.scr", "1.00",     "1.00"};

// The command line after the program's name, from its first non-blank character: the
// arguments joined with single blanks.
std::string ArgumentText(std::span<const char* const> arguments);

// For "--help" and "--version" as the first word: prints the usage or the version record and
// returns the exit status 0. Nullopt for anything else. The usage is the switches every
// platform has, then `platform_usage`: what only this platform's program understands, so that
// each lists only what works there.
std::optional<int> RunInformationSwitch(std::string_view argument_text, std::ostream& out,
                                        std::string_view platform_usage = {});

// Runs Main, then processes events while a window of the program is loaded. An error ends
// the program with "quorvels: <message>" on err and status 1; otherwise the status is 0.
int RunApp(App& app, const StartModes& modes, std::ostream& err);

// Makes the platform's settings store. It is called inside the run, after the information
// switches, so a store that cannot be opened ends the program with its one error line.
using StoreMaker = std::function<std::unique_ptr<SettingsStore>()>;

// The whole program on a backend's platform and store, from the argument text (a backend whose
// system hands over one command line passes the part after the program's name).
int RunProgram(std::string_view argument_text, Platform& platform, const StoreMaker& make_store,
               std::ostream& out, std::ostream& err);

// The same from main()'s argc and argv.
int RunProgram(int argc, const char* const* argv, Platform& platform, const StoreMaker& make_store,
               std::ostream& out, std::ostream& err);

}  // namespace quorvels
