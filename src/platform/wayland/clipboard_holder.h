#pragma once
// The clipboard on Wayland: a selection lives only as long as a client serves it, and the
// saver exits right after a copy. The copy is therefore handed to Debian's wl-copy, started
// detached with the PNG on its standard input: it takes the selection and keeps serving it
// after we are gone, until something else is copied.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/raster/image.h"

namespace quorvels::wayland {

// Where the holder program is: the first `name` on $PATH that can be run; empty if none.
std::string FindOnPath(const std::string& name, const char* path_variable);

class ClipboardHolder {
 public:
  // The picture as image/png on the clipboard; false (with one line on stderr) when the
  // holder cannot be started.
  bool SetImage(const Image& image);
  // Whether this process put a picture on the clipboard (the selection's owner is another
  // client, which a client cannot ask about).
  bool HasBitmap() const { return has_bitmap_; }
  // Nothing to do: the next copy replaces the whole selection.
  void Empty() {}

  // Starts `program` with `arguments` (argv[0] first) in a process of its own session, not a
  // child of ours, and writes `input` to its standard input. False when it cannot be started.
  static bool RunDetached(const std::string& program, const std::vector<std::string>& arguments,
                          std::span<const uint8_t> input);

 private:
  bool has_bitmap_ = false;
};

}  // namespace quorvels::wayland
