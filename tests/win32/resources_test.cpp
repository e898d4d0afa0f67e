// The program's resources read back from the built file with the calls the system's own
// readers use: the version record (file properties), string 1 and icon 100 (the Screen Saver
// settings list), and the manifest, whose effect a probe process reports.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwchar>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/resource_ids.h"
#include "startup/program.h"

namespace quorvels::win32 {
namespace {

std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

// The file's version record, as the file's Properties page reads it.
class VersionRecordReader {
 public:
  explicit VersionRecordReader(const wchar_t* path) {
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) return;
    data_.resize(size);
    if (!::GetFileVersionInfoW(path, 0, size, data_.data())) data_.clear();
  }
  bool Found() const { return !data_.empty(); }

  std::vector<std::pair<WORD, WORD>> Translations() const {
    std::vector<std::pair<WORD, WORD>> out;
    void* block = nullptr;
    UINT size = 0;
    if (!::VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &block, &size)) return out;
    const WORD* words = static_cast<const WORD*>(block);
    for (UINT i = 0; i + 1 < size / sizeof(WORD); i += 2) out.emplace_back(words[i], words[i + 1]);
    return out;
  }

  // A string of the first translation's table, or "<none>".
  std::wstring String(const std::wstring& key) const {
    const auto translations = Translations();
    if (translations.empty()) return L"<no translation>";
    wchar_t table[64];
    swprintf(table, 64, L"\\StringFileInfo\\%04x%04x\\", translations[0].first,
             translations[0].second);
    void* text = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data_.data(), (table + key).c_str(), &text, &length) || length == 0) {
      return L"<none>";
    }
    std::wstring value(static_cast<const wchar_t*>(text), length);
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return value;
  }

  const VS_FIXEDFILEINFO* Fixed() const {
    void* block = nullptr;
    UINT size = 0;
    if (!::VerQueryValueW(data_.data(), L"\\", &block, &size) || size < sizeof(VS_FIXEDFILEINFO)) {
      return nullptr;
    }
    return static_cast<const VS_FIXEDFILEINFO*>(block);
  }

 private:
  std::vector<BYTE> data_;
};

// The file loaded for its resources only, as the settings list does.
class ResourceModule {
 public:
  explicit ResourceModule(const wchar_t* path)
      : module_(::LoadLibraryExW(path, nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceModule() {
    if (module_) ::FreeLibrary(module_);
  }
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;
  HMODULE get() const { return module_; }

  std::string Bytes(const wchar_t* type, WORD id) const {
    HRSRC found = ::FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (!found) return {};
    HGLOBAL loaded = ::LoadResource(module_, found);
    const char* bytes = static_cast<const char*>(::LockResource(loaded));
    return bytes ? std::string(bytes, ::SizeofResource(module_, found)) : std::string();
  }

 private:
  HMODULE module_;
};

// A console program's standard output, run to its end. The output is read once the program
// has ended: a process the system starts on its behalf (Wine's desktop process, say) may
// inherit the pipe and keep it open long after.
std::string RunAndCapture(const wchar_t* path, const std::wstring& arguments = L"") {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!::CreatePipe(&read, &write, &inherit, 1 << 16)) return "<no pipe>";
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + std::wstring(path) + L"\"" + arguments;
  const BOOL started = ::CreateProcessW(path, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
  ::CloseHandle(write);
  std::string out = "<not started>";
  if (started) {
    out = ::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0 ? "" : "<still running>";
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    char buffer[4096];
    DWORD available = 0;
    DWORD got = 0;
    while (::PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
           ::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      for (DWORD i = 0; i < got; ++i) {
        if (buffer[i] != '\r') out += buffer[i];  // the C runtime's text mode adds CRs
      }
    }
  }
  ::CloseHandle(read);
  return out;
}

const std::wstring kProgram = Wide(QUORVELS_PROGRAM_PATH);

TEST(ProgramResources, VersionRecordNamesTheSaver) {
  const VersionRecordReader record(kProgram.c_str());
  ASSERT_TRUE(record.Found()) << "no version record in " << QUORVELS_PROGRAM_PATH;
  // US English; Unicode (1200) or Western (1252) strings.
  const auto translations = record.Translations();
  ASSERT_EQ(translations.size(), 1u);
  EXPECT_EQ(translations[0].first, 0x0409);
  EXPECT_TRUE(translations[0].second == 1200 || translations[0].second == 1252);

  // The same texts that --version prints.
  const VersionRecord& v = kVersionRecord;
  EXPECT_EQ(record.String(L"FileDescription"), Wide(v.file_description));
  EXPECT_EQ(record.String(L"ProductName"), Wide(v.product_name));
  EXPECT_EQ(record.String(L"InternalName"), Wide(v.internal_name));
  EXPECT_EQ(record.String(L"OriginalFilename"), Wide(v.file_name));
  EXPECT_EQ(record.String(L"FileVersion"), Wide(v.file_version));
  EXPECT_EQ(record.String(L"ProductVersion"), Wide(v.product_version));
  EXPECT_EQ(record.String(L"FileDescription"), L"Screensaver");
  EXPECT_EQ(record.String(L"OriginalFilename"), L"Quorvels.scr");

  const VS_FIXEDFILEINFO* fixed = record.Fixed();
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);  // 1.0
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST(ProgramResources, TheSettingsListShowsTheNameAndTheIcon) {
  const ResourceModule module(kProgram.c_str());
  ASSERT_NE(module.get(), nullptr);
  wchar_t name[64] = {};
  EXPECT_EQ(::LoadStringW(module.get(), IDS_DESCRIPTION, name, 64), 8);
  EXPECT_STREQ(name, L"Quorvels");

  // The icon group holds the sizes a list, a dialog and a large view ask for.
  const std::string group = module.Bytes(RT_GROUP_ICON, ID_APP);
  ASSERT_GE(group.size(), 6u);
  const auto word = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(group[at]) |
                                 static_cast<unsigned char>(group[at + 1]) << 8);
  };
  const unsigned count = word(4);
  ASSERT_EQ(group.size(), 6u + 14u * count);
  std::vector<unsigned> sizes;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned width = static_cast<unsigned char>(group[6 + 14 * i]);
    sizes.push_back(width == 0 ? 256 : width);
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<unsigned>{16, 32, 48, 256}));
  for (const int size : {16, 32}) {
    HICON icon = static_cast<HICON>(
        ::LoadImageW(module.get(), MAKEINTRESOURCEW(ID_APP), IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << size;
    if (icon) ::DestroyIcon(icon);
  }
}

TEST(ProgramResources, ManifestAsksForCommonControls6AndPerMonitorDpi) {
  const ResourceModule module(kProgram.c_str());
  ASSERT_NE(module.get(), nullptr);
  const std::string manifest = module.Bytes(RT_MANIFEST, 1);
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
}

// The probe's "key=value" lines.
std::map<std::string, std::string> ProbeReport(const char* path) {
  std::map<std::string, std::string> report;
  std::istringstream lines(RunAndCapture(Wide(path).c_str()));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return report;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The manifest at work: a process carrying it gets the common controls of version 6 from the
// side-by-side store, and the same probe without it does not. It is also per-monitor aware, so
// the system does not scale its windows; Wine reports that for every process, so only real
// Windows tells the two probes apart there.
TEST(ProgramResources, TheManifestGivesCommonControls6AndPerMonitorAwareness) {
  constexpr const char* kVersion6 = "common-controls_6595b64144ccf1df_6.0.";
  auto with = ProbeReport(QUORVELS_MANIFEST_PROBE_PATH);
  EXPECT_EQ(with["dpi-aware"], "1");
  EXPECT_EQ(with["dpi-awareness"], "per-monitor");
  EXPECT_NE(Lower(with["comctl32"]).find(kVersion6), std::string::npos) << with["comctl32"];
  auto without = ProbeReport(QUORVELS_BARE_PROBE_PATH);
  ASSERT_FALSE(without["comctl32"].empty());
  EXPECT_EQ(Lower(without["comctl32"]).find(kVersion6), std::string::npos) << without["comctl32"];
}

// --help lists what the Windows program does, and none of the Linux program's words: the X11
// hosts' --root and --window-id (and their XSCREENSAVER_WINDOW) or the snapshots.
TEST(ProgramHelp, ListsOnlyWhatWorksOnWindows) {
  const std::string help = RunAndCapture(kProgram.c_str(), L" --help");
  for (const char* switch_text : {"Usage: quorvels", "/s", "/c", "/p N", "/a N", "--version"}) {
    EXPECT_NE(help.find(switch_text), std::string::npos) << switch_text << " in " << help;
  }
  for (const char* linux_only :
       {"--root", "--window-id", "XSCREENSAVER_WINDOW", "--snapshot", "--speed"}) {
    EXPECT_EQ(help.find(linux_only), std::string::npos) << linux_only << " in " << help;
  }
}

}  // namespace
}  // namespace quorvels::win32
