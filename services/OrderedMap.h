#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vey {

// A string-keyed map that enumerates in the order keys were first set;
// setting a key again replaces its value in place. Lookups are linear: meant
// for the handful of entries an event or payload carries.
template <typename V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
  }

  void Set(std::string_view key, V value) {
    if (V* v = Find(key))
      *v = std::move(value);
    else
      entries_.emplace_back(std::string(key), std::move(value));
  }
  V* Find(std::string_view key) {
    for (Entry& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(std::string_view key) const { return const_cast<OrderedMap*>(this)->Find(key); }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const OrderedMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

// Event parameters and user properties: text by name, in order.
using StringMap = OrderedMap<std::string>;

}  // namespace Vey
