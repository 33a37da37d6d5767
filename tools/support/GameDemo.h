#pragma once
// What the demo programs share: reading the command line, running a scene of
// a demo's own, and running the real game with a demo's own objects added.
#include <functional>
#include <optional>
#include <string>

#include "boot/LevelChoice.h"
#include "engine/app/Application.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
class Runtime;
}

namespace demo {

// The options of the command line (the program's own path noted for the data
// folder), or none after printing the reason and the usage to stderr; the
// program then exits with status 2.
std::optional<engine::AppOptions> ParseOptions(int argc, char** argv);

// The value given with --set `key`=..., or `fallback`.
std::string Setting(const engine::AppOptions& options, const std::string& key, const std::string& fallback);

// Runs the program's frame loop on `build`'s objects alone, drawn through the
// render system. Returns the exit status.
int RunScene(const engine::AppOptions& options, std::function<void(engine::Runtime&)> build);

// The demo's ground: an unlit plane `width` x `depth` units centred on
// `centre`, the game's floor tile repeated once per unit.
engine::Object* Floor(float width, float depth, engine::Vec3 centre);

// Runs the game as the program does (booted by Ombrel::GameBoot with the
// options' data folder and size, on `level`; the --set settings are the
// demo's), drawn through the
// render system), then calls `stage` to add the demo's own objects. Returns
// the exit status; 2 after printing why when the game cannot boot.
int RunGame(const engine::AppOptions& options, const Ombrel::LevelChoice& level,
            std::function<void(engine::Runtime&)> stage);

}  // namespace demo
