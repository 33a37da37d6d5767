#pragma once
#include <cstddef>
#include <typeinfo>

namespace engine {

class Component;

// What dynamic_cast<T*>(c) gives, for components: the answer for each kind
// of component (its most derived class) is worked out once per kind and
// thread and then read from a small table of up to kComponentCastKinds kinds
// by comparing one pointer, instead of walking the class tree and comparing
// class names again on every call. Kinds beyond the table are cast the slow
// way. Allocates nothing. A null `c` gives null.
inline constexpr int kComponentCastKinds = 48;

template <typename T, typename From>
T* ComponentCast(From* c) {
  if (!c) return nullptr;
  struct Kind {
    const std::type_info* type;
    std::ptrdiff_t offset;  // of the T part within the object; -1: not a T
  };
  static thread_local Kind kinds[kComponentCastKinds];
  static thread_local int known = 0;
  const std::type_info* type = &typeid(*c);
  char* base = reinterpret_cast<char*>(c);
  for (int i = 0; i < known; ++i)
    if (kinds[i].type == type) return kinds[i].offset < 0 ? nullptr : reinterpret_cast<T*>(base + kinds[i].offset);
  T* t = dynamic_cast<T*>(c);
  if (known < kComponentCastKinds)
    kinds[known++] = {type, t ? reinterpret_cast<char*>(t) - base : std::ptrdiff_t(-1)};
  return t;
}

}  // namespace engine
