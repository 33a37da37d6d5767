#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "actors/SimpleAnimator.h"
#include "engine/core/Math.h"

namespace engine {
class AnimationClip;
class Object;
}  // namespace engine

namespace Ombrel {

// The game's character rigs, built by code: a low-poly humanoid (hips,
// torso, head, two arms, two legs and a pistol or a baton in the right hand)
// and a dog (body, head, tail, four legs), each as named part objects under
// the character's own object, with lit meshes; and their animation clips.
//
// Humanoid states: "idle", "walk", "run", "attack", "aim", "dead".
// Dog states: "idle", "walk", "run", "attack", "dead".
// Characters face +z; the parts' pivots sit at their joints.
class CharacterRigs {
 public:
  enum class Weapon { None, Pistol, Baton };
  struct HumanoidLook {
    engine::Color body{0.25f, 0.55f, 0.95f, 1};
    engine::Color legs{0.18f, 0.2f, 0.26f, 1};
    engine::Color skin{0.95f, 0.8f, 0.66f, 1};
    engine::Color accent{0.12f, 0.12f, 0.14f, 1};
  };

  // Adds the humanoid's parts (and an Animator) under `root`.
  static void BuildHumanoid(engine::Object& root, Weapon weapon, const HumanoidLook& look);
  static void BuildDog(engine::Object& root, const engine::Color& fur, const engine::Color& dark);

  // The clip of a state, made once and shared; null for an unknown name.
  static std::shared_ptr<const engine::AnimationClip> HumanoidClip(std::string_view state, Weapon weapon);
  static std::shared_ptr<const engine::AnimationClip> DogClip(std::string_view state);

  // The states for a SimpleAnimator, the first played first: idle, walk and
  // run at priority 0, aim 1, attack 2, dead 10.
  static std::vector<Actors::SimpleAnimator::StateInfo> HumanoidStates(Weapon weapon);
  static std::vector<Actors::SimpleAnimator::StateInfo> DogStates();
  // The crossfade time the characters use.
  static constexpr float kMixDuration = 0.15f;
};

}  // namespace Ombrel
