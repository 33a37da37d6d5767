#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Mirel {

// A pool of reusable items driven by four callbacks. The pool keeps only the
// idle items (the bin, last in first out); the items that are out are the
// caller's business. The bin always has room for every item the pool has
// made, so giving back one of them allocates nothing.
template <typename T>
class Pool {
 public:
  using ConstructorDelegate = std::function<T()>;
  using OnGetDelegate = std::function<void(T)>;
  using OnRecycleDelegate = std::function<void(T)>;
  using OnDisposeDelegate = std::function<void(T)>;

  Pool(ConstructorDelegate constructor, OnGetDelegate onGet, OnRecycleDelegate onRecycle,
       OnDisposeDelegate onDispose)
      : constructor_(std::move(constructor)),
        onGet_(std::move(onGet)),
        onRecycle_(std::move(onRecycle)),
        onDispose_(std::move(onDispose)) {}

  // Adds `count` new idle items; nothing for 0 or less.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) {
      T item = constructor_();
      Count();
      onRecycle_(item);
      bin_.push_back(item);
    }
  }

  // The item given back last, or a new one (which sees onRecycle first).
  T Get() {
    T item;
    if (!bin_.empty()) {
      item = bin_.back();
      bin_.pop_back();
    } else {
      item = constructor_();
      Count();
      onRecycle_(item);
    }
    onGet_(item);
    return item;
  }

  // Takes an item back. There is no check that it came from here or is not
  // in the bin already.
  void Recycle(T item) {
    onRecycle_(item);
    bin_.push_back(item);
  }

  // Empties the bin through onDispose; items that are out are not touched.
  void Dispose() {
    while (!bin_.empty()) {
      T item = bin_.back();
      bin_.pop_back();
      onDispose_(item);
    }
  }

  // The idle items, bottom first (the back is the top of the stack).
  const std::vector<T>& Bin() const { return bin_; }
  // How many items the pool has made in all (idle and out).
  size_t Made() const { return made_; }

 private:
  void Count() {
    ++made_;
    if (bin_.capacity() < made_) bin_.reserve(std::max(made_, 2 * bin_.capacity()));
  }
  ConstructorDelegate constructor_;
  OnGetDelegate onGet_;
  OnRecycleDelegate onRecycle_;
  OnDisposeDelegate onDispose_;
  std::vector<T> bin_;
  size_t made_ = 0;
};

}  // namespace Mirel
