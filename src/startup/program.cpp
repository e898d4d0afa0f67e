/*
 * Carries a run from the command line to its exit status. RunProgram joins the arguments, answers
 * the information switches, makes the store and the App, and hands over to RunApp. RunApp starts
 * the mode through Main and pumps events until no form is left. Errors on the way become one line
 * on err and status 1.
 */
#include "startup/program.h"

#include <exception>

namespace quorvels {
namespace {

constexpr const char* kUsage =
    "Usage: quorvels [switch]\n"
    "  /s        run the full-screen saver\n"
    "  /c        show the settings dialog (also with no switch)\n"
    "  /p N      draw a live preview into window N\n"
    "  /a N      change the screen-saver password, owned by window N\n"
    "  --help    show this text\n"
    "  --version show the version record\n"
    "Only the first two characters of the switch count, in either letter case; any other\n"
    "switch ends the program at once.\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void PrintVersion(std::ostream& out) {
  const VersionRecord& v = kVersionRecord;
  out << v.product_name << ' ' << v.product_version << '\n'
      << "File description: " << v.file_description << '\n'
      << "Product name: " << v.product_name << '\n'
      << "Internal name: " << v.internal_name << '\n'
      << "File name: " << v.file_name << '\n'
      << "File version: " << v.file_version << '\n'
      << "Product version: " << v.product_version << '\n';
}

}  // namespace

// Only leading blanks go, so an empty first argument before "/s" still yields "/s"; blanks inside
// or at the end stay.
std::string ArgumentText(std::span<const char* const> arguments) {
  std::string text;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) text += ' ';
    text += arguments[i];
  }
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return text.substr(first);
}

std::optional<int> RunInformationSwitch(std::string_view argument_text, std::ostream& out,
                                        std::string_view platform_usage) {
  // With no blank in the text, find_first_of returns npos and substr takes all of it. The whole
  // word must match, in this letter case: "--helpme" is no information switch.
  const std::string_view first_word = argument_text.substr(0, argument_text.find_first_of(" \t"));
  if (first_word == "--help") {
    out << kUsage << platform_usage;
    return 0;
  }
  if (first_word == "--version") {
    PrintVersion(out);
    return 0;
  }
  return std::nullopt;
}

int RunApp(App& app, const StartModes& modes, std::ostream& err) {
  app.err = &err;  // notes that do not stop the program go to the same place
  try {
    // A mode that leaves no form loaded skips the loop below, and the program ends at once with
    // status 0.
    Main(app, modes);
    while (app.forms.Count() > 0) app.platform.events.WaitForEvents();
    return 0;
  } catch (const std::exception& e) {
    err << "quorvels: " << e.what() << std::endl;
    return 1;
  } catch (...) {
    err << "quorvels: unexpected error" << std::endl;
    return 1;
  }
}

int RunProgram(std::string_view argument_text, Platform& platform, const StoreMaker& make_store,
               std::ostream& out, std::ostream& err) {
  // Answered before make_store runs, so "--help" works even where the store cannot be opened.
  if (auto status = RunInformationSwitch(argument_text, out)) return *status;
  try {
    // Declared before app, which is given a reference to the store, so the store is destroyed
    // after it.
    const std::unique_ptr<SettingsStore> store = make_store();
    App app(platform, *store, std::string(argument_text));
    return RunApp(app, ProgramModes(), err);
  } catch (const std::exception& e) {
    // Reached when make_store or the App's construction throws; RunApp catches what happens during
    // the run.
    err << "quorvels: " << e.what() << std::endl;
    return 1;
  }
}

int RunProgram(int argc, const char* const* argv, Platform& platform, const StoreMaker& make_store,
               std::ostream& out, std::ostream& err) {
  // With argc 0 there is no program name to skip, and subspan(1) of an empty span would be out of
  // range.
  const std::string argument_text = ArgumentText(
      std::span<const char* const>(argv, static_cast<std::size_t>(argc)).subspan(argc > 0 ? 1 : 0));
  return RunProgram(argument_text, platform, make_store, out, err);
}

}  // namespace quorvels
