#pragma once
// Pixel memory that a display server reads, under the server's rule that memory it holds is
// not written. The image draws in one buffer; presenting gives that buffer to the server
// (Hold) until the server is done with it (Release). The image's next write asks for memory
// again (Reclaim): the same buffer when it is back by then; else a released one, brought up to
// date by copying in what changed since it was last drawn in, so nothing is drawn twice. Where
// the server gives buffers back at once, one buffer is all there is.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/raster/geometry.h"
#include "platform/raster/pixel_store.h"

namespace quorvels {

class SwapPixels;

// One buffer of a chain, made by the backend: width x height pixels of the chain's size.
class SwapBuffer {
 public:
  SwapBuffer() = default;
  virtual ~SwapBuffer() = default;
  SwapBuffer(const SwapBuffer&) = delete;
  SwapBuffer& operator=(const SwapBuffer&) = delete;

  virtual Pixel* Memory() = 0;
  // The chain the buffer belongs to (0 for none): a surface shown from another chain's buffer
  // shows another picture.
  uint64_t picture() const { return picture_; }

  bool Held() const { return held_; }
  // The server has the buffer now (it was committed or put); until Release, not a pixel of it
  // is written.
  void Hold();
  // The server is done with it.
  void Release() { held_ = false; }

 private:
  friend class SwapPixels;
  SwapPixels* chain_ = nullptr;
  uint64_t picture_ = 0;
  bool held_ = false;
};

class SwapPixels : public PixelStore {
 public:
  // What the chain asks of the backend.
  class Server {
   public:
    virtual ~Server() = default;
    // A new black buffer; null when none can be made.
    virtual std::shared_ptr<SwapBuffer> NewBuffer() = 0;
    // Takes in what the server has said about its buffers, waiting up to `timeout_ms` for
    // word of one when none has come; false when no more can come (the connection is gone).
    virtual bool AwaitReleases(int timeout_ms) = 0;
    // AwaitReleases answers for sure and at once (a round trip): it is asked before a second
    // buffer is made.
    virtual bool AnswersAtOnce() const { return false; }
  };

  // Never more buffers than this: with both of two held, the chain waits for one.
  static constexpr std::size_t kMaxBuffers = 3;
  // How long a write waits for the server before a further buffer is made.
  static constexpr int kWaitMs = 100;

  // Over `first` (black, width x height pixels). Throws std::invalid_argument for a null one.
  SwapPixels(int32_t width, int32_t height, std::shared_ptr<SwapBuffer> first,
             std::unique_ptr<Server> server);
  ~SwapPixels() override;
  SwapPixels(const SwapPixels&) = delete;
  SwapPixels& operator=(const SwapPixels&) = delete;

  Pixel* Data() override { return slots_[current_].buffer->Memory(); }
  std::size_t Size() const override { return static_cast<std::size_t>(width_) * height_; }
  bool StartsBlack() const override { return true; }
  Pixel* Reclaim(const PixelRect& unpresented) override;

  // The buffer the image draws in: the one to give the server with the present's damage.
  const std::shared_ptr<SwapBuffer>& Current() const { return slots_[current_].buffer; }
  // A present shows these parts changed (call it before giving the buffer): the other buffers
  // miss them until they are drawn in again.
  void Presented(std::span<const PixelRect> parts);
  std::size_t BufferCount() const { return slots_.size(); }
  uint64_t picture() const { return picture_; }

 private:
  friend class SwapBuffer;
  struct Slot {
    std::shared_ptr<SwapBuffer> buffer;
    // What changed since this buffer last had the picture.
    std::vector<PixelRect> missed;
  };
  // More rectangles than this are kept as their bounding box.
  static constexpr std::size_t kMaxMissed = 64;

  void OnHeld(const SwapBuffer& buffer);
  void Adopt(const std::shared_ptr<SwapBuffer>& buffer);
  // A buffer of the chain that is not held, another than the current one; -1 if none.
  int FreeSlot() const;
  // Makes slot `to` current, copying into it what it missed and `unpresented`.
  void SwitchTo(std::size_t to, const PixelRect& unpresented);

  int32_t width_;
  int32_t height_;
  std::unique_ptr<Server> server_;
  std::vector<Slot> slots_;
  std::size_t current_ = 0;
  uint64_t picture_;
};

}  // namespace quorvels
