#include "platform/win32/present.h"

#include <algorithm>

namespace quorvels::win32 {

BITMAPINFO TopDownDib(int32_t width, int32_t rows) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -rows;  // negative: the first row is the top one
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

void PaintImage(HDC dc, const Image* image, const RECT& area) {
  PixelRect wanted{area.left, area.top, area.right, area.bottom};
  if (wanted.Empty()) return;
  PixelRect covered{};
  if (image != nullptr && image->width() > 0 && image->height() > 0) {
    covered = wanted.Intersect(image->Bounds());
  }
  if (!covered.Empty()) {
    // Only the region's rows are handed over: the DIB starts at its first row, so the source
    // row is 0 whichever way the device counts them.
    const BITMAPINFO info = TopDownDib(image->width(), covered.Height());
    SetDIBitsToDevice(dc, covered.left, covered.top, static_cast<DWORD>(covered.Width()),
                      static_cast<DWORD>(covered.Height()), covered.left, 0, 0,
                      static_cast<UINT>(covered.Height()), image->Row(covered.top), &info,
                      DIB_RGB_COLORS);
  }
  // Outside the image (a window larger than its image for a moment) paint black.
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT pieces[] = {
      {wanted.left, wanted.top, wanted.right, covered.Empty() ? wanted.bottom : covered.top},
      {wanted.left, covered.Empty() ? wanted.bottom : covered.bottom, wanted.right, wanted.bottom},
      {wanted.left, covered.top, covered.left, covered.bottom},
      {covered.right, covered.top, wanted.right, covered.bottom},
  };
  for (const RECT& piece : pieces) {
    if (piece.right > piece.left && piece.bottom > piece.top) FillRect(dc, &piece, black);
  }
}

void PaintChanged(HDC dc, const Image& image, const PixelRect& region) {
  for (const PixelRect& part : image.PartsToPresent(region)) {
    PaintImage(dc, &image, RECT{part.left, part.top, part.right, part.bottom});
  }
}

}  // namespace quorvels::win32
