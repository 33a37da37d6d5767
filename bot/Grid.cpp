/*
 * Maps ground points to numbered cells and does bulk set operations on one bit per cell. Grid
 * holds only the geometry, while CellBits holds the bits in rows padded to whole 64-bit words.
 * Operations on two CellBits work word by word, so both must have the same size.
 */
#include "bot/Grid.h"

#include <algorithm>
#include <cmath>

namespace Ombrel::Bot {

Grid::Grid(float minX, float minZ, float cellSize, int width, int height)
    : minX_(minX), minZ_(minZ), cell_(cellSize), width_(std::max(0, width)), height_(std::max(0, height)) {}

// The small slack absorbs rounding: a span that comes out as 10.00005 cells gives 10 columns, not
// 11. An empty span still gets one cell.
Grid Grid::Covering(engine::Vec2 min, engine::Vec2 max, float cellSize) {
  const int w = static_cast<int>(std::ceil((max.x - min.x) / cellSize - 1e-4f));
  const int h = static_cast<int>(std::ceil((max.y - min.y) / cellSize - 1e-4f));
  return Grid(min.x, min.y, cellSize, std::max(1, w), std::max(1, h));
}

// Floor, not a plain cast, which would round -0.5 up to column 0 and pull outside points into the
// grid.
int Grid::ColumnOf(float x) const { return static_cast<int>(std::floor((x - minX_) / cell_)); }
int Grid::RowOf(float z) const { return static_cast<int>(std::floor((z - minZ_) / cell_)); }

int Grid::IndexAt(engine::Vec2 p) const {
  const int x = ColumnOf(p.x), z = RowOf(p.y);
  return Contains(x, z) ? Index(x, z) : -1;
}

CellBits::CellBits(int width, int height)
    : width_(width), height_(height), rowWords_((width + 63) / 64),
      words_(static_cast<size_t>(height) * static_cast<size_t>((width + 63) / 64), 0) {}

void CellBits::ClearAll() { std::fill(words_.begin(), words_.end(), 0); }

bool CellBits::Any() const {
  return std::any_of(words_.begin(), words_.end(), [](uint64_t w) { return w != 0; });
}

void CellBits::Dilate(CellBits& out) const {
  const int n = rowWords_;
  // The last word of a row keeps no bits past the row's end.
  const int tail = width_ & 63;
  // For a width of 70 a row takes two words and the last keeps 6 bits. Stray bits beyond them
  // would make Any report cells that do not exist.
  const uint64_t lastMask = tail ? (uint64_t{1} << tail) - 1 : ~uint64_t{0};
  for (int z = 0; z < height_; ++z) {
    uint64_t* dst = out.Row(z);
    for (int w = 0; w < n; ++w) {
      uint64_t v = 0;
      for (int dz = -1; dz <= 1; ++dz) {
        const int r = z + dz;
        if (r < 0 || r >= height_) continue;
        const uint64_t* row = Row(r);
        const uint64_t c = row[w];
        const uint64_t left = w > 0 ? row[w - 1] : 0;    // lower x
        const uint64_t right = w + 1 < n ? row[w + 1] : 0;
        // Bits cross word borders here: cell 63 reaches cell 64 through `left >> 63`, and cell 64
        // reaches 63 through `right << 63`. Rows above are read again after being written to
        // `out`, so `out` must be another object.
        v |= c | (c << 1) | (left >> 63) | (c >> 1) | (right << 63);
      }
      dst[w] = w == n - 1 ? (v & lastMask) : v;
    }
  }
}

void CellBits::Remove(const CellBits& other) {
  for (size_t i = 0; i < words_.size(); ++i) words_[i] &= ~other.words_[i];
}

void CellBits::Or(const CellBits& other) {
  for (size_t i = 0; i < words_.size(); ++i) words_[i] |= other.words_[i];
}

}  // namespace Ombrel::Bot
