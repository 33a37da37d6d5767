#pragma once
#include "engine/core/Component.h"

namespace Plexa {

class Item;

// Base of a level's rules. The stage calls the hooks while a level is built:
// OnInitialized from Stage::Initialize, OnItemSpawned after each item,
// OnDeserialized after the last record of a file, OnReady from Stage::Ready
// before any item's OnStageReady. OnRetry: the level is about to be played
// anew (the game controller's Retry, once per reload, before the scene goes).
class Flow : public engine::Component {
 public:
  virtual void OnInitialized() {}
  virtual void OnReady() {}
  virtual void OnDeserialized() {}
  virtual void OnRetry() {}
  virtual void OnItemSpawned(Item& item) { (void)item; }
};

}  // namespace Plexa
