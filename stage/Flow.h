#pragma once
#include "engine/core/Component.h"

namespace Plexa {

class Item;

// Base of a level's rules. The stage calls the hooks while a level is built:
// OnInitialized from Stage::Initialize, OnItemSpawned after each item,
// OnDeserialized after the last record of a file, OnReady from Stage::Ready
// before any item's OnStageReady. OnRetry is a hook for flows that restart in
// place; nothing calls it yet (the game restarts by reloading its scene).
class Flow : public engine::Component {
 public:
  virtual void OnInitialized() {}
  virtual void OnReady() {}
  virtual void OnDeserialized() {}
  virtual void OnRetry() {}
  virtual void OnItemSpawned(Item& item) { (void)item; }
};

}  // namespace Plexa
