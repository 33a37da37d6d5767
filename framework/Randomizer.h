#pragma once
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace Mirel {

// Picks one of several items at random, each with a weight: an item's chance
// is its weight over the total, so an item of weight 0 is never picked. Draws
// come from the current Runtime's engine::Random (seed it to replay).
template <typename T>
class Randomizer {
 public:
  struct Item {
    T data{};
    float weight = 0;
  };

  // Appends the item and keeps the list ordered by ascending weight (equal
  // weights in the order added). A negative or non-finite weight is refused
  // with std::invalid_argument.
  void AddItem(const Item& item) {
    if (!(item.weight >= 0) || !std::isfinite(item.weight))
      throw std::invalid_argument("A randomizer item needs a finite weight of 0 or more");
    items_.push_back(item);
    totalWeight_ += item.weight;
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.weight < b.weight; });
  }
  // Removes the first item holding `data`; nothing if there is none. The
  // total is summed again from what is left, so removing everything gives
  // exactly 0 whatever rounding the additions made.
  void RemoveItem(const T& data) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.data == data; });
    if (it == items_.end()) return;
    items_.erase(it);
    totalWeight_ = 0;
    for (const Item& i : items_) totalWeight_ += i.weight;
  }
  // A weighted random pick; none when the total weight is 0.
  std::optional<T> Get() const {
    if (totalWeight_ <= 0 || items_.empty()) return std::nullopt;
    const float r = engine::Random::Range(0.0f, totalWeight_);
    float sum = 0;
    for (const Item& i : items_) {
      sum += i.weight;
      if (r < sum) return i.data;
    }
    return items_.back().data;  // r fell on the total itself
  }

  float TotalWeight() const { return totalWeight_; }
  const std::vector<Item>& Items() const { return items_; }

 private:
  float totalWeight_ = 0;
  std::vector<Item> items_;
};

}  // namespace Mirel
