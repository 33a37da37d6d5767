#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Culture.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Plexa {

class Flow;
class Item;

// The scene component that owns one level: it reads a level file, spawns one
// item per record as its own direct child, keeps the items by id, tells the
// flow about each one and announces when the level is ready. It also writes
// the items under it back into the same format (for the level tools).
//
// The level file is a plain concatenation of records, read to the end:
//   template name (string), id (string), position (3 float), rotation
//   (x, y, z, w float), scale (3 float), payload (string)
// with strings as a 7-bit encoded byte length and UTF-8 bytes, and floats as
// little-endian IEEE-754 binary32.
class Stage : public engine::Component {
 public:
  // Creates the item for a template name as a child of `parent` (the stage's
  // own node) and returns it; throws when it cannot.
  using InstantiateFunc = std::function<Item*(const std::string& templateName, engine::Transform& parent)>;

  ~Stage() override;

  // Stores the flow (null allowed) and calls its OnInitialized.
  void Initialize(Plexa::Flow* flow);
  // Reads a level file and spawns its items. A null `bytes` fails at once.
  // Any failure throws LevelError; items spawned from earlier records stay
  // and the flow's OnDeserialized is not called.
  void Deserialize(const std::vector<uint8_t>* bytes, const InstantiateFunc& instantiate);
  void Deserialize(const std::vector<uint8_t>& bytes, const InstantiateFunc& instantiate) {
    Deserialize(&bytes, instantiate);
  }
  void Deserialize(const uint8_t* data, size_t size, const InstantiateFunc& instantiate);
  // Marks the stage ready; tells the flow, then each direct child's item.
  void Ready();
  // Spawns one item; if the stage is ready, the item's OnStageReady runs at once.
  Item* SpawnItem(const std::string& templateName, const std::string& id, const engine::Vec3& position,
                  const engine::Quat& rotation, const engine::Vec3& scale, const std::string& itemData,
                  const InstantiateFunc& instantiate);
  // The item registered last under `id`, or null.
  Item* FindItemByID(std::string_view id) const;
  // Every active item under the stage (its own node included) in depth-first
  // order, each validated first, written in the level format.
  std::vector<uint8_t> Serialize();

  bool IsReady() const { return isReady_; }
  Plexa::Flow* Flow() const { return flow_.Get(); }
  // The level has failed or has been completed, raised by the level's rules
  // (the main flow: OnFailed when the dead player taps to play again,
  // OnCompleted when the player walks through the exit). The game controller
  // reloads the level on OnFailed. Their listeners go with the stage.
  engine::Event<> OnFailed;
  engine::Event<> OnCompleted;
  // The level type the editing tools work on; the game never reads it.
  std::string editorLevelType;

  void OnDestroy() override;

 private:
  // The thread's number format as it is, with "." for decimals: in force
  // while a level is read or written (Deserialize, Serialize), after which
  // the thread has its own culture back.
  static engine::Culture CustomCulture();
  std::unordered_map<std::string, engine::Ref<Item>> itemDict_;
  size_t spawnedCount_ = 0;  // at most LevelLimits::MaxItems
  engine::Ref<Plexa::Flow> flow_;
  bool isReady_ = false;
  // Reused between records so reading allocates only what the items keep.
  std::string templateName_, id_, payload_;
};

}  // namespace Plexa
