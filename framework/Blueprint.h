#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace Mirel {

// A grid of SizeX columns by SizeY rows of slots with data, from which free
// slots are taken at random (the engine's shared generator) and later
// released. Every slot is either available or used, never both; slots stay
// at their addresses for the blueprint's life. Addresses outside the grid,
// a pattern larger than it, and taking a slot when none is free raise
// std::out_of_range (a pattern that does not fit changes nothing).
template <typename T>
class Blueprint {
 public:
  struct Slot {
    int x = 0;
    int y = 0;
    std::optional<T> data;
    bool enabled = true;
  };
  // Something that can be stamped onto a blueprint.
  class IPattern {
   public:
    virtual ~IPattern() = default;
    virtual int GetSizeX() const = 0;
    virtual int GetSizeY() const = 0;
    virtual T GetData(int x, int y) const = 0;
  };

  // Every slot empty and enabled, all available in row order (y outer).
  Blueprint(int sizeX, int sizeY) : sizeX_(sizeX), sizeY_(sizeY) {
    if (sizeX < 0 || sizeY < 0) throw std::out_of_range("A blueprint cannot have a negative size");
    slots_.resize(static_cast<size_t>(sizeX) * sizeY);
    availableSlot_.reserve(slots_.size());
    usedSlot_.reserve(slots_.size());
    for (int y = 0; y < sizeY; ++y)
      for (int x = 0; x < sizeX; ++x) {
        Slot& s = slots_[Index(x, y)];
        s.x = x, s.y = y;
        availableSlot_.push_back(&s);
      }
  }
  Blueprint(const Blueprint&) = delete;  // the lists point into the grid
  Blueprint& operator=(const Blueprint&) = delete;

  int SizeX() const { return sizeX_; }
  int SizeY() const { return sizeY_; }

  Slot& Get(int x, int y) { return slots_[Checked(x, y)]; }
  void Set(int x, int y, std::optional<T> data, bool enabled) {
    Slot& s = slots_[Checked(x, y)];
    s.data = std::move(data);
    s.enabled = enabled;
  }
  // Takes a free slot chosen uniformly at random, whatever its flag.
  Slot& RetainRandomSlot() {
    if (availableSlot_.empty()) throw std::out_of_range("The blueprint has no available slot");
    const int index = engine::Random::Range(0, static_cast<int>(availableSlot_.size()));
    Slot* s = availableSlot_[index];
    availableSlot_.erase(availableSlot_.begin() + index);
    usedSlot_.push_back(s);
    return *s;
  }
  // Every used slot goes back to the end of the free list, oldest first.
  void ReleaseAllSlots() {
    availableSlot_.insert(availableSlot_.end(), usedSlot_.begin(), usedSlot_.end());
    usedSlot_.clear();
  }
  // Releases everything and empties and enables every slot.
  void Clear() {
    ReleaseAllSlots();
    for (Slot& s : slots_) s.data.reset(), s.enabled = true;
  }
  // Writes the pattern's data, enabled, into the grid from (0, 0).
  void ApplyPattern(const IPattern& pattern) {
    const int px = pattern.GetSizeX(), py = pattern.GetSizeY();
    if (px > sizeX_ || py > sizeY_)
      throw std::out_of_range("A pattern of " + std::to_string(px) + " x " + std::to_string(py) +
                              " does not fit a blueprint of " + std::to_string(sizeX_) + " x " +
                              std::to_string(sizeY_));
    for (int y = 0; y < py; ++y)
      for (int x = 0; x < px; ++x) Set(x, y, pattern.GetData(x, y), true);
  }

  const std::vector<Slot*>& AvailableSlots() const { return availableSlot_; }
  const std::vector<Slot*>& UsedSlots() const { return usedSlot_; }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * sizeX_ + x; }
  size_t Checked(int x, int y) const {
    if (x < 0 || y < 0 || x >= sizeX_ || y >= sizeY_)
      throw std::out_of_range("Slot (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                              std::to_string(sizeX_) + " x " + std::to_string(sizeY_) + " blueprint");
    return Index(x, y);
  }
  int sizeX_, sizeY_;
  std::vector<Slot> slots_;
  std::vector<Slot*> availableSlot_;
  std::vector<Slot*> usedSlot_;
};

}  // namespace Mirel
