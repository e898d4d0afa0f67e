#include "platform/ui/picture_box.h"

namespace quorvels {

PictureBox::PictureBox(Platform& platform, WindowHandle container) : ImageWindow(platform) {
  CreatePeer(WindowStyle::kChild, container, nullptr);
}

}  // namespace quorvels
