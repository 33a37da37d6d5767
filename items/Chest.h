#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "items/Interactable.h"
#include "stage/DataItem.h"

namespace engine {
class AudioClip;
class Object;
class Tween;
}  // namespace engine

namespace Ombrel::Items {

// The payload of a Chest (its `Data`).
struct ChestData {
  Interactable::Data interactableData{1, 2.5f};
  int32_t coinsSpawned = 12;  // coins burst out on opening; 0 or less: none
  int32_t coinsGained = 100;  // stored and written back; not used by the game
  template <class V>
  void Visit(V& v) {
    v("interactableData", interactableData);
    v("coinsSpawned", coinsSpawned);
    v("coinsGained", coinsGained);
  }
};

// One of the level's objectives, opened by standing at it (its
// Interactable). Closed, its money sign spins (yaw 90 to 270 each second)
// and bobs, and its sparkle shows. Opening (once): the sparkle and the sign
// go, the reward sound plays, the lid swings to (0, 0, 100) degrees, a
// pooled "loot_puff" bursts at the chest, and the coin burst runs:
// `data.coinsSpawned` pooled "loot_coin"s, one each 0.1 s of game time, each
// launched from 1.625 above the floor at the chest straight up at 25 units/s
// with 0.75 to 2 units/s either way on x and on z; 1.5 s after the last
// one's wait (1.6 s after it was placed) every coin flies to the player.
// Destroyed, it gives its coins still out back to the spawner.
class Chest : public Plexa::DataItem<ChestData> {
 public:

  static constexpr engine::Vec3 velocityMinimum{0.75f, 25, 0.75f};
  static constexpr engine::Vec3 velocityMaximum{2, 25, 2};
  static constexpr float kCoinHeight = 1.625f;
  static constexpr float kCoinInterval = 0.1f;
  static constexpr float kFlyDelay = 1.5f;

  // --- template settings ---
  std::shared_ptr<engine::AudioClip> audioClipReward;
  engine::Ref<engine::Object> dollarIcon;
  engine::Ref<engine::Object> door;  // the lid
  engine::Ref<engine::Object> twinkleEffect;

  std::vector<engine::Ref<engine::Object>> goCoins;

  // The opening interaction (on the same object).
  Interactable* GetInteractable();
  bool IsOpened() const { return opened_; }

  // Run after every payload read: the interaction takes its settings.
  void OnDataUpdatedInEditor() override;

  void Start() override;
  void OnDestroy() override;

 private:
  void Open();
  engine::Routine SpawnCoins();
  engine::Ref<Interactable> interactable_;
  engine::Ref<engine::Tween> spin_, bob_;
  bool opened_ = false;
  bool coinsStarted_ = false;
};

}  // namespace Ombrel::Items
