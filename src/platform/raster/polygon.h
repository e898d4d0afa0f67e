#pragma once
// Polygon rasterisation, the one pixel rule for the mask's band and the fast reveal alike.
//
// Fill (alternate, that is even-odd): row y is sampled along its centre line y + 0.5. An edge
// from (xa, ya) to (xb, yb) with ya != yb crosses that line when min(ya, yb) <= y + 0.5 <
// max(ya, yb); since vertices are whole, no vertex ever lies on a centre line. Horizontal
// edges never cross. Pixel (x, y) is filled when an odd number of crossings lie at or left of
// its centre x + 0.5; so a centre exactly on a crossing belongs to the span that starts there
// and not to the one that ends there. In integers: a crossing at exact position e starts the
// pixel run at ceil(e - 0.5), and runs between the sorted crossings pair up, first with
// second, third with fourth.
//
// Outline: every edge, the closing one from the last vertex back to the first included, is
// stepped from its first vertex to its second with the all-octant integer Bresenham walk
// (err = dx - dy; step x when 2 err >= -dy, step y when 2 err <= dx), both end points set.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "platform/raster/geometry.h"
#include "platform/raster/image.h"

namespace quorvels {

namespace polygon_detail {

// Coordinates up to 2^28 in size keep the crossing arithmetic below inside 64 bits.
inline constexpr int64_t kMaxCoordinate = int64_t{1} << 28;

// The fill keeps its crossings in fixed arrays.
inline constexpr std::size_t kMaxPoints = 16;

inline void CheckCoordinates(std::span<const POINT> points) {
  for (const POINT& p : points) {
    if (p.x > kMaxCoordinate || p.x < -kMaxCoordinate || p.y > kMaxCoordinate ||
        p.y < -kMaxCoordinate) {
      throw std::out_of_range("polygon coordinate beyond 2^28");
    }
  }
}

// The rows from the top vertex to the bottom one, after the checks every polygon painter makes:
// at most kMaxPoints vertices (std::invalid_argument) and coordinates within 2^28
// (std::out_of_range). `points` is not empty.
struct VertexRows {
  int64_t min_y = 0;
  int64_t max_y = 0;
};
inline VertexRows CheckedVertexRows(std::span<const POINT> points) {
  if (points.size() > kMaxPoints) {
    throw std::invalid_argument("polygon with too many vertices");
  }
  CheckCoordinates(points);
  VertexRows rows{points[0].y, points[0].y};
  for (const POINT& p : points) {
    rows.min_y = std::min<int64_t>(rows.min_y, p.y);
    rows.max_y = std::max<int64_t>(rows.max_y, p.y);
  }
  return rows;
}

// ceil(num / den) for den > 0.
inline int64_t CeilDiv(int64_t num, int64_t den) {
  const int64_t q = num / den;
  return (num % den != 0 && num > 0) ? q + 1 : q;
}

// An edge's crossing, row after row: x = ceil(num / den) with den > 0, kept as x and the
// remainder x den - num (0 <= rem < den), and moved on by a row with the step split once into
// whole and rest, so that no row divides.
struct EdgeWalk {
  int64_t lo = 0;  // first row the edge crosses
  int64_t hi = 0;  // rows y < hi
  int64_t x = 0;
  int64_t rem = 0;
  int64_t den = 1;
  int64_t step_whole = 0;
  int64_t step_rest = 0;  // 0 <= step_rest < den

  void NextRow() {
    x += step_whole;
    rem -= step_rest;
    if (rem < 0) {
      rem += den;
      ++x;
    }
  }
};

inline int64_t FloorDiv(int64_t num, int64_t den) {
  const int64_t q = num / den;
  return (num % den != 0 && num < 0) ? q - 1 : q;
}

// The crossing walk of the edge from a to b over rows first_row <= y < end_row, started at
// its first row among them; false when the edge crosses none of them (horizontal ones never).
inline bool StartEdgeWalk(const POINT& a, const POINT& b, int64_t first_row, int64_t end_row,
                          EdgeWalk& edge) {
  if (a.y == b.y) {
    return false;
  }
  edge.lo = std::max<int64_t>(std::min(a.y, b.y), first_row);
  edge.hi = std::min<int64_t>(std::max(a.y, b.y), end_row);
  if (edge.lo >= edge.hi) {
    return false;
  }
  // e - 0.5 = ((2 xa - 1) D + (2 y + 1 - 2 ya)(xb - xa)) / (2 D), with D = yb - ya.
  const int64_t d = static_cast<int64_t>(b.y) - a.y;
  int64_t num =
      (2 * static_cast<int64_t>(a.x) - 1) * d +
      (2 * edge.lo + 1 - 2 * static_cast<int64_t>(a.y)) * (static_cast<int64_t>(b.x) - a.x);
  int64_t step = 2 * (static_cast<int64_t>(b.x) - a.x);
  int64_t den = 2 * d;
  if (den < 0) {
    num = -num;
    step = -step;
    den = -den;
  }
  edge.den = den;
  edge.x = CeilDiv(num, den);
  edge.rem = edge.x * den - num;
  edge.step_whole = FloorDiv(step, den);
  edge.step_rest = step - edge.step_whole * den;
  return true;
}

// Puts an edge's crossing among the `count` sorted ones before it (a row has only a few, so
// they are sorted as they come) and steps the edge on to the next row.
template <typename Crossings>
void TakeCrossing(EdgeWalk& edge, Crossings& starts, std::size_t& count) {
  std::size_t at = count++;
  while (at > 0 && starts[at - 1] > edge.x) {
    starts[at] = starts[at - 1];
    --at;
  }
  starts[at] = edge.x;
  edge.NextRow();
}

}  // namespace polygon_detail

// Calls span(y, x_begin, x_end) for each run of filled pixels of row y inside clip, x_end
// exclusive. Polygons of up to 16 vertices, coordinates within +-2^28 (std::out_of_range
// otherwise).
template <typename SpanFn>
void FillPolygonSpans(std::span<const POINT> points, const PixelRect& clip, SpanFn&& span) {
  using polygon_detail::kMaxPoints;
  const std::size_t n = points.size();
  if (n < 2 || clip.Empty()) {
    return;
  }
  const auto [min_y, max_y] = polygon_detail::CheckedVertexRows(points);
  const int64_t first_row = std::max<int64_t>(min_y, clip.top);
  const int64_t end_row = std::min<int64_t>(max_y, clip.bottom);  // rows y < max_y only
  if (first_row >= end_row) {
    return;
  }
  // Each edge's crossing at its first row inside the clip, then walked row by row.
  std::array<polygon_detail::EdgeWalk, kMaxPoints> edges{};
  std::size_t edge_count = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (polygon_detail::StartEdgeWalk(points[k], points[k + 1 < n ? k + 1 : 0], first_row, end_row,
                                      edges[edge_count])) {
      ++edge_count;
    }
  }
  std::array<int64_t, kMaxPoints> starts{};
  for (int64_t y = first_row; y < end_row; ++y) {
    std::size_t count = 0;
    for (std::size_t k = 0; k < edge_count; ++k) {
      polygon_detail::EdgeWalk& edge = edges[k];
      if (y < edge.lo || y >= edge.hi) {
        continue;
      }
      polygon_detail::TakeCrossing(edge, starts, count);
    }
    for (std::size_t k = 0; k + 1 < count; k += 2) {
      const int64_t x0 = std::max<int64_t>(starts[k], clip.left);
      const int64_t x1 = std::min<int64_t>(starts[k + 1], clip.right);
      if (x0 < x1) {
        span(static_cast<int32_t>(y), static_cast<int32_t>(x0), static_cast<int32_t>(x1));
      }
    }
  }
}

template <typename PlotFn>
void TracePolygonOutline(std::span<const POINT> points, const PixelRect& clip, PlotFn&& plot) {
  const std::size_t n = points.size();
  if (n == 0 || clip.Empty()) {
    return;
  }
  polygon_detail::CheckCoordinates(points);
  for (std::size_t k = 0; k < n; ++k) {
    int64_t x = points[k].x;
    int64_t y = points[k].y;
    const int64_t x_end = points[(k + 1) % n].x;
    const int64_t y_end = points[(k + 1) % n].y;
    const int64_t dx = x_end > x ? x_end - x : x - x_end;
    const int64_t dy = -(y_end > y ? y_end - y : y - y_end);
    const int64_t sx = x < x_end ? 1 : -1;
    const int64_t sy = y < y_end ? 1 : -1;
    int64_t err = dx + dy;
    for (;;) {
      if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
        plot(static_cast<int32_t>(x), static_cast<int32_t>(y));
      }
      if (x == x_end && y == y_end) {
        break;
      }
      const int64_t e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }
}

// The outline's pixels inside clip, as TracePolygonOutline plots them, handed out in runs:
// run(y, x_begin, x_end) for pixels x_begin <= x < x_end of row y, so that a caller can write
// them as contiguous spans. A pixel may come in more than one run (where edges meet).
template <typename RunFn>
void TracePolygonOutlineRuns(std::span<const POINT> points, const PixelRect& clip, RunFn&& run) {
  bool open = false;
  int32_t run_y = 0;
  int32_t run_x0 = 0;
  int32_t run_x1 = 0;
  TracePolygonOutline(points, clip, [&](int32_t x, int32_t y) {
    if (open && y == run_y) {
      if (x == run_x1) {
        ++run_x1;
        return;
      }
      if (x == run_x0 - 1) {
        --run_x0;
        return;
      }
    }
    if (open) run(run_y, run_x0, run_x1);
    open = true;
    run_y = y;
    run_x0 = x;
    run_x1 = x + 1;
  });
  if (open) run(run_y, run_x0, run_x1);
}

// Fills the polygon with the brush by the even-odd rule, then draws its one-pixel outline
// with the pen, both as stated above, clipped to the image; marks the touched region dirty.
void Polygon(Image& image, std::span<const POINT> points, Pixel brush, Pixel pen);

}  // namespace quorvels
