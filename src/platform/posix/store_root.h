#pragma once
#include <filesystem>

namespace quorvels {

// Where per-user settings files live: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config, else the home folder of the user's account entry. Throws StoreError when no
// home folder is known.
std::filesystem::path DefaultStoreRoot();

}  // namespace quorvels
