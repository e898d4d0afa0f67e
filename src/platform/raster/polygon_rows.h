#pragma once
// A polygon's pixels row by row, its fill and its outline (both as polygon.h draws them)
// together, for a caller that writes every covered pixel alike: each row comes once, as the
// few contiguous runs that hold its pixels, so that the caller makes one copy per run and no
// second pass over the outline.
//
// The outline's pixels of one edge in one row form a single run, found per row without
// stepping pixel by pixel. The walk from (xa, ya) to (xb, yb) with a = |xb - xa| and
// b = |yb - ya| moves t steps along its major axis by its t-th pixel (err = a - b - X b + Y a
// never leaves the band where the major step is taken), so:
//   a >= b > 0: pixel t lies in row k = floor((2 b t + a) / (2 a)) from ya, so row k holds
//               the steps T(k) <= t < T(k + 1), T(k) = ceil((2 a k - a) / (2 b)), within 0..a;
//   b > a:      row k holds one pixel, x step floor((2 a k + b) / (2 b)) from xa;
//   b = 0:      the one row holds steps 0..a.
// A zero-length edge plots only its vertex, which the last edge of other length before it ends
// on: it is left out, unless all the vertices are one point.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "platform/raster/geometry.h"
#include "platform/raster/polygon.h"

namespace quorvels {

// Pixels x0 <= x < x1 of row y.
struct RowRun {
  int32_t y = 0;
  int32_t x0 = 0;
  int32_t x1 = 0;
  friend bool operator==(const RowRun&, const RowRun&) = default;
};

namespace polygon_detail {

// floor(num / den) row after row while num grows by a fixed step (den > 0), kept as the
// value and the remainder so that no row divides.
struct FloorWalk {
  int64_t value = 0;
  int64_t rem = 0;  // 0 <= rem < den
  int64_t den = 1;
  int64_t step_whole = 0;
  int64_t step_rest = 0;  // 0 <= step_rest < den

  void Start(int64_t num, int64_t step, int64_t d) {
    den = d;
    value = FloorDiv(num, d);
    rem = num - value * d;
    step_whole = FloorDiv(step, d);
    step_rest = step - step_whole * d;
  }
  void NextRow() {
    const int64_t r = rem + step_rest;
    const bool carry = r >= den;
    value += step_whole + static_cast<int64_t>(carry);
    rem = carry ? r - den : r;
  }
};

// One outline edge's run, row after row over rows lo <= y <= hi (as stated at the top).
// Shallow edges walk the step count at which each row begins (the next row's start is where
// this one ends), steep ones the row's one x step; runs are cut to the edge's own columns and
// the clip, which also cuts a shallow edge's first and last rows to its end points.
struct OutlineWalk {
  enum class Kind { kFlat, kShallow, kSteep };
  int64_t lo = 0;
  int64_t hi = 0;
  Kind kind = Kind::kFlat;
  bool downwards = false;
  bool leftwards = false;
  int64_t base = 0;  // x of step 0, and one past it for leftward edges
  int32_t left = 0;  // the columns left <= x < right of both the edge and the clip
  int32_t right = 0;
  int64_t boundary = 0;  // shallow: the step at which the current row's run starts or ends
  FloorWalk walk;
  bool cut = false;       // the clip cuts the edge's columns
  int64_t first_end = 0;  // the rows of its end points
  int64_t last_end = 0;
};

// The walk of the edge from p to q over rows first_row <= y < end_row, started at its first
// row among them; false when it has no pixel there.
inline bool StartOutlineWalk(const POINT& p, const POINT& q, int64_t first_row, int64_t end_row,
                             const PixelRect& clip, OutlineWalk& edge) {
  edge.lo = std::max<int64_t>(std::min(p.y, q.y), first_row);
  edge.hi = std::min<int64_t>(std::max(p.y, q.y), end_row - 1);
  if (edge.lo > edge.hi) {
    return false;
  }
  const int64_t a = q.x > p.x ? int64_t{q.x} - p.x : int64_t{p.x} - q.x;
  const int64_t b = q.y > p.y ? int64_t{q.y} - p.y : int64_t{p.y} - q.y;
  edge.left = static_cast<int32_t>(std::max<int64_t>(std::min(p.x, q.x), clip.left));
  edge.right = static_cast<int32_t>(std::min<int64_t>(int64_t{std::max(p.x, q.x)} + 1, clip.right));
  edge.leftwards = q.x < p.x;
  edge.base = edge.leftwards ? int64_t{p.x} + 1 : p.x;
  edge.downwards = q.y > p.y;
  edge.cut = std::min(p.x, q.x) < clip.left || std::max(p.x, q.x) >= clip.right;
  edge.first_end = p.y;
  edge.last_end = q.y;
  if (b == 0) {
    edge.kind = OutlineWalk::Kind::kFlat;
    return true;
  }
  // Rows go down the screen; the edge's own row count k goes up or down with them.
  const int64_t k = edge.downwards ? edge.lo - p.y : p.y - edge.lo;
  const int64_t step = edge.downwards ? 2 * a : -2 * a;
  if (a >= b) {
    edge.kind = OutlineWalk::Kind::kShallow;
    // T(k) = ceil((2 a k - a) / 2b) = floor((2 a k - a + 2b - 1) / 2b); going up, a row's run
    // ends at T(k + 1), where the row above starts.
    const int64_t start_k = edge.downwards ? k : k + 1;
    edge.walk.Start(2 * a * start_k - a + 2 * b - 1, step, 2 * b);
    edge.boundary = edge.walk.value;
    edge.walk.NextRow();
  } else {
    edge.kind = OutlineWalk::Kind::kSteep;
    edge.walk.Start(2 * a * k + b, step, 2 * b);
  }
  return true;
}

}  // namespace polygon_detail

namespace polygon_detail {

// Rows are made a chunk at a time: first each edge walks the chunk's rows on its own (its
// walk in registers), leaving its crossing and its outline run per row; then each row joins
// what its edges left. An edge not in a row leaves a crossing at clip.right (after every real
// one, so the spans pair up as before) and an empty run.
inline constexpr int64_t kChunkRows = 64;

template <std::size_t kEdges>
struct RowChunk {
  std::array<std::array<int32_t, kChunkRows>, kEdges> crossing{};
  std::array<std::array<int32_t, kChunkRows>, kEdges> run_x0{};
  std::array<std::array<int32_t, kChunkRows>, kEdges> run_x1{};
  // Per edge, the rows of the chunk it wrote last time; the others hold the empty values.
  std::array<int64_t, kEdges> crossing_from{};
  std::array<int64_t, kEdges> crossing_to{};
  std::array<int64_t, kEdges> run_from{};
  std::array<int64_t, kEdges> run_to{};
};

inline int32_t Clamp(int64_t x, int32_t lo, int32_t hi) {
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(x, lo), hi));
}

// Puts the empty value back into the rows written last time but not this time.
template <typename T>
void ResetOutside(T* out, int64_t old_from, int64_t old_to, int64_t from, int64_t to, T empty) {
  for (int64_t r = old_from; r < std::min(old_to, from); ++r) out[r] = empty;
  for (int64_t r = std::max(old_from, to); r < old_to; ++r) out[r] = empty;
}

// The crossings of an edge over the chunk's rows from <= r < to; kCut when the clip cuts the
// edge's columns (a crossing lies within them).
template <bool kCut>
void WalkCrossings(EdgeWalk& edge, int64_t from, int64_t to, int32_t left, int32_t right,
                   int32_t* out) {
  int64_t x = edge.x;
  int64_t rem = edge.rem;
  const int64_t den = edge.den;
  const int64_t whole = edge.step_whole;
  const int64_t rest = edge.step_rest;
  for (int64_t r = from; r < to; ++r) {
    out[r] = kCut ? Clamp(x, left, right) : static_cast<int32_t>(x);
    // EdgeWalk::NextRow without a branch: the carry is as often taken as not.
    const int64_t next = rem - rest;
    const bool borrow = next < 0;
    x += whole + static_cast<int64_t>(borrow);
    rem = borrow ? next + den : next;
  }
  edge.x = x;
  edge.rem = rem;
}

// Inside the edge's end rows a shallow run keeps within the edge's columns by itself; kCut
// when the clip cuts them, and every run is cut.
template <bool kDownwards, bool kLeftwards, bool kCut>
void WalkShallow(OutlineWalk& edge, int64_t from, int64_t to, int32_t empty_x0, int32_t empty_x1,
                 int32_t* out_x0, int32_t* out_x1) {
  FloorWalk walk = edge.walk;
  int64_t boundary = edge.boundary;
  const int64_t base = edge.base;
  const int32_t left = edge.left;
  const int32_t right = edge.right;
  for (int64_t r = from; r < to; ++r) {
    const int64_t next = walk.value;
    walk.NextRow();
    const int64_t t0 = kDownwards ? boundary : next;
    const int64_t t1 = kDownwards ? next : boundary;
    boundary = next;
    const int64_t x0 = kLeftwards ? base - t1 : base + t0;
    const int64_t x1 = kLeftwards ? base - t0 : base + t1;
    if constexpr (kCut) {
      const int32_t a = Clamp(x0, left, right);
      const int32_t b = Clamp(x1, left, right);
      // A run outside the clip leaves the one empty run, so that it widens no row.
      out_x0[r] = a < b ? a : empty_x0;
      out_x1[r] = a < b ? b : empty_x1;
    } else {
      out_x0[r] = static_cast<int32_t>(x0);
      out_x1[r] = static_cast<int32_t>(x1);
    }
  }
  edge.walk = walk;
  edge.boundary = boundary;
}

template <bool kLeftwards, bool kCut>
void WalkSteep(OutlineWalk& edge, int64_t from, int64_t to, int32_t empty_x0, int32_t empty_x1,
               int32_t* out_x0, int32_t* out_x1) {
  FloorWalk walk = edge.walk;
  const int64_t base = edge.base;
  const int32_t left = edge.left;
  const int32_t right = edge.right;
  for (int64_t r = from; r < to; ++r) {
    const int64_t x = kLeftwards ? base - 1 - walk.value : base + walk.value;
    walk.NextRow();
    const bool inside = !kCut || (x >= left && x < right);
    out_x0[r] = inside ? static_cast<int32_t>(x) : empty_x0;
    out_x1[r] = inside ? static_cast<int32_t>(x + 1) : empty_x1;
  }
  edge.walk = walk;
}

// The outline runs of an edge over the chunk's rows from <= r < to.
inline void WalkOutline(OutlineWalk& edge, int64_t y0, int64_t from, int64_t to,
                        const PixelRect& clip, int32_t* out_x0, int32_t* out_x1) {
  const int32_t empty_x0 = clip.right;
  const int32_t empty_x1 = clip.left;
  switch (edge.kind) {
    case OutlineWalk::Kind::kFlat:
      for (int64_t r = from; r < to; ++r) {
        const bool inside = edge.left < edge.right;
        out_x0[r] = inside ? edge.left : empty_x0;
        out_x1[r] = inside ? edge.right : empty_x1;
      }
      break;
    case OutlineWalk::Kind::kShallow: {
      using Walk = void (*)(OutlineWalk&, int64_t, int64_t, int32_t, int32_t, int32_t*, int32_t*);
      static constexpr Walk kWalks[8] = {
          WalkShallow<false, false, false>, WalkShallow<false, false, true>,
          WalkShallow<false, true, false>,  WalkShallow<false, true, true>,
          WalkShallow<true, false, false>,  WalkShallow<true, false, true>,
          WalkShallow<true, true, false>,   WalkShallow<true, true, true>};
      kWalks[edge.downwards * 4 + edge.leftwards * 2 + edge.cut](edge, from, to, empty_x0, empty_x1,
                                                                 out_x0, out_x1);
      if (!edge.cut) {
        // The end rows, cut to the end points.
        for (const int64_t r : {edge.first_end - y0, edge.last_end - y0}) {
          if (r < from || r >= to) continue;
          const int32_t a = std::max(out_x0[r], edge.left);
          const int32_t b = std::min(out_x1[r], edge.right);
          out_x0[r] = a < b ? a : empty_x0;
          out_x1[r] = a < b ? b : empty_x1;
        }
      }
      break;
    }
    case OutlineWalk::Kind::kSteep:
      if (edge.leftwards) {
        if (edge.cut) {
          WalkSteep<true, true>(edge, from, to, empty_x0, empty_x1, out_x0, out_x1);
        } else {
          WalkSteep<true, false>(edge, from, to, empty_x0, empty_x1, out_x0, out_x1);
        }
      } else {
        if (edge.cut) {
          WalkSteep<false, true>(edge, from, to, empty_x0, empty_x1, out_x0, out_x1);
        } else {
          WalkSteep<false, false>(edge, from, to, empty_x0, empty_x1, out_x0, out_x1);
        }
      }
      break;
  }
}

template <std::size_t kEdges, typename RunsFn>
void JoinRows(std::span<EdgeWalk> crossings, const std::array<bool, kMaxPoints>& cut,
              std::span<OutlineWalk> outlines, int64_t first_row, int64_t end_row,
              const PixelRect& clip, RunsFn& take) {
  RowChunk<kEdges> chunk;
  // Every row starts empty for every edge.
  for (std::size_t e = 0; e < kEdges; ++e) {
    chunk.crossing[e].fill(clip.right);
    chunk.run_x0[e].fill(clip.right);
    chunk.run_x1[e].fill(clip.left);
  }
  constexpr std::size_t kMaxRuns = kEdges + kEdges / 2;
  std::array<RowRun, kChunkRows * kMaxRuns> runs;
  for (int64_t y0 = first_row; y0 < end_row; y0 += kChunkRows) {
    const int64_t rows = std::min(kChunkRows, end_row - y0);
    for (std::size_t e = 0; e < crossings.size(); ++e) {
      EdgeWalk& edge = crossings[e];
      const int64_t from = std::clamp<int64_t>(edge.lo - y0, 0, rows);
      const int64_t to = std::clamp<int64_t>(edge.hi - y0, from, rows);
      int32_t* out = chunk.crossing[e].data();
      ResetOutside(out, chunk.crossing_from[e], chunk.crossing_to[e], from, to, clip.right);
      if (cut[e]) {
        WalkCrossings<true>(edge, from, to, clip.left, clip.right, out);
      } else {
        WalkCrossings<false>(edge, from, to, clip.left, clip.right, out);
      }
      chunk.crossing_from[e] = from;
      chunk.crossing_to[e] = to;
    }
    for (std::size_t e = 0; e < outlines.size(); ++e) {
      OutlineWalk& edge = outlines[e];
      const int64_t from = std::clamp<int64_t>(edge.lo - y0, 0, rows);
      const int64_t to = std::clamp<int64_t>(edge.hi + 1 - y0, from, rows);
      int32_t* out_x0 = chunk.run_x0[e].data();
      int32_t* out_x1 = chunk.run_x1[e].data();
      ResetOutside(out_x0, chunk.run_from[e], chunk.run_to[e], from, to, clip.right);
      ResetOutside(out_x1, chunk.run_from[e], chunk.run_to[e], from, to, clip.left);
      WalkOutline(edge, y0, from, to, clip, out_x0, out_x1);
      chunk.run_from[e] = from;
      chunk.run_to[e] = to;
    }
    std::size_t count = 0;
    // A row whose crossings make one span, with every outline run on or beside it, is one
    // run; any other row is sorted out in full.
    const auto join_row = [&](int64_t r) {
      const auto y = static_cast<int32_t>(y0 + r);
      std::array<int32_t, kEdges> s{};
      for (std::size_t e = 0; e < kEdges; ++e) s[e] = chunk.crossing[e][r];
      if constexpr (kEdges == 4) {
        const auto order = [&](std::size_t i, std::size_t j) {
          const int32_t lo = std::min(s[i], s[j]);
          s[j] = std::max(s[i], s[j]);
          s[i] = lo;
        };
        order(0, 1);
        order(2, 3);
        order(0, 2);
        order(1, 3);
        order(1, 2);
      } else {
        std::sort(s.begin(), s.end());
      }
      std::array<RowRun, kMaxRuns> all;
      std::size_t n = 0;
      const auto put = [&](int32_t a, int32_t b) {
        if (a >= b) return;
        std::size_t at = n++;
        while (at > 0 && all[at - 1].x0 > a) {
          all[at] = all[at - 1];
          --at;
        }
        all[at] = {y, a, b};
      };
      for (std::size_t k = 0; k + 1 < kEdges; k += 2) put(s[k], s[k + 1]);
      for (std::size_t e = 0; e < kEdges; ++e) put(chunk.run_x0[e][r], chunk.run_x1[e][r]);
      const std::size_t row_start = count;
      for (std::size_t k = 0; k < n; ++k) {
        if (count > row_start && all[k].x0 <= runs[count - 1].x1) {
          runs[count - 1].x1 = std::max(runs[count - 1].x1, all[k].x1);
        } else {
          runs[count++] = all[k];
        }
      }
    };
    // Mostly two edges cross a row and so make its one span. The rows between the chunk's
    // vertex rows have the same edges in them: only those are looked at.
    std::array<int64_t, 4 * kEdges + 2> cuts{};
    std::size_t cut_count = 0;
    cuts[cut_count++] = 0;
    cuts[cut_count++] = rows;
    for (std::size_t e = 0; e < crossings.size(); ++e) {
      cuts[cut_count++] = chunk.crossing_from[e];
      cuts[cut_count++] = chunk.crossing_to[e];
    }
    for (std::size_t e = 0; e < outlines.size(); ++e) {
      cuts[cut_count++] = chunk.run_from[e];
      cuts[cut_count++] = chunk.run_to[e];
    }
    for (std::size_t k = 1; k < cut_count; ++k) {
      for (std::size_t at = k; at > 0 && cuts[at - 1] > cuts[at]; --at) {
        std::swap(cuts[at - 1], cuts[at]);
      }
    }
    for (std::size_t c = 0; c + 1 < cut_count; ++c) {
      const int64_t from = cuts[c];
      const int64_t to = cuts[c + 1];
      if (from == to) continue;
      std::array<std::size_t, 2> pair{};
      std::size_t crossing_edges = 0;
      for (std::size_t e = 0; e < crossings.size(); ++e) {
        if (chunk.crossing_from[e] <= from && to <= chunk.crossing_to[e]) {
          if (crossing_edges < 2) pair[crossing_edges] = e;
          ++crossing_edges;
        }
      }
      if (crossing_edges != 2) {
        for (int64_t r = from; r < to; ++r) join_row(r);
        continue;
      }
      std::array<std::size_t, kEdges> live{};
      std::size_t live_count = 0;
      for (std::size_t e = 0; e < outlines.size(); ++e) {
        if (chunk.run_from[e] <= from && to <= chunk.run_to[e]) live[live_count++] = e;
      }
      const int32_t* first = chunk.crossing[pair[0]].data();
      const int32_t* second = chunk.crossing[pair[1]].data();
      for (int64_t r = from; r < to; ++r) {
        const int32_t x0 = std::min(first[r], second[r]);
        const int32_t x1 = std::max(first[r], second[r]);
        int32_t lo = x0;
        int32_t hi = x1;
        // Sign bits: a run is empty (b <= a) or touches the span (a <= x1 and b >= x0).
        int64_t all_touch = int64_t{x0} - x1;
        for (std::size_t k = 0; k < live_count; ++k) {
          const int32_t a = chunk.run_x0[live[k]][r];
          const int32_t b = chunk.run_x1[live[k]][r];
          all_touch &= ((int64_t{a} - x1 - 1) & (int64_t{x0} - b - 1)) | (int64_t{b} - a - 1);
          lo = std::min(lo, a);
          hi = std::max(hi, b);
        }
        if (all_touch < 0) {
          runs[count++] = {static_cast<int32_t>(y0 + r), lo, hi};
        } else {
          join_row(r);
        }
      }
    }
    if (count > 0) take(std::span<const RowRun>(runs.data(), count));
  }
}

}  // namespace polygon_detail

// Calls take(runs) with the runs (std::span<const RowRun>) of a few rows at a time: row after
// row, and within a row sorted, apart (a gap of at least one pixel between two), not empty and
// inside clip; together exactly the pixels that FillPolygonSpans and TracePolygonOutline give
// inside clip. The same limits and errors as FillPolygonSpans.
template <typename RunsFn>
void ForEachPolygonRun(std::span<const POINT> points, const PixelRect& clip, RunsFn&& take) {
  using polygon_detail::kMaxPoints;
  const std::size_t n = points.size();
  if (n == 0 || clip.Empty()) {
    return;
  }
  if (n > kMaxPoints) {
    throw std::invalid_argument("polygon with too many vertices");
  }
  polygon_detail::CheckCoordinates(points);
  int64_t min_y = points[0].y;
  int64_t max_y = points[0].y;
  bool one_point = true;
  for (const POINT& p : points) {
    min_y = std::min<int64_t>(min_y, p.y);
    max_y = std::max<int64_t>(max_y, p.y);
    one_point = one_point && p == points[0];
  }
  // The outline reaches the last vertex row, the fill stops short of it.
  const int64_t first_row = std::max<int64_t>(min_y, clip.top);
  const int64_t end_row = std::min<int64_t>(max_y + 1, clip.bottom);
  if (first_row >= end_row) {
    return;
  }
  const int64_t fill_end = std::min<int64_t>(max_y, clip.bottom);
  std::array<polygon_detail::EdgeWalk, kMaxPoints> crossings{};
  std::array<bool, kMaxPoints> crossing_cut{};  // the clip cuts the edge's columns
  std::array<polygon_detail::OutlineWalk, kMaxPoints> outlines{};
  std::size_t crossing_count = 0;
  std::size_t outline_count = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const POINT& p = points[k];
    const POINT& q = points[k + 1 < n ? k + 1 : 0];
    if (n >= 2 &&
        polygon_detail::StartEdgeWalk(p, q, first_row, fill_end, crossings[crossing_count])) {
      crossing_cut[crossing_count++] =
          std::min(p.x, q.x) < clip.left || std::max(p.x, q.x) >= clip.right;
    }
    if ((p != q || (one_point && k == 0)) &&
        polygon_detail::StartOutlineWalk(p, q, first_row, end_row, clip, outlines[outline_count])) {
      ++outline_count;
    }
  }
  const std::span<polygon_detail::EdgeWalk> crossing_walks(crossings.data(), crossing_count);
  const std::span<polygon_detail::OutlineWalk> outline_walks(outlines.data(), outline_count);
  // A quadrilateral, as a band is, takes the fixed four edges.
  if (crossing_count <= 4 && outline_count <= 4) {
    polygon_detail::JoinRows<4>(crossing_walks, crossing_cut, outline_walks, first_row, end_row,
                                clip, take);
  } else {
    polygon_detail::JoinRows<kMaxPoints>(crossing_walks, crossing_cut, outline_walks, first_row,
                                         end_row, clip, take);
  }
}

}  // namespace quorvels
