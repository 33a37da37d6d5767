#pragma once
#include <string>
#include <string_view>

#include "stage/Stage.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Plexa {

class Item;

// Makes a stage's items from the templates registered at "Items/<template
// name>" with the current Runtime (what the game, the level tool and the
// tests hand to Stage::Deserialize, SpawnItem and LevelSource).
class ItemInstantiator {
 public:
  static constexpr std::string_view TemplatePath = "Items/";

  // Creates the item for `templateName` as a child of `parent`. Throws
  // std::runtime_error when there is no such template or it makes no Item
  // (the object it made is destroyed again).
  static Item* Instantiate(const std::string& templateName, engine::Transform& parent);
  // Instantiate as the stage's function: stateless, made once.
  static const Stage::InstantiateFunc& Func();
};

}  // namespace Plexa
