#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "boot/BootOptions.h"
#include "boot/LevelFolder.h"
#include "boot/OwnFolder.h"

namespace engine {
struct AppOptions;
class Runtime;
}  // namespace engine
namespace Ombrel {
class AppController;
class GameController;
namespace Flows {
class MainFlow;
}
}  // namespace Ombrel

namespace Ombrel {

// Boots the whole game (the game's templates and scenes, the start-up scene
// with the services and the application controller, the game scene with the
// chosen level) for the program, the tools, the automated player, the
// benchmarks and the tests, in one of two ways:
//   - into a Runtime the caller owns and steps (the program's frame loop,
//     engine::Application, calls Boot from its boot hook; the editor plays
//     a level beside itself so); the boot then goes after that Runtime, or
//     once the caller is done with the game it booted;
//   - in a Runtime of its own (Start), stepped by Step at the fixed frame.
// Headless, the same options and the same input give the same run every
// time. A boot can be ended (destroyed) and another made in the same
// process; the process's folders are put back as they were.
//
// Several booted games may run side by side on one thread: each one's
// Runtime holds its session, its input and its random generator, so a game
// fed and stepped with its Runtime current (engine::CurrentRuntime; Step
// makes it so) sees and draws only its own. The folders
// (engine::Storage, and so the plain preferences and where saves go), the
// screen size and the development switches stay the process's: the last
// boot's folders are in place, and a boot that goes puts back what was
// there before it. The switches stay as set after the boot goes.
class GameBoot {
 public:
  // Checks the options and readies what the game reads before it boots: the
  // switches applied, the data folder (one of the boot's own for a level
  // source or compiled bytes), the persistent folder (a fresh one made
  // empty). Throws std::runtime_error saying why: a bad switch, a level that
  // does not compile, a folder that cannot be made.
  explicit GameBoot(BootOptions options);
  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  // Boots into `rt`: templates and scenes registered (unless the game's are
  // there already, as in an editor that spawns levels), the sound's clips made
  // (in a window with sound: on a thread of their own, or before the first
  // frame in a page), the start-up scene loaded (its controllers awake now;
  // the game scene and the level follow at the start of the first frame),
  // the level choice handed to the game. Once per boot (std::logic_error).
  void Boot(engine::Runtime& rt);
  // A Runtime of the boot's own, booted: the screen sized, the random
  // generator seeded (its input starts with nothing held). Once per boot.
  engine::Runtime& Start();

  // Called before each frame Step runs, with the frame's number from 1: a
  // recorder reads engine::Input here, a replay feeds it.
  void SetFrameInputHook(std::function<void(int frame)> hook) { frameInput_ = std::move(hook); }
  // One frame of `frameSeconds` of the booted Runtime, then the input's
  // edges cleared for the events fed before the next one; the Runtime is
  // current meanwhile, the hook's call included.
  void Step();
  // Steps until the chosen level is built and ready (IsLevelReady); false
  // when it is not within `maxFrames`.
  bool StepUntilReady(int maxFrames = 600);
  // Frames Step has run.
  int FramesRun() const { return framesRun_; }

  // For a boot of a given level (Source or Compiled): the level replaced by
  // `level` (compiled bytes) and played anew from its start as level 1, the
  // start-up scene and its services kept (a play-test after an edit).
  // Throws std::logic_error before Boot or for a boot of a shipped level,
  // std::runtime_error when the level cannot be written.
  void PlayAgain(const std::vector<uint8_t>& level);

  // The booted Runtime (std::logic_error before Boot or Start).
  engine::Runtime& Rt() const;
  // The application controller, alive for the whole run; the running
  // level's controller and rules, null between levels.
  AppController* App() const;
  GameController* Game() const;
  Flows::MainFlow* Flow() const;
  // The level the chosen one is played as: Shipped's number, else 1.
  int64_t PlayedLevel() const;
  // That level is built, its stage ready, and no retry is asked for.
  bool IsLevelReady() const;

  const BootOptions& Options() const { return options_; }
  // The data folder the game reads (the boot's own for a given level).
  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  // The persistent folder the game saves to; empty: the player's.
  const std::filesystem::path& PersistentFolder() const { return persistentFolder_; }
  // What engine::Application runs this boot with: the data folder, the
  // size, headless, the seed, the frame length and the switches, a Shipped
  // level as "level".
  engine::AppOptions AppOptions() const;

 private:
  void PrepareDataFolder();
  void PrepareStore();

  BootOptions options_;
  std::filesystem::path dataFolder_;
  std::filesystem::path previousDataFolder_;
  std::filesystem::path persistentFolder_;
  std::filesystem::path previousPersistentFolder_;
  std::unique_ptr<LevelFolder> levelFolder_;  // a given level's, removed with the boot
  std::unique_ptr<OwnFolder> freshStore_;
  bool dataFolderSet_ = false;
  bool storeSet_ = false;
  std::unique_ptr<engine::Runtime> ownRuntime_;
  engine::Runtime* rt_ = nullptr;
  std::function<void(int)> frameInput_;
  int framesRun_ = 0;
  struct SoundMaker;
  std::unique_ptr<SoundMaker> soundMaker_;
};

}  // namespace Ombrel
