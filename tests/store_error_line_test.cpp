// A store error names the file as the user's own text: quoted, with control characters
// escaped, so a folder name with a line feed (from XDG_CONFIG_HOME, say) still gives one line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/posix/file_store.h"
#include "temp_folder.h"

namespace quorvels {
namespace {

TEST(StoreErrorLine, AFileNameWithControlCharactersStaysOnOneLine) {
  testing::TempFolder folder;
  const auto root = folder.path() / "con\nfig\tdir";
  std::filesystem::create_directories(root);
  std::ofstream(root / "Morwick") << "a file where the folder belongs";
  FileStore store(root);
  for (const bool write : {false, true}) {
    std::string message;
    try {
      if (write) {
        store.WriteSetting("Morwick", "quorvels", "Speed", "5");
      } else {
        store.ReadSetting("Morwick", "quorvels", "Speed", "5");
      }
    } catch (const StoreError& e) {
      message = e.what();
    }
    SCOPED_TRACE(write ? "write" : "read");
    ASSERT_FALSE(message.empty()) << "no error";
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_EQ(message.find('\t'), std::string::npos) << message;
    EXPECT_NE(message.find("con\\nfig\\tdir/Morwick"), std::string::npos) << message;
    EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace quorvels
