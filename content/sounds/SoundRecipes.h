#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Ombrel {

// The game's sounds, each built by code from a recipe and kept for the rest
// of the run. A clip's samples are made only when first needed (the first
// real play, or a read of its samples), so a run that never plays a sound
// never synthesises it.
class SoundRecipes {
 public:
  // Every recipe name: "alarm", "battle_music", "footstep", "footstep_2",
  // "pistol_shot", "bullet_hit_body", "bullet_hit_wall", "melee_swing",
  // "melee_hit", "guard_shout", "door_unlock", "chest_reward", "coin",
  // "click", "body_fall" (a body dropping, for the characters' deaths),
  // "laser_hum" (a lit beam's drone, loops), "dog_bark", "dog_leap".
  static const std::vector<std::string>& Names();
  // The clip of that recipe (the same one for every call; its length is
  // known at once, its samples are made on first use), or null for an
  // unknown name.
  static std::shared_ptr<engine::AudioClip> Get(std::string_view name);
  // A fresh clip, its samples made now (not cached).
  static std::shared_ptr<engine::AudioClip> Build(std::string_view name);
};

}  // namespace Ombrel
