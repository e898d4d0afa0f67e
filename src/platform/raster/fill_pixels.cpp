#include "platform/raster/fill_pixels.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvels {

void FillPixels(Pixel* pixels, std::size_t count, Pixel value) {
#if defined(__SSE2__)
  if (count >= kStreamingFillPixels) {
    // Plain stores up to the first 16-byte boundary, streaming stores for the aligned middle,
    // plain stores for the rest. Pixels are 4-byte aligned, so the head is 0 to 3 pixels.
    const auto address = reinterpret_cast<std::uintptr_t>(pixels);
    const std::size_t head = ((16 - (address & 15)) & 15) / sizeof(Pixel);
    std::fill(pixels, pixels + head, value);
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    std::size_t k = head;
    for (; k + 4 <= count; k += 4) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(pixels + k), four);
    }
    // Streaming stores are weakly ordered: fence them before anything reads or presents.
    _mm_sfence();
    std::fill(pixels + k, pixels + count, value);
    return;
  }
#endif
  std::fill(pixels, pixels + count, value);
}

}  // namespace quorvels
