#pragma once

#include <memory>
#include <string>

#include "boot/GameBoot.h"

namespace engine {
class Runtime;
}

namespace bench {

// The heaviest shipped level: the most enemies, shooters and walls.
constexpr int kHeaviestLevel = 30;

// The source text of a level of the current data folder.
std::string LevelSourceOf(int level);

// The game booted as the program starts it (Ombrel::GameBoot, in a Runtime
// of its own), on `level`, with a new empty save folder of its own, after
// `frames` frames of 1/60 s, the screen kept at its size; null (with the reason on stderr) when that
// level was not built and ready by then.
std::unique_ptr<Ombrel::GameBoot> BootLevel(const Ombrel::LevelChoice& level, int frames = 10);

// Raises the alarm and keeps the fight going for good: every enemy and the
// player are healed to full each frame, so nobody dies and the alert never
// ends, and the player is held where he stands (no knock-back carries him
// into a chest's reach, which would end the steady state). The keeper lives as long as the level's scene.
void StartEndlessFight(engine::Runtime& rt);

}  // namespace bench
