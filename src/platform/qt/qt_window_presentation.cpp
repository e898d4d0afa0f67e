// Presentation of the directly presented windows from their images, and their repaint on
// exposure.
#include <array>
#include <optional>
#include <vector>

#include "platform/qt/qt_window_system.h"
#include "platform/qt/toolkit_units.h"
#include "platform/raster/swap_pixels.h"

namespace quorvels::qt {

void QtWindowSystem::Present(WindowHandle window, const Image& image, const PixelRect& region) {
  Record* r = Find(window);
  if (r == nullptr || region.Empty()) return;
  if (!r->direct) {
    r->widget->repaint(CoveringToolkit(region));
    return;
  }
  // Only what changed: a slanted band's strips, not its whole box; a clear as a solid fill,
  // which costs the server a write of the screen instead of a copy.
  const Image::Presentation shown = image.PresentationOf(region, ShmSurface::kPutCost);
  const auto id = static_cast<xcb_window_t>(window);
  std::optional<uint64_t> first;
  if (shown.fill) first = sequence_.Sent(surface_.Fill(id, image.Bounds(), *shown.fill));
  if (auto* chain = dynamic_cast<SwapPixels*>(r->image != nullptr ? r->image->Store() : nullptr)) {
    if (shown.fill) {
      const std::array<PixelRect, 1> whole{image.Bounds()};
      chain->Presented(whole);
    } else {
      chain->Presented(shown.parts);
    }
  }
  for (std::size_t k = 0; k < shown.parts.size(); ++k) {
    const bool last = k + 1 == shown.parts.size();
    const uint64_t sequence = sequence_.Sent(surface_.Put(id, image, shown.parts[k], last));
    if (!first) first = sequence;
  }
  surface_.Flush();
  // The whole picture from here on, either way.
  const bool whole =
      shown.fill ||
      (shown.parts.size() == 1 && shown.parts.front().Intersect(image.Bounds()) == image.Bounds());
  if (whole) r->full_put = first;
}

std::unique_ptr<PixelStore> QtWindowSystem::NewPixelStore(WindowHandle window, int32_t width,
                                                          int32_t height) {
  const Record* r = Find(window);
  if (r == nullptr || !r->direct) return nullptr;
  return surface_.NewStore(width, height);
}

bool QtWindowSystem::OnXExposed(const xcb_expose_event_t& expose, uint32_t full_sequence) {
  Record* r = Find(static_cast<WindowHandle>(expose.window));
  if (r == nullptr || !r->direct) return false;
  if (r->image == nullptr) return true;
  // The server made this exposure before it read our last whole put, which shows what it
  // lost: painting it again would copy the whole picture twice. Once an exposure shows the
  // server past that put, none to come can precede it.
  if (r->full_put) {
    if (sequence_.Event(full_sequence) < *r->full_put) return true;
    r->full_put.reset();
  }
  const PixelRect area{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height};
  const uint64_t sequence =
      sequence_.Sent(surface_.Put(static_cast<xcb_window_t>(expose.window), *r->image, area,
                                  /*last=*/true));
  surface_.Flush();
  Image& image = *r->image;
  if (area.Intersect(image.Bounds()) == image.Bounds()) r->full_put = sequence;
  // What this put showed need not be shown again by the next Refresh.
  const PixelRect dirty = image.Dirty();
  if (!dirty.Empty() && area.Intersect(dirty) == dirty) {
    // Shown now, so the chain's other segments miss it as they would a present's.
    if (auto* chain = dynamic_cast<SwapPixels*>(image.Store())) {
      const std::array<PixelRect, 1> shown{dirty};
      chain->Presented(shown);
    }
    image.TakeDirty();
  }
  return true;
}

}  // namespace quorvels::qt
