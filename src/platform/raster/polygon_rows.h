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
#include <cstddef>
#include <cstdint>
#include <new>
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

// Room for kCount T's, left unset until written: T's own initialisers would clear all of it
// for every polygon, most of it never used. The bytes' storage makes the T's as they are
// written.
template <typename T, std::size_t kCount>
class Unset {
 public:
  Unset() {}  // NOLINT(cppcoreguidelines-pro-type-member-init): unset on purpose
  T* data() { return std::launder(reinterpret_cast<T*>(bytes_)); }
  T* end() { return data() + kCount; }
  T& operator[](std::size_t k) { return data()[k]; }

 private:
  alignas(T) std::byte bytes_[sizeof(T) * kCount];
};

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

// An x that moves row after row as base + floor(num / den), num growing by a fixed step; or,
// mirrored, as base - floor(num / den) = base + floor((den - 1 - num) / den), so that either
// way one floor walk gives the x itself.
inline void StartX(FloorWalk& walk, int64_t num, int64_t step, int64_t den, int64_t base,
                   bool mirrored) {
  if (mirrored) {
    num = den - 1 - num;
    step = -step;
  }
  walk.Start(num, step, den);
  walk.value += base;
}

// One outline edge's run, row after row over rows lo <= y <= hi (as stated at the top), as
// the x of its ends. A shallow edge's walk gives the x where each row's run ends and the next
// one's begins, so that a row's run lies between the last x and the next; a steep edge's walk
// gives the row's one x. Runs are not cut: a shallow edge's end rows reach past its end
// points, and the clip may cut its columns; rows between its end rows keep within them.
struct OutlineWalk {
  enum class Kind { kFlat, kShallow, kSteep };
  int64_t lo = 0;
  int64_t hi = 0;
  Kind kind = Kind::kFlat;
  bool cut = false;  // the clip cuts the edge's columns
  int32_t left = 0;  // the columns left <= x < right of both the edge and the clip
  int32_t right = 0;
  int64_t boundary = 0;  // shallow: the x where the current row's run starts or ends
  FloorWalk walk;
  int32_t crossing = -1;  // the index of the same edge's crossing walk, if it has one
};

// The current row's run of a shallow or steep edge, x0 <= x < x1 before any cut, and the walk
// on to the next row.
template <bool kShallow>
inline void NextRun(FloorWalk& walk, int64_t& boundary, int64_t& x0, int64_t& x1) {
  if constexpr (kShallow) {
    const int64_t next = walk.value;
    walk.NextRow();
    x0 = std::min(boundary, next);
    x1 = std::max(boundary, next);
    boundary = next;
  } else {
    x0 = walk.value;
    x1 = x0 + 1;
    walk.NextRow();
  }
}

// The walk of the edge from p to q over rows first_row <= y < end_row, started at its first
// row among them; false when it has no pixel there.
inline bool StartOutlineWalk(const POINT& p, const POINT& q, int64_t first_row, int64_t end_row,
                             const PixelRect& clip, OutlineWalk& edge) {
  edge = OutlineWalk{};
  edge.lo = std::max<int64_t>(std::min(p.y, q.y), first_row);
  edge.hi = std::min<int64_t>(std::max(p.y, q.y), end_row - 1);
  if (edge.lo > edge.hi) {
    return false;
  }
  const int64_t a = q.x > p.x ? int64_t{q.x} - p.x : int64_t{p.x} - q.x;
  const int64_t b = q.y > p.y ? int64_t{q.y} - p.y : int64_t{p.y} - q.y;
  edge.left = static_cast<int32_t>(std::max<int64_t>(std::min(p.x, q.x), clip.left));
  edge.right = static_cast<int32_t>(std::min<int64_t>(int64_t{std::max(p.x, q.x)} + 1, clip.right));
  edge.cut = std::min(p.x, q.x) < clip.left || std::max(p.x, q.x) >= clip.right;
  if (b == 0) {
    edge.kind = OutlineWalk::Kind::kFlat;
    return true;
  }
  const bool leftwards = q.x < p.x;
  const bool downwards = q.y > p.y;
  // Rows go down the screen; the edge's own row count k goes up or down with them.
  const int64_t k = downwards ? edge.lo - p.y : p.y - edge.lo;
  const int64_t step = downwards ? 2 * a : -2 * a;
  if (a >= b) {
    edge.kind = OutlineWalk::Kind::kShallow;
    // T(k) = ceil((2 a k - a) / 2b) = floor((2 a k - a + 2b - 1) / 2b); going up, a row's run
    // ends at T(k + 1), where the row above starts. Step t is pixel x = p.x + t going right,
    // p.x - t going left, where the steps T..T' - 1 make the run from p.x + 1 - T' to
    // p.x + 1 - T.
    const int64_t start_k = downwards ? k : k + 1;
    StartX(edge.walk, 2 * a * start_k - a + 2 * b - 1, step, 2 * b,
           leftwards ? int64_t{p.x} + 1 : p.x, leftwards);
    edge.boundary = edge.walk.value;
    edge.walk.NextRow();
  } else {
    edge.kind = OutlineWalk::Kind::kSteep;
    StartX(edge.walk, 2 * a * k + b, step, 2 * b, p.x, leftwards);
  }
  return true;
}

// An x range x0 <= x < x1 of a row; empty when x1 <= x0.
struct Interval {
  int64_t x0 = 0;
  int64_t x1 = 0;
};

// Writes row y's runs of the given pixel ranges (in any order, some perhaps empty), sorted and
// joined where they touch or overlap, and returns the end of what it wrote.
inline RowRun* JoinIntervals(int64_t y, Interval* ranges, std::size_t count, RowRun* out) {
  std::size_t n = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const Interval range = ranges[k];
    if (range.x1 <= range.x0) continue;
    std::size_t at = n++;
    while (at > 0 && ranges[at - 1].x0 > range.x0) {
      ranges[at] = ranges[at - 1];
      --at;
    }
    ranges[at] = range;
  }
  RowRun* const row_start = out;
  for (std::size_t k = 0; k < n; ++k) {
    if (out != row_start && ranges[k].x0 <= out[-1].x1) {
      out[-1].x1 = std::max(out[-1].x1, static_cast<int32_t>(ranges[k].x1));
    } else {
      *out++ = {static_cast<int32_t>(y), static_cast<int32_t>(ranges[k].x0),
                static_cast<int32_t>(ranges[k].x1)};
    }
  }
  return out;
}

// The most runs a row can have: a span per two crossings and an outline run per edge.
inline constexpr std::size_t kMaxRowRuns = kMaxPoints / 2 + kMaxPoints;

// Row y's runs with whatever edges it has: every crossing edge and outline edge whose rows hold
// y is looked at and moved on to the next row. Runs are cut to their edge's columns (which
// also cuts a shallow edge's end rows to its end points) and the spans to the clip.
inline RowRun* AnyRow(int64_t y, std::span<EdgeWalk> crossings, std::span<OutlineWalk> outlines,
                      const PixelRect& clip, RowRun* out) {
  Unset<int64_t, kMaxPoints> starts;
  std::size_t count = 0;
  for (EdgeWalk& edge : crossings) {
    if (y < edge.lo || y >= edge.hi) continue;
    TakeCrossing(edge, starts, count);
  }
  Unset<Interval, kMaxRowRuns> ranges;
  std::size_t n = 0;
  for (std::size_t k = 0; k + 1 < count; k += 2) {
    ranges[n++] = {std::clamp<int64_t>(starts[k], clip.left, clip.right),
                   std::clamp<int64_t>(starts[k + 1], clip.left, clip.right)};
  }
  for (OutlineWalk& edge : outlines) {
    if (y < edge.lo || y > edge.hi) continue;
    int64_t x0 = edge.left;
    int64_t x1 = edge.right;
    if (edge.kind == OutlineWalk::Kind::kShallow) {
      NextRun<true>(edge.walk, edge.boundary, x0, x1);
    } else if (edge.kind == OutlineWalk::Kind::kSteep) {
      NextRun<false>(edge.walk, edge.boundary, x0, x1);
    }
    ranges[n++] = {std::max<int64_t>(x0, edge.left), std::min<int64_t>(x1, edge.right)};
  }
  return JoinIntervals(y, ranges.data(), n, out);
}

// Between its end rows an edge's crossing and its outline walk move alike: both are
// floor((num + j step) / den) in row j with the same den and step (the crossing's ceil(n / den)
// being floor((n + den - 1) / den)), their nums a fixed amount apart. So the crossing is the
// outline walk's value plus whole, and one more where the walk's remainder reaches at.
struct CrossingOffset {
  int64_t whole = 0;
  int64_t at = 0;  // 0 < at <= den
};

inline CrossingOffset OffsetOf(const EdgeWalk& crossing, const FloorWalk& walk) {
  // The crossing's num is x den + den - 1 - rem; the walk's value den + rem.
  int64_t rest = walk.den - 1 - crossing.rem - walk.rem;
  int64_t whole = crossing.x - walk.value;
  if (rest < 0) {
    rest += walk.den;
    --whole;
  }
  return {whole, walk.den - rest};
}

// The crossing walk at the outline walk's row.
inline void PutCrossing(const FloorWalk& walk, const CrossingOffset& offset, EdgeWalk& crossing) {
  const bool up = walk.rem >= offset.at;
  crossing.x = walk.value + offset.whole + static_cast<int64_t>(up);
  // walk.rem + den - at, less den when the crossing rounds up.
  const int64_t rest = walk.rem + walk.den - offset.at - (up ? walk.den : 0);
  crossing.rem = walk.den - 1 - rest;
}

// A floor walk with its value and remainder in one integer, value 2^32 + rem, so that a row's
// step is one add and a carry: den <= 2^30 (coordinates within 2^28) keeps the remainder and
// the step's rest in the low half.
struct PackedWalk {
  static constexpr int64_t kHigh = int64_t{1} << 32;

  explicit PackedWalk(const FloorWalk& walk)
      : packed(walk.value * kHigh + walk.rem),
        step(walk.step_whole * kHigh + walk.step_rest),
        fix(kHigh - walk.den) {}

  int64_t Value() const { return packed >> 32; }
  void NextRow() {
    packed += step;
    // Where the remainder reached den, adding 2^32 - den wraps the low half over into the
    // value.
    const int64_t carried = packed + fix;
    packed = static_cast<uint32_t>(carried) < static_cast<uint32_t>(packed) ? carried : packed;
  }
  void Put(FloorWalk& walk) const {
    walk.value = packed >> 32;
    walk.rem = packed & (kHigh - 1);
  }

  int64_t packed;
  int64_t step;
  int64_t fix;
};

// The current row's run of a shallow or steep edge, x0 <= x < x1 before any cut, and the walk
// on to the next row.
template <bool kShallow>
inline void NextRun(PackedWalk& walk, int64_t& boundary, int64_t& x0, int64_t& x1) {
  const int64_t value = walk.Value();
  walk.NextRow();
  if constexpr (kShallow) {
    x0 = std::min(boundary, value);
    x1 = std::max(boundary, value);
    boundary = value;
  } else {
    x0 = value;
    x1 = value + 1;
  }
}

// Row y's runs of its span and two outline runs, some perhaps empty, in any order.
inline RowRun* JoinThree(int64_t y, Interval a, Interval b, Interval c, RowRun* out) {
  const auto order = [](Interval& p, Interval& q) {
    if (q.x0 < p.x0) std::swap(p, q);
  };
  order(a, b);
  order(b, c);
  order(a, b);
  RowRun* const row_start = out;
  for (const Interval& range : {a, b, c}) {
    if (range.x1 <= range.x0) continue;
    if (out != row_start && range.x0 <= out[-1].x1) {
      out[-1].x1 = std::max(out[-1].x1, static_cast<int32_t>(range.x1));
    } else {
      *out++ = {static_cast<int32_t>(y), static_cast<int32_t>(range.x0),
                static_cast<int32_t>(range.x1)};
    }
  }
  return out;
}

// Where two-edge rows stopped: the end of the runs written and the next row to make.
struct RowsMade {
  RowRun* out = nullptr;
  int64_t next_row = 0;
};

// The rows from y to end, which the same two edges cross and pass through, neither at an end
// row (or up to a row where the edges cross over, after which the first one ends the span):
// each edge's one walk in registers gives both its crossing and its outline run, and a
// row whose outline runs touch its span, as nearly all do, is that one run. kCut when the clip
// cuts either edge's columns: crossings are cut to the clip and runs to their edges' columns,
// a run cut away leaving the empty run (clip.right, clip.left) that widens no row.
template <bool kShallow0, bool kShallow1, bool kCut>
RowsMade TwoEdgeRows(EdgeWalk& first_crossing, EdgeWalk& second_crossing, OutlineWalk& first,
                     OutlineWalk& second, int64_t y, int64_t end, const PixelRect& clip,
                     RowRun* out) {
  constexpr int64_t kHigh = PackedWalk::kHigh;
  PackedWalk walk0(first.walk);
  PackedWalk walk1(second.walk);
  int64_t boundary0 = first.boundary;
  int64_t boundary1 = second.boundary;
  const CrossingOffset offset0 = OffsetOf(first_crossing, first.walk);
  const CrossingOffset offset1 = OffsetOf(second_crossing, second.walk);
  // The crossing is the high half of the packed walk plus whole 2^32 + 2^32 - at: the low
  // half carries one over where the remainder reaches at.
  const int64_t to_crossing0 = offset0.whole * kHigh + (kHigh - offset0.at);
  const int64_t to_crossing1 = offset1.whole * kHigh + (kHigh - offset1.at);
  const int64_t clip_left = clip.left;
  const int64_t clip_right = clip.right;
  const int64_t left0 = first.left;
  const int64_t right0 = first.right;
  const int64_t left1 = second.left;
  const int64_t right1 = second.right;
  const auto cut_run = [&](int64_t& x0, int64_t& x1, int64_t left, int64_t right) {
    x0 = std::max(x0, left);
    x1 = std::min(x1, right);
    const bool empty = x1 <= x0;
    x0 = empty ? clip_right : x0;
    x1 = empty ? clip_left : x1;
  };
  for (; y < end; ++y) {
    // The first edge's crossing starts the span, the second's ends it, unless they cross over.
    int64_t x0 = (walk0.packed + to_crossing0) >> 32;
    int64_t x1 = (walk1.packed + to_crossing1) >> 32;
    int64_t a0 = 0;
    int64_t b0 = 0;
    int64_t a1 = 0;
    int64_t b1 = 0;
    NextRun<kShallow0>(walk0, boundary0, a0, b0);
    NextRun<kShallow1>(walk1, boundary1, a1, b1);
    if constexpr (kCut) {
      x0 = std::clamp(x0, clip_left, clip_right);
      x1 = std::clamp(x1, clip_left, clip_right);
      cut_run(a0, b0, left0, right0);
      cut_run(a1, b1, left1, right1);
    }
    // The first edge's run ends within the span (the way the steps round, it never ends short
    // of it unless cut away), and the second's starts within or after it.
    bool joined0 = (b0 >= x0) & (b0 <= x1);
    if constexpr (kCut) joined0 = joined0 | (b0 <= a0);
    if ((x0 < x1) & joined0 & (a1 >= x0)) [[likely]] {
      // The row is one run or, where the second edge's steps round a pixel away from the
      // span, the span and that run beside it.
      bool apart = a1 > x1;
      if constexpr (kCut) apart = apart && a1 < b1;
      const auto row = static_cast<int32_t>(y);
      *out++ = {row, static_cast<int32_t>(std::min(a0, x0)),
                static_cast<int32_t>(apart ? x1 : std::max(b1, x1))};
      if (apart) [[unlikely]] {
        *out++ = {row, static_cast<int32_t>(a1), static_cast<int32_t>(b1)};
      }
    } else {
      out = JoinThree(y, {std::min(x0, x1), std::max(x0, x1)}, {a0, b0}, {a1, b1}, out);
      if (x0 > x1) {
        // The edges crossed over: the caller takes them the other way round.
        ++y;
        break;
      }
    }
  }
  walk0.Put(first.walk);
  walk1.Put(second.walk);
  first.boundary = boundary0;
  second.boundary = boundary1;
  PutCrossing(first.walk, offset0, first_crossing);
  PutCrossing(second.walk, offset1, second_crossing);
  return {out, y};
}

using TwoEdgeRowsFn = RowsMade (*)(EdgeWalk&, EdgeWalk&, OutlineWalk&, OutlineWalk&, int64_t,
                                   int64_t, const PixelRect&, RowRun*);

// Runs are handed out this many at most at a time.
inline constexpr std::size_t kBatchRuns = 512;
// Two-edge rows are made at least this many at a time before the batch is handed out.
inline constexpr std::size_t kMinBatchRows = 32;

// The rows between two vertex rows (first_row <= from < to <= end_row), whose edges are the
// same throughout.
template <typename RunsFn>
void RowsBetweenVertices(int64_t from, int64_t to, std::span<EdgeWalk> crossings,
                         const std::array<bool, kMaxPoints>& crossing_cut,
                         std::span<OutlineWalk> outlines, const PixelRect& clip,
                         Unset<RowRun, kBatchRuns>& runs, RowRun*& out, RunsFn& take) {
  const auto flush = [&] {
    take(std::span<const RowRun>(runs.data(), out));
    out = runs.data();
  };
  std::size_t crossing_count = 0;
  bool cut = false;
  for (std::size_t e = 0; e < crossings.size(); ++e) {
    if (crossings[e].lo <= from && from < crossings[e].hi) {
      ++crossing_count;
      cut = cut || crossing_cut[e];
    }
  }
  std::array<std::size_t, 2> live{};
  std::size_t outline_count = 0;
  for (std::size_t e = 0; e < outlines.size(); ++e) {
    if (outlines[e].lo <= from && from <= outlines[e].hi) {
      if (outline_count < 2) live[outline_count] = e;
      ++outline_count;
      cut = cut || outlines[e].cut;
    }
  }
  using Kind = OutlineWalk::Kind;
  // Both live outline edges are the live crossing edges (none is flat: a flat edge is live in
  // its vertex row alone).
  const auto crossing_of = [&](std::size_t e) {
    const int32_t c = outlines[live[e]].crossing;
    return c >= 0 && crossings[static_cast<std::size_t>(c)].lo <= from &&
           from < crossings[static_cast<std::size_t>(c)].hi;
  };
  if (crossing_count != 2 || outline_count != 2 || !crossing_of(0) || !crossing_of(1) ||
      outlines[live[0]].kind == Kind::kFlat || outlines[live[1]].kind == Kind::kFlat) {
    for (int64_t y = from; y < to; ++y) {
      if (runs.end() - out < static_cast<std::ptrdiff_t>(kMaxRowRuns)) flush();
      out = AnyRow(y, crossings, outlines, clip, out);
    }
    return;
  }
  static constexpr TwoEdgeRowsFn kRows[2][4] = {
      {TwoEdgeRows<true, true, false>, TwoEdgeRows<true, false, false>,
       TwoEdgeRows<false, true, false>, TwoEdgeRows<false, false, false>},
      {TwoEdgeRows<true, true, true>, TwoEdgeRows<true, false, true>,
       TwoEdgeRows<false, true, true>, TwoEdgeRows<false, false, true>}};
  const auto crossing_x = [&](std::size_t e) {
    return crossings[static_cast<std::size_t>(outlines[live[e]].crossing)].x;
  };
  for (int64_t y = from; y < to;) {
    // A two-edge row makes three runs at most.
    if (static_cast<std::size_t>(runs.end() - out) < 3 * kMinBatchRows) flush();
    const int64_t end = std::min<int64_t>(to, y + static_cast<int64_t>(runs.end() - out) / 3);
    // The edge whose crossing starts the span first; the rows stop early where the edges
    // cross over.
    if (crossing_x(0) > crossing_x(1)) std::swap(live[0], live[1]);
    OutlineWalk& first = outlines[live[0]];
    OutlineWalk& second = outlines[live[1]];
    const std::size_t kinds = static_cast<std::size_t>(first.kind == Kind::kSteep) * 2 +
                              static_cast<std::size_t>(second.kind == Kind::kSteep);
    const RowsMade made = kRows[cut ? 1 : 0][kinds](
        crossings[static_cast<std::size_t>(first.crossing)],
        crossings[static_cast<std::size_t>(second.crossing)], first, second, y, end, clip, out);
    out = made.out;
    y = made.next_row;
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
  const auto [min_y, max_y] = polygon_detail::CheckedVertexRows(points);
  const bool one_point =
      std::all_of(points.begin(), points.end(), [&](const POINT& p) { return p == points[0]; });
  // The outline reaches the last vertex row, the fill stops short of it.
  const int64_t first_row = std::max<int64_t>(min_y, clip.top);
  const int64_t end_row = std::min<int64_t>(max_y + 1, clip.bottom);
  if (first_row >= end_row) {
    return;
  }
  const int64_t fill_end = std::min<int64_t>(max_y, clip.bottom);
  polygon_detail::Unset<polygon_detail::EdgeWalk, kMaxPoints> crossings;
  std::array<bool, kMaxPoints> crossing_cut{};  // the clip cuts the edge's columns
  polygon_detail::Unset<polygon_detail::OutlineWalk, kMaxPoints> outlines;
  std::size_t crossing_count = 0;
  std::size_t outline_count = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const POINT& p = points[k];
    const POINT& q = points[k + 1 < n ? k + 1 : 0];
    int32_t crossing = -1;
    if (n >= 2 &&
        polygon_detail::StartEdgeWalk(p, q, first_row, fill_end, crossings[crossing_count])) {
      crossing = static_cast<int32_t>(crossing_count);
      crossing_cut[crossing_count++] =
          std::min(p.x, q.x) < clip.left || std::max(p.x, q.x) >= clip.right;
    }
    if ((p != q || (one_point && k == 0)) &&
        polygon_detail::StartOutlineWalk(p, q, first_row, end_row, clip, outlines[outline_count])) {
      outlines[outline_count++].crossing = crossing;
    }
  }
  const std::span<polygon_detail::EdgeWalk> crossing_walks(crossings.data(), crossing_count);
  const std::span<polygon_detail::OutlineWalk> outline_walks(outlines.data(), outline_count);
  // Between two vertex rows the same edges cross every row; a vertex row, where edges begin
  // and end, is made on its own.
  std::array<int64_t, kMaxPoints> vertex_rows{};
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t at = k;
    while (at > 0 && vertex_rows[at - 1] > points[k].y) {
      vertex_rows[at] = vertex_rows[at - 1];
      --at;
    }
    vertex_rows[at] = points[k].y;
  }
  polygon_detail::Unset<RowRun, polygon_detail::kBatchRuns> runs;
  RowRun* out = runs.data();
  int64_t y = first_row;
  for (std::size_t k = 0; k < n && y < end_row; ++k) {
    const int64_t vertex_row = vertex_rows[k];
    if (vertex_row < y) continue;
    if (y < vertex_row) {
      polygon_detail::RowsBetweenVertices(y, std::min(vertex_row, end_row), crossing_walks,
                                          crossing_cut, outline_walks, clip, runs, out, take);
    }
    if (vertex_row < end_row) {
      if (runs.end() - out < static_cast<std::ptrdiff_t>(polygon_detail::kMaxRowRuns)) {
        take(std::span<const RowRun>(runs.data(), out));
        out = runs.data();
      }
      out = polygon_detail::AnyRow(vertex_row, crossing_walks, outline_walks, clip, out);
    }
    y = vertex_row + 1;
  }
  if (out != runs.data()) take(std::span<const RowRun>(runs.data(), out));
}

}  // namespace quorvels
