// Presentation of the directly presented windows from their images, and their repaint on
// exposure.
#include <optional>
#include <vector>

#include "platform/qt/qt_window_system.h"

namespace quorvels::qt {

void QtWindowSystem::Present(WindowHandle window, const Image& image, const PixelRect& region) {
  Record* r = Find(window);
  if (r == nullptr || region.Empty()) return;
  if (!r->direct) {
    r->widget->repaint(QRect(region.left, region.top, region.Width(), region.Height()));
    return;
  }
  // Only what changed: a slanted band's strips, not its whole box.
  const std::vector<PixelRect> parts = image.PartsToPresent(region);
  std::optional<uint32_t> first;
  for (const PixelRect& part : parts) {
    const uint32_t sequence = surface_.Put(static_cast<xcb_window_t>(window), image, part);
    if (!first) first = sequence;
  }
  surface_.Flush();
  if (parts.size() == 1 && parts.front().Intersect(image.Bounds()) == image.Bounds()) {
    r->full_put = first;
  }
}

std::unique_ptr<PixelStore> QtWindowSystem::NewPixelStore(WindowHandle window, int32_t width,
                                                          int32_t height) {
  const Record* r = Find(window);
  if (r == nullptr || !r->direct) return nullptr;
  return surface_.NewStore(width, height);
}

bool QtWindowSystem::OnXExposed(const xcb_expose_event_t& expose) {
  Record* r = Find(static_cast<WindowHandle>(expose.window));
  if (r == nullptr || !r->direct) return false;
  if (r->image == nullptr) return true;
  // The server made this exposure before it read our last whole put, which shows what it
  // lost: painting it again would copy the whole picture twice. Sequence numbers in events
  // are the low 16 bits.
  if (r->full_put) {
    const auto behind =
        static_cast<uint16_t>(static_cast<uint16_t>(*r->full_put) - expose.sequence);
    if (behind != 0 && behind < 0x8000u) return true;
  }
  const PixelRect area{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height};
  const uint32_t sequence = surface_.Put(static_cast<xcb_window_t>(expose.window), *r->image, area);
  surface_.Flush();
  Image& image = *r->image;
  if (area.Intersect(image.Bounds()) == image.Bounds()) r->full_put = sequence;
  // What this put showed need not be shown again by the next Refresh.
  const PixelRect dirty = image.Dirty();
  if (!dirty.Empty() && area.Intersect(dirty) == dirty) image.TakeDirty();
  return true;
}

}  // namespace quorvels::qt
