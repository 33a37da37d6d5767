#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Runtime;
}

namespace bench {

// The heaviest shipped level: the most enemies, shooters and walls.
constexpr int kHeaviestLevel = 30;

// Writes a data folder at `dir` whose only level (main, level 1) is compiled
// from the level source `json`, with the configuration of the current data
// folder; false (with the reason on stderr) when it does not compile.
bool WriteOneLevelData(const std::filesystem::path& dir, const std::string& json);

// The source text of a level of the current data folder.
std::string LevelSourceOf(int level);

// Boots the game as the program starts it, on level `level`, with a new
// empty save folder of its own, and steps until that level is built; false
// when it did not build.
bool BootLevel(engine::Runtime& rt, int level);

// Raises the alarm and keeps the fight going for good: every enemy and the
// player are healed to full each frame, so nobody dies and the alert never
// ends, and the player is held where he stands (no knock-back carries him
// into a chest's reach, which would end the steady state). The keeper lives as long as the level's scene.
void StartEndlessFight(engine::Runtime& rt);

}  // namespace bench
