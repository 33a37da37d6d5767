#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Ombrel::Bot {

// Square cells over a rectangle of the ground plane, numbered row by row
// from the corner with the smallest world x and z. Points are (world x,
// world z). A cell holds the points from its corner up to, not including,
// the next one; a point outside the rectangle has no cell (-1).
class Grid {
 public:
  Grid() = default;
  Grid(float minX, float minZ, float cellSize, int width, int height);
  // The smallest grid of `cellSize` cells that covers [min, max].
  static Grid Covering(engine::Vec2 min, engine::Vec2 max, float cellSize);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return width_ * height_; }
  float CellSize() const { return cell_; }
  engine::Vec2 Min() const { return {minX_, minZ_}; }

  bool Contains(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < height_; }
  int Index(int x, int z) const { return z * width_ + x; }
  int X(int index) const { return index % width_; }
  int Z(int index) const { return index / width_; }
  engine::Vec2 Centre(int index) const { return Centre(X(index), Z(index)); }
  engine::Vec2 Centre(int x, int z) const {
    return {minX_ + (static_cast<float>(x) + 0.5f) * cell_, minZ_ + (static_cast<float>(z) + 0.5f) * cell_};
  }
  // The cell holding `p`, or -1.
  int IndexAt(engine::Vec2 p) const;
  // Column and row of `p` (may lie outside the grid).
  int ColumnOf(float x) const;
  int RowOf(float z) const;

 private:
  float minX_ = 0, minZ_ = 0, cell_ = 1;
  int width_ = 0, height_ = 0;
};

// One bit per cell of a grid, kept row by row in 64-bit words so that a
// whole row is shifted and combined at once.
class CellBits {
 public:
  CellBits() = default;
  CellBits(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int RowWords() const { return rowWords_; }

  bool Get(int x, int z) const { return (words_[Word(x, z)] >> (x & 63)) & 1u; }
  bool Get(int index) const { return Get(index % width_, index / width_); }
  void Set(int x, int z) { words_[Word(x, z)] |= uint64_t{1} << (x & 63); }
  void Set(int index) { Set(index % width_, index / width_); }
  void Clear(int x, int z) { words_[Word(x, z)] &= ~(uint64_t{1} << (x & 63)); }
  void ClearAll();
  bool Any() const;

  uint64_t* Row(int z) { return words_.data() + static_cast<size_t>(z) * rowWords_; }
  const uint64_t* Row(int z) const { return words_.data() + static_cast<size_t>(z) * rowWords_; }

  // Every set cell and its eight neighbours, into `out` (same size).
  void Dilate(CellBits& out) const;
  // this &= ~other, cell by cell.
  void Remove(const CellBits& other);
  void Or(const CellBits& other);

 private:
  size_t Word(int x, int z) const { return static_cast<size_t>(z) * rowWords_ + static_cast<size_t>(x >> 6); }
  int width_ = 0, height_ = 0, rowWords_ = 0;
  std::vector<uint64_t> words_;
};

}  // namespace Ombrel::Bot
