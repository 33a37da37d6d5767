#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// The members a system runs once per pass, in the order they were added
// (each at most once). A pass walks the members there when it starts: one
// added during a pass joins at the next, one removed during a pass is skipped
// at once and dropped after it. Holds pointers only; a member removes itself
// before it goes. Allocates only when it holds more members than ever before
// (Reserve sets the first size).
template <class T>
class PassList {
 public:
  void Reserve(size_t n) { members_.reserve(n); }
  void Add(T* member) {
    if (std::find(members_.begin(), members_.end(), member) == members_.end()) members_.push_back(member);
  }
  void Remove(T* member) {
    auto it = std::find(members_.begin(), members_.end(), member);
    if (it == members_.end()) return;
    if (running_) {
      *it = nullptr;
      holes_ = true;
    } else {
      members_.erase(it);
    }
  }
  size_t Count() const {
    return static_cast<size_t>(std::count_if(members_.begin(), members_.end(), [](T* m) { return m; }));
  }
  // Calls `pass(member)` for each member, as above; passes do not nest.
  template <class F>
  void ForEach(F&& pass) {
    running_ = true;
    const size_t n = members_.size();
    for (size_t i = 0; i < n; ++i)
      if (T* m = members_[i]) pass(*m);
    running_ = false;
    if (holes_) {
      std::erase(members_, nullptr);
      holes_ = false;
    }
  }

 private:
  std::vector<T*> members_;
  bool running_ = false;
  bool holes_ = false;
};

}  // namespace engine
