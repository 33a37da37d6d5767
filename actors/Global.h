#pragma once
#include <string_view>

#include "engine/core/Math.h"

namespace Ombrel {

// Constants shared across the game.
struct Global {
  static constexpr std::string_view SceneGame = "Game";
  // The game camera's pitch of 50 degrees, no yaw or roll.
  static constexpr engine::Vec3 CameraRotation{50.0f, 0.0f, 0.0f};
  static constexpr float PlayerCombatTargetRadius = 50.0f;
  static constexpr float PlayerMinAngleBeforeAiming = 3.0f;  // degrees
  static constexpr float AIChaseLookAtDistance = 3.0f;
  static constexpr float ShadowAlpha = 0.31372f;
};

}  // namespace Ombrel
