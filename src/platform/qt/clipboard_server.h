#pragma once
// Holds the X CLIPBOARD selection with a picture and serves it to whoever pastes, over a raw
// xcb connection: TARGETS, TIMESTAMP, MULTIPLE, image/png and image/bmp, with the INCR protocol
// for data larger than one request may carry. This is what keeps a copied picture pasteable after
// the saver has exited when no clipboard manager takes it.
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/clipboard_server_formats.h"

namespace quorvels {

class ClipboardServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ClipboardServer {
 public:
  enum class End { kTakenOver, kDisplayGone };

  // Connects to the display (null: $DISPLAY). chunk_limit 0 takes the largest property one
  // plain request may write; a smaller one is for exercising INCR. Throws
  // ClipboardServerError when the display cannot be opened.
  explicit ClipboardServer(ClipboardPicture picture, const char* display = nullptr,
                           std::size_t chunk_limit = 0);
  ~ClipboardServer();
  ClipboardServer(const ClipboardServer&) = delete;
  ClipboardServer& operator=(const ClipboardServer&) = delete;

  // Takes the CLIPBOARD selection; false when the X server did not make us its owner.
  bool Own();
  // Serves requests until another client takes the selection over or the display goes away.
  End Serve();

  std::size_t ChunkLimit() const { return chunk_limit_; }

 private:
  struct Transfer {
    xcb_window_t requestor = 0;
    xcb_atom_t property = 0;
    xcb_atom_t type = 0;
    std::span<const uint8_t> data;
    std::size_t sent = 0;
  };

  xcb_atom_t Intern(const char* name);
  xcb_timestamp_t ServerTime();
  void HandleRequest(const xcb_selection_request_event_t& request);
  // Converts one target into the requestor's property; false when it cannot be offered.
  bool Convert(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target);
  // MULTIPLE: the property holds (target, property) pairs; each failed pair's property is
  // replaced by None, as the selection conventions ask.
  bool ConvertMultiple(xcb_window_t requestor, xcb_atom_t property);
  void HandlePropertyNotify(const xcb_property_notify_event_t& event);
  // Writes the data at once or starts an INCR transfer; false when it cannot be offered.
  bool SendData(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                std::span<const uint8_t> data);
  void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property);
  void DropTransfersTo(xcb_window_t requestor);

  ClipboardPicture picture_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_window_t root_ = 0;
  xcb_timestamp_t owned_since_ = XCB_CURRENT_TIME;
  std::size_t chunk_limit_ = 0;
  std::vector<Transfer> transfers_;

  xcb_atom_t clipboard_ = 0;
  xcb_atom_t targets_ = 0;
  xcb_atom_t timestamp_ = 0;
  xcb_atom_t multiple_ = 0;
  xcb_atom_t atom_pair_ = 0;
  xcb_atom_t incr_ = 0;
  xcb_atom_t png_ = 0;
  xcb_atom_t bmp_ = 0;
  xcb_atom_t time_probe_ = 0;
};

}  // namespace quorvels
