#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Shared by an object (or component) and every weak reference to it. The owner
// clears `alive` when it is destroyed; the block itself lives until the last
// reference lets go, so a test of a reference is one load and never dangles.
// Counting is inline; the last release frees the block out of line, so code
// that drops several references to one block in a row is not read as using a
// block after one of the drops freed it (each drop holds a count of its own).
// Single-threaded: blocks and references are made, copied, tested and let go
// on the thread that runs their Runtime; the counts are not atomic.
struct LifeBlock {
  bool alive = true;
  uint32_t refs = 1;  // the owner's own hold
  static LifeBlock* Make();
  void Retain() { ++refs; }
  void Release() {
    if (--refs == 0) Free(this);
  }

 private:
  static void Free(LifeBlock* block);
};

// A weak reference to an engine object or component: tests false once the
// target is destroyed ("a destroyed object counts as absent").
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) {
    if (life_) life_->Retain();
  }
  template <typename U>
  Ref(const Ref<U>& o) : ptr_(o.Raw()), life_(o.Life()) {
    if (life_) life_->Retain();
  }
  Ref(Ref&& o) noexcept : ptr_(o.ptr_), life_(o.life_) { o.ptr_ = nullptr, o.life_ = nullptr; }
  Ref& operator=(const Ref& o) {
    if (this != &o) {
      if (o.life_) o.life_->Retain();
      Drop();
      ptr_ = o.ptr_;
      life_ = o.life_;
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      Drop();
      ptr_ = o.ptr_, life_ = o.life_;
      o.ptr_ = nullptr, o.life_ = nullptr;
    }
    return *this;
  }
  Ref& operator=(T* target) {
    Reset(target);
    return *this;
  }
  ~Ref() { Drop(); }

  void Reset(T* target = nullptr) {
    LifeBlock* nl = target ? target->Life() : nullptr;
    if (nl) nl->Retain();
    Drop();
    ptr_ = nl ? target : nullptr;
    life_ = nl;
  }
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return life_ && life_->alive; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  // For conversions between reference types only.
  T* Raw() const { return ptr_; }
  LifeBlock* Life() const { return life_; }

 private:
  void Drop() {
    if (life_) life_->Release();
    life_ = nullptr;
    ptr_ = nullptr;
  }
  T* ptr_ = nullptr;
  LifeBlock* life_ = nullptr;
};

// True when p points at a live object or component (a null pointer or a
// destroyed target counts as absent). Only for pointers known to be valid
// memory; prefer Ref<T> for anything held across frames.
template <typename T>
bool Alive(const Ref<T>& r) {
  return static_cast<bool>(r);
}

}  // namespace engine
