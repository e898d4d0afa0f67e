// The buffers a display server holds: a present gives the image's buffer away, and nothing is
// written in it until the server gives it back; the picture goes on in another, which gets
// what it missed copied in, so every present shows what one buffer would have shown.
#include "platform/raster/swap_pixels.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "platform/store/memory_store.h"
#include "render/run_pattern.h"
#include "support/random_sources.h"
#include "support/sim_target.h"

namespace quorvels {
namespace {

using testing::SeededRandom;
using testing::SimTarget;

uint64_t HashOf(const Pixel* pixels, std::size_t count) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (std::size_t i = 0; i < count; ++i) hash = (hash ^ pixels[i]) * 1099511628211ull;
  return hash;
}

class HeapBuffer : public SwapBuffer {
 public:
  explicit HeapBuffer(std::size_t count) : pixels_(count, 0) {}
  Pixel* Memory() override { return pixels_.data(); }

 private:
  std::vector<Pixel> pixels_;
};

// A server that reads each presented buffer and gives it back `lag` presents later (0: before
// the next write); it checks that a buffer it holds is never written.
class LateServer {
 public:
  LateServer(std::size_t count, int lag) : count_(count), lag_(lag) {}

  std::shared_ptr<SwapBuffer> NewBuffer() {
    ++made_;
    return std::make_shared<HeapBuffer>(count_);
  }
  void Take(const std::shared_ptr<SwapBuffer>& buffer) {
    buffer->Hold();
    held_.push_back({buffer, HashOf(buffer->Memory(), count_)});
    while (held_.size() > static_cast<std::size_t>(lag_)) GiveBackOldest();
  }
  void GiveBackOldest() {
    if (held_.empty()) return;
    const Held oldest = held_.front();
    held_.pop_front();
    if (HashOf(oldest.buffer->Memory(), count_) != oldest.hash) ++written_while_held_;
    // Given twice in a row, it is still held for the later present.
    for (const Held& h : held_) {
      if (h.buffer == oldest.buffer) return;
    }
    oldest.buffer->Release();
  }
  void GiveBackAll() {
    while (!held_.empty()) GiveBackOldest();
  }
  int written_while_held() const { return written_while_held_; }
  int made() const { return made_; }

 private:
  struct Held {
    std::shared_ptr<SwapBuffer> buffer;
    uint64_t hash;
  };
  std::size_t count_;
  int lag_;
  std::deque<Held> held_;
  int written_while_held_ = 0;
  int made_ = 0;
};

class LateServerLink : public SwapPixels::Server {
 public:
  explicit LateServerLink(LateServer& server) : server_(server) {}
  std::shared_ptr<SwapBuffer> NewBuffer() override { return server_.NewBuffer(); }
  // A look gives nothing back; a wait, the buffer held longest.
  bool AwaitReleases(int timeout_ms) override {
    if (timeout_ms > 0) server_.GiveBackOldest();
    return true;
  }

 private:
  LateServer& server_;
};

// A target whose image lives in a swap chain presented to the late server.
class HoldingTarget : public Target {
 public:
  HoldingTarget(sim::SimPlatform& sim, int32_t width, int32_t height, int lag)
      : sim_(sim),
        handle_(sim.desktop.AddForeignWindow("target", {0, 0, width, height})),
        server_(static_cast<std::size_t>(width) * height, lag),
        shown_(width, height) {
    auto chain = std::make_unique<SwapPixels>(width, height, server_.NewBuffer(),
                                              std::make_unique<LateServerLink>(server_));
    chain_ = chain.get();
    image_ = Image(width, height, kBlack, std::move(chain));
    image_.TakeDirty();
  }

  WindowHandle hwnd() const override { return handle_; }
  double ScaleWidth() const override { return image_.width(); }
  double ScaleHeight() const override { return image_.height(); }
  Image& hdc() override { return image_; }
  void SetBackColor(ColorRef color) override { back_color_ = color; }
  ColorRef BackColor() const override { return back_color_; }
  void Cls() override { image_.Fill(PixelFromColorRef(back_color_)); }
  void Refresh() override {
    const PixelRect dirty = image_.TakeDirty();
    const std::vector<PixelRect> parts{dirty};
    chain_->Presented(parts);
    // The server shows the damaged part of the buffer it is given.
    const Pixel* from = chain_->Current()->Memory();
    for (int32_t y = dirty.top; y < dirty.bottom; ++y) {
      for (int32_t x = dirty.left; x < dirty.right; ++x) {
        shown_.Row(y)[x] = from[static_cast<std::size_t>(y) * image_.width() + x];
      }
    }
    server_.Take(chain_->Current());
    hashes_.push_back(HashOf(shown_.Pixels().data(), shown_.Pixels().size()));
  }

  void Close() { sim_.desktop.DestroyWindow(handle_); }
  const Image& shown() const { return shown_; }
  const std::vector<uint64_t>& hashes() const { return hashes_; }
  LateServer& server() { return server_; }
  const SwapPixels& chain() const { return *chain_; }

 private:
  sim::SimPlatform& sim_;
  WindowHandle handle_;
  LateServer server_;
  Image image_;
  SwapPixels* chain_ = nullptr;
  Image shown_;
  ColorRef back_color_ = 0;
  std::vector<uint64_t> hashes_;
};

Settings FastSettings(int16_t clear_freq) {
  Settings s;
  s.Speed = 9;
  s.StepDelay = 1;
  s.Wiggliness = 3;
  s.SweepSteps = 40;
  s.MinSize = 4;
  s.MaxSize = 16;
  s.MinGrain = 1;
  s.MaxGrain = 5;
  s.MinContrast = 1;
  s.MaxContrast = 5;
  s.ClearFreq = clear_freq;
  return s;
}

// Runs the renderer on `target` for `ms` of virtual time at the sim's 60 Hz, with the seed.
template <typename T>
void RunFor(sim::SimPlatform& sim, T& target, const Settings& settings, int32_t ms) {
  SeededRandom random(4242);
  sim.random.Use(random);
  sim.desktop.SetScreen({1024, 768, 15.0, 15.0, 60.0});
  sim.desktop.AddForeignWindow("quorvels Configure", {0, 0, 10, 10});
  MemoryStore store;
  App app(sim.platform, store);
  app.settings = settings;
  sim.events.At(TickAdd(sim.clock.TickCount(), ms), [&] { target.Close(); });
  sim.events.SetTimeLimitAfter(ms * 10);
  RunPattern(RenderContextOf(app), target);
  EXPECT_FALSE(sim.events.TimeLimitHit());
}

TEST(SwapPixels, EveryPresentShowsWhatOneBufferShowsAndNoHeldBufferIsWritten) {
  struct Case {
    int lag;             // presents a buffer is held past its own
    int16_t clear_freq;  // clears between passes write the whole picture
    std::size_t most_buffers;
  } cases[] = {{0, 0, 1}, {1, 0, 2}, {1, 5, 2}, {2, 5, 2}, {5, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("lag " + std::to_string(c.lag) + " clears " + std::to_string(c.clear_freq));
    const Settings settings = FastSettings(c.clear_freq);
    sim::SimPlatform one;
    SimTarget reference(one, 97, 61);
    reference.KeepShownHashes();
    RunFor(one, reference, settings, 3000);

    sim::SimPlatform late;
    HoldingTarget held(late, 97, 61, c.lag);
    RunFor(late, held, settings, 3000);
    held.server().GiveBackAll();

    ASSERT_EQ(held.hashes().size(), reference.presents().size());
    ASSERT_GT(held.hashes().size(), 100u);
    for (std::size_t k = 0; k < held.hashes().size(); ++k) {
      ASSERT_EQ(held.hashes()[k], reference.presents()[k].shown_hash) << "present " << k;
    }
    EXPECT_EQ(held.shown(), reference.shown());
    EXPECT_EQ(held.server().written_while_held(), 0);
    EXPECT_EQ(held.chain().BufferCount(), c.most_buffers);
  }
}

// Held buffers, driven by hand: what each write lands in, and what is copied forward.
class ChainTest : public ::testing::Test {
 protected:
  ChainTest() : server_(4 * 3, 100) {
    auto chain = std::make_unique<SwapPixels>(4, 3, server_.NewBuffer(),
                                              std::make_unique<LateServerLink>(server_));
    chain_ = chain.get();
    image_ = Image(4, 3, kBlack, std::move(chain));
    image_.TakeDirty();
  }
  // Writes a pixel as the drawing routines do: marked changed.
  void Put(int32_t x, int32_t y, Pixel value) {
    image_.at(x, y) = value;
    image_.MarkDirty({x, y, x + 1, y + 1});
  }
  void Present() {
    const std::vector<PixelRect> parts{image_.TakeDirty()};
    chain_->Presented(parts);
    server_.Take(chain_->Current());
  }

  LateServer server_;
  SwapPixels* chain_ = nullptr;
  Image image_;
};

TEST_F(ChainTest, AWriteAfterAPresentGoesToAnotherBufferWithThePictureSoFar) {
  Put(1, 1, 0x111111);
  const SwapBuffer* first = chain_->Current().get();
  Present();
  EXPECT_TRUE(chain_->Lent());
  // Reading does not move the image; the first write does.
  EXPECT_EQ(std::as_const(image_).at(1, 1), 0x111111u);
  EXPECT_EQ(chain_->Current().get(), first);
  Put(2, 2, 0x222222);
  EXPECT_NE(chain_->Current().get(), first);
  EXPECT_EQ(image_.at(1, 1), 0x111111u) << "what the present showed is copied forward";
  EXPECT_EQ(first->Held(), true);
  EXPECT_EQ(const_cast<SwapBuffer*>(first)->Memory()[2 * 4 + 2], kBlack)
      << "the held buffer was written";
}

TEST_F(ChainTest, WhatWasDrawnButNotPresentedIsCarriedToo) {
  Put(0, 0, 0x101010);
  Present();            // the first buffer held
  Put(3, 0, 0x303030);  // in a second one
  Present();
  server_.GiveBackOldest();
  Put(0, 2, 0x020202);  // in the first again, with what it missed
  Present();
  server_.GiveBackOldest();
  Put(1, 2, 0x121212);  // in the second
  // The server takes it before that write was presented (a commit that waited for a frame).
  server_.Take(chain_->Current());
  server_.GiveBackOldest();
  Put(2, 1, 0x212121);  // in the first: it gets the unpresented write as well
  EXPECT_EQ(image_.at(0, 0), 0x101010u);
  EXPECT_EQ(image_.at(3, 0), 0x303030u);
  EXPECT_EQ(image_.at(0, 2), 0x020202u);
  EXPECT_EQ(image_.at(1, 2), 0x121212u);
  EXPECT_EQ(server_.written_while_held(), 0);
  EXPECT_EQ(chain_->BufferCount(), 2u);
}

TEST_F(ChainTest, AServerThatGivesBackAtOnceKeepsOneBuffer) {
  for (int k = 0; k < 20; ++k) {
    Put(k % 4, k % 3, static_cast<Pixel>(k));
    Present();
    server_.GiveBackAll();
  }
  EXPECT_EQ(chain_->BufferCount(), 1u);
  EXPECT_EQ(server_.made(), 1);
}

}  // namespace
}  // namespace quorvels
