#pragma once
#include <string_view>

namespace engine {
class Runtime;
}  // namespace engine

namespace Ombrel {

// The game's scenes, registered with the engine by name:
//   "Startup": the persistent controllers. The services controller (from the
//     template at ServicesControllerPath) wakes first and raises the
//     store-initialised event, then the application controller, which holds
//     the chapter catalogue read from "Chapters/main.json" in the data folder.
//   "Game": the game controller and the stage; loaded additively next to
//     the start-up scene and rebuilt for every level.
class GameScenes {
 public:
  static constexpr std::string_view Startup = "Startup";
  static constexpr const char* ChapterAssetPath = "Chapters/main.json";
  static constexpr const char* ServicesControllerPath = "Singletons/Vey.VeyController";
  // Once per Runtime (a second time throws std::logic_error).
  static void Register(engine::Runtime& rt);
};

}  // namespace Ombrel
