// The index of where entries lie finds, for any area, exactly the entries whose boxes meet it,
// after any sequence of placing, moving and taking out; boxes of every size, far out, or not
// finite are found too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "canvas/spatial_index.h"

namespace {

bool Meets(const SpatialBox& b, const SpatialBox& a) {
  return !(b.left > a.right) && !(a.left > b.right) && !(b.low > a.high) && !(a.low > b.high);
}

std::vector<int> Found(const CSpatialIndex& index, const SpatialBox& area) {
  std::vector<int> out;
  index.Query(area, out);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SpatialIndex, QueriesMatchEveryBoxAfterSeededPlacesMovesAndRemovals) {
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(-300, 300), unit(0, 1);
    auto box = [&] {
      const double x = pos(rng), y = pos(rng);
      // Sizes from a hair to most of the page, and now and then far out or unbounded.
      const double w = std::pow(10.0, unit(rng) * 5 - 3), h = std::pow(10.0, unit(rng) * 5 - 3);
      const double r = unit(rng);
      if (r < 0.02) return SpatialBox{-HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL};
      if (r < 0.04) return SpatialBox{x * 1e9, x * 1e9 + w, y, y + h};
      if (r < 0.05) return SpatialBox{x, x, y, y};
      return SpatialBox{x, x + w, y, y + h};
    };
    CSpatialIndex index;
    std::map<int, SpatialBox> kept;
    for (int step = 0; step < 4000; ++step) {
      const int entry = static_cast<int>(rng() % 700);
      if (rng() % 5 == 0) {
        index.Remove(entry);
        kept.erase(entry);
      } else {
        const SpatialBox b = box();
        index.Set(entry, b);
        kept[entry] = b;
      }
      if (step % 40 != 0) continue;
      ASSERT_EQ(index.Count(), kept.size());
      const SpatialBox area = unit(rng) < 0.1 ? SpatialBox{-1e12, 1e12, -1e12, 1e12} : box();
      std::vector<int> want;
      for (const auto& [e, b] : kept)
        if (Meets(b, area)) want.push_back(e);
      ASSERT_EQ(Found(index, area), want) << "seed " << seed << " step " << step;
      for (int e = 0; e < 700; e += 97) EXPECT_EQ(index.Contains(e), kept.count(e) == 1);
    }
  }
}

TEST(SpatialIndex, ASmallAreaLooksAtAFewCellsAmongManyEntries) {
  CSpatialIndex index;
  // A million-like crowd: 200,000 small boxes in a grid of 0.5 mm steps.
  int e = 0;
  for (int i = 0; i < 500; ++i)
    for (int j = 0; j < 400; ++j, ++e) index.Set(e, SpatialBox{i * 0.5, i * 0.5 + 0.3, j * 0.5, j * 0.5 + 0.3});
  const long long before = index.GetQueryWork();
  const SpatialBox area{100, 102, 50, 52};
  const std::vector<int> found = Found(index, area);
  EXPECT_EQ(found.size(), 25u);
  EXPECT_LT(index.GetQueryWork() - before, 200);
  // Touching edges meet.
  EXPECT_EQ(Found(index, SpatialBox{0.3, 0.3, 0.3, 0.3}), std::vector<int>{0});
  index.Clear();
  EXPECT_EQ(index.Count(), 0u);
  EXPECT_TRUE(Found(index, area).empty());
}

}  // namespace
