// The program on Windows: Quorvels.scr, started by the system's screen-saver host with one of
// its switches.
#include <exception>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "platform/win32/command_line.h"
#include "platform/win32/registry_store.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win_api.h"
#include "platform/win32/win_platform.h"
#include "startup/program.h"

namespace {

using namespace quorvels;

// Writes to a standard handle of the process, if it has one (a GUI program started from a
// console or with redirected output does; one started by the system does not).
void WriteToHandle(DWORD which, const std::string& text) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) return;
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The program's stderr: each line goes to the standard error handle at once, and the lines
// are kept, so that an error that ends the program can be shown in a box too.
class ErrorLines : public std::stringbuf {
 public:
  const std::string& Last() const { return last_; }

 protected:
  int sync() override {
    std::string text = str();
    str({});
    WriteToHandle(STD_ERROR_HANDLE, text);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) last_ = text.substr(text.rfind('\n') + 1);
    return 0;
  }

 private:
  std::string last_;
};

// There is no console for a GUI program: an error that stops it is shown in a box as well.
int Fail(ErrorLines& lines, std::ostream& err) {
  err.flush();
  const std::wstring text = win32::Widen(lines.Last());
  MessageBoxW(nullptr, text.c_str(), L"quorvels", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return 1;
}

}  // namespace

int main() {
  const std::string argument_text =
      win32::ArgumentTextFromCommandLine(win32::Narrow(GetCommandLineW()));

  ErrorLines lines;
  std::ostream err(&lines);
  std::ostringstream out;
  int status = 1;
  try {
    win32::WinPlatform backend;
    status = RunProgram(
        argument_text, backend.platform(), [] { return std::make_unique<win32::RegistryStore>(); },
        out, err);
  } catch (const std::exception& e) {
    err << "quorvels: " << e.what() << std::endl;
    status = 1;
  }
  // --help and --version: on the standard output where there is one, else in a box.
  if (!out.str().empty()) {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
      WriteToHandle(STD_OUTPUT_HANDLE, out.str());
    } else {
      MessageBoxW(nullptr, win32::Widen(out.str()).c_str(), L"quorvels", MB_OK);
    }
  }
  if (status != 0) return Fail(lines, err);
  err.flush();
  return status;
}
