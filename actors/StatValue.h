#pragma once
#include <cstdint>

namespace Ombrel::Items {

// The stats an actor can keep. The game registers Health for every actor and
// AttackRate for the player; Velocity and Attack are declared only.
enum class StatValue : int32_t { Health = 0, Velocity = 1, Attack = 2, AttackRate = 3 };

const char* ToString(StatValue stat);

}  // namespace Ombrel::Items
