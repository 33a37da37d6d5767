#pragma once
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class VirtualCamera;

// The enabled virtual cameras of a Runtime.
class RigRegistry : public RuntimeSystem {
 public:
  explicit RigRegistry(Runtime&) {}
  void Add(VirtualCamera* v);
  void Remove(VirtualCamera* v);
  // The live camera of highest priority (the latest enabled among equals).
  VirtualCamera* Active() const;
  const std::vector<VirtualCamera*>& All() const { return cams_; }

 private:
  std::vector<VirtualCamera*> cams_;  // in enabling order
};

}  // namespace engine
