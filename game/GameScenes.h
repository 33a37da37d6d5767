#pragma once
#include <string_view>

namespace engine {
class Runtime;
}  // namespace engine

namespace Ombrel {

// The game's scenes, registered with the engine by name:
//   "Startup": the persistent controllers. The store-initialised event's
//     source wakes first, then the application controller, which holds the
//     chapter catalogue read from "Chapters/main.json" in the data folder.
//   "Game": the game controller and the stage; loaded additively next to
//     the start-up scene and rebuilt for every level.
class GameScenes {
 public:
  static constexpr std::string_view Startup = "Startup";
  static constexpr const char* ChapterAssetPath = "Chapters/main.json";
  // Once per Runtime (a second time throws std::logic_error).
  static void Register(engine::Runtime& rt);
};

}  // namespace Ombrel
