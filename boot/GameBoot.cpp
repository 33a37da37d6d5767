/*
 * Brings a game up in a fixed order and undoes its folder changes afterwards. The constructor
 * applies the switches and points the process's storage at the right folders, because the game
 * reads them as soon as it boots. Boot then registers scenes, passes on the level choice and loads
 * the start-up scene; Start wraps it with a Runtime, screen size and seed. Step drives frames, and
 * the accessors look up the running game with its Runtime made current. The destructor takes
 * things down in an order that keeps the folders in place while an own Runtime still exists.
 */
#include "boot/GameBoot.h"

#include <stdexcept>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "content/sounds/SoundRecipes.h"
#include "engine/app/Application.h"
#include "engine/core/Screen.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "game/AppController.h"
#include "game/DevSwitches.h"
#include "game/GameController.h"
#include "templates/GameScenes.h"
#include "game/MainFlow.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "templates/GameTemplates.h"

namespace fs = std::filesystem;

namespace Ombrel {

// The sound's clips, made on a thread of their own while the game starts
// rather than on their first play, so the first alarm or shot of a level
// does not stall the frame it happens in (a sound played before its turn is
// made then, or waited for). Joined before the clips could go.
struct GameBoot::SoundMaker {
#ifndef __EMSCRIPTEN__
  // A jthread joins when destroyed, so resetting the SoundMaker waits until the clip loop has
  // finished.
  std::jthread thread;
#endif
};

namespace {

// The stage belongs to a scratch Runtime that ends with the call, so compiling leaves nothing
// behind in the Runtime the game will run in.
std::vector<uint8_t> Compile(const LevelChoice& level) {
  engine::Runtime scratch;
  RegisterGameTemplates();
  auto* stage = scratch.CreateObject("Stage")->AddComponent<Plexa::Stage>();
  return Plexa::LevelSource::Compile(level.source, level.name, *stage, Plexa::ItemInstantiator::Func());
}

}  // namespace

GameBoot::GameBoot(BootOptions options) : options_(std::move(options)) {
  if (options_.frameSeconds <= 0) throw std::runtime_error("the frame length must be above 0 seconds");
  if (options_.level.kind == LevelChoice::Kind::Shipped && options_.level.number < 1)
    throw std::runtime_error("level " + std::to_string(options_.level.number) + " is not a level (1 or more)");
  for (const auto& [key, value] : options_.switches) {
    std::string error;
    if (!DevSwitches::Apply(key, value, error)) throw std::runtime_error("--set " + key + "=" + value + ": " + error);
  }
  try {
    PrepareDataFolder();
    PrepareStore();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the data folder is put back here.
    // The persistent folder needs no such step: setting it is the last thing PrepareStore does.
    if (dataFolderSet_) engine::Storage::SetDataFolder(previousDataFolder_);
    throw;
  }
}

void GameBoot::PrepareDataFolder() {
  // Remembered before anything is changed, since this is the value the destructor gives back.
  previousDataFolder_ = engine::Storage::GivenDataFolder();
  const fs::path base = options_.dataFolder.empty() ? engine::Storage::DataFolder() : options_.dataFolder;
  dataFolder_ = base;
  if (options_.level.IsGiven()) {
    const std::vector<uint8_t> bytes =
        options_.level.kind == LevelChoice::Kind::Source ? Compile(options_.level) : options_.level.bytes;
    // The base folder is only read: its configuration is copied into the boot's own folder, which
    // then takes its place as the data folder.
    levelFolder_ = std::make_unique<LevelFolder>(base, bytes);
    dataFolder_ = levelFolder_->Path();
  }
  // When the folder is already in use nothing is set, and dataFolderSet_ stays false so that
  // nothing is restored later.
  if (dataFolder_ != engine::Storage::DataFolder()) {
    engine::Storage::SetDataFolder(dataFolder_);
    dataFolderSet_ = true;
  }
}

void GameBoot::PrepareStore() {
  // A fresh store wins over a persistentFolder given in the options.
  if (options_.freshStore) {
    freshStore_ = std::make_unique<OwnFolder>("store");
    persistentFolder_ = freshStore_->Path();
  } else {
    persistentFolder_ = options_.persistentFolder;
  }
  if (!persistentFolder_.empty()) {
    previousPersistentFolder_ = engine::Storage::GivenPersistentFolder();
    engine::Storage::SetPersistentFolder(persistentFolder_);
    storeSet_ = true;
  }
}

GameBoot::~GameBoot() {
  // The order matters: the own Runtime goes while its folders are still set, then the sound thread
  // is joined, then the process's folders are restored. The boot's own folders, being members, go
  // only after this body, when storage no longer points at them.
  ownRuntime_.reset();
  soundMaker_.reset();
  if (storeSet_) engine::Storage::SetPersistentFolder(previousPersistentFolder_);
  if (dataFolderSet_) engine::Storage::SetDataFolder(previousDataFolder_);
}

void GameBoot::Boot(engine::Runtime& rt) {
  if (rt_) throw std::logic_error("the game was booted already");
  // Set before the rest of the work, so a second call throws even if this one fails partway.
  rt_ = &rt;
  const engine::CurrentRuntime current(rt);
  if (!rt.HasRegisteredScene(GameScenes::Startup)) {
    RegisterGameTemplates();
    GameScenes::Register(rt);
  }
  // Asked for before the start-up scene loads; IsLevelReady waits until this request is no longer
  // pending. Other kinds ask for nothing and are played as level 1.
  if (options_.level.kind == LevelChoice::Kind::Shipped) GameController::AskForStartLevel(options_.level.number);
  // Sound plays on the real device in a window; headless runs record it.
  if (!options_.headless && options_.sound) {
    std::string audioError;
    if (engine::AudioDevice::Of(rt).OpenMixer(&audioError)) {
      std::vector<std::shared_ptr<engine::AudioClip>> clips;
      for (const std::string& name : SoundRecipes::Names()) clips.push_back(SoundRecipes::Get(name));
      soundMaker_ = std::make_unique<SoundMaker>();
#ifdef __EMSCRIPTEN__
      // A page has no threads: made now, before the first frame.
      for (const auto& clip : clips) clip->Samples();
#else
      // The thread owns its list of shared pointers, so the clips it works on stay alive until it
      // is done with them.
      soundMaker_->thread = std::jthread([clips = std::move(clips)] {
        for (const auto& clip : clips) clip->Samples();
      });
#endif
    } else {
      engine::Log::Warning("No sound: " + audioError);
    }
  }
  // The start-up scene's controllers come up now; the game scene follows at
  // the start of the first frame.
  rt.LoadSceneNow(GameScenes::Startup);
}

engine::Runtime& GameBoot::Start() {
  if (rt_) throw std::logic_error("the game was booted already");
  engine::Screen::Set(options_.width, options_.height, 160);
  ownRuntime_ = std::make_unique<engine::Runtime>();
  // Made current before seeding, because the random generator belongs to the Runtime.
  const engine::CurrentRuntime current(*ownRuntime_);
  engine::Random::Seed(options_.seed.value_or(1));
  Boot(*ownRuntime_);
  return *ownRuntime_;
}

void GameBoot::Step() {
  engine::Runtime& rt = Rt();
  const engine::CurrentRuntime current(rt);
  // Counted before the hook, so the first frame is number 1. The hook runs ahead of rt.Step so
  // that the input it feeds is there for this same frame.
  ++framesRun_;
  if (frameInput_) frameInput_(framesRun_);
  rt.Step(options_.frameSeconds);
  engine::Input::BeginFrame();
}

void GameBoot::PlayAgain(const std::vector<uint8_t>& level) {
  engine::Runtime& rt = Rt();
  // levelFolder_ exists only for a Source or Compiled level, so this turns away the other kinds
  // before anything is written.
  if (!levelFolder_) throw std::logic_error("only a given level is played again");
  levelFolder_->Write(level);
  const engine::CurrentRuntime current(rt);
  GameController::SetGameInfo("main", LevelFolder::kLevel);
  if (AppController::HasInstance())
    AppController::Instance()->LoadGame();
  else
    rt.LoadSceneNow(GameScenes::Startup);
}

// Readiness is checked after each step, so at least one frame runs even if the level was ready
// before; a `maxFrames` of 0 gives false.
bool GameBoot::StepUntilReady(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Step();
    if (IsLevelReady()) return true;
  }
  return false;
}

engine::Runtime& GameBoot::Rt() const {
  if (!rt_) throw std::logic_error("the game was not booted");
  return *rt_;
}

// Gives null before booting, where Rt throws, so callers may ask at any time.
AppController* GameBoot::App() const {
  if (!rt_) return nullptr;
  const engine::CurrentRuntime current(*rt_);
  return AppController::HasInstance() ? AppController::Instance() : nullptr;
}

GameController* GameBoot::Game() const {
  if (!rt_) return nullptr;
  const engine::CurrentRuntime current(*rt_);
  return GameController::Instance();
}

Flows::MainFlow* GameBoot::Flow() const {
  GameController* game = Game();
  return game && game->stage ? dynamic_cast<Flows::MainFlow*>(game->stage->Flow()) : nullptr;
}

int64_t GameBoot::PlayedLevel() const {
  return options_.level.kind == LevelChoice::Kind::Shipped ? options_.level.number : 1;
}

bool GameBoot::IsLevelReady() const {
  const GameController* game = Game();
  if (!game) return false;
  const engine::CurrentRuntime current(*rt_);
  // With Shipped level 5, level 1 coming up first does not count: CurrentLevel must be 5, and the
  // start request must be used up as well.
  return game->CurrentLevel() == PlayedLevel() && game->stage && game->stage->IsReady() && !game->IsRetrying() &&
         GameController::PendingStartLevel() == 0;
}

engine::AppOptions GameBoot::AppOptions() const {
  engine::AppOptions o;
  o.dataDir = dataFolder_.string();
  o.width = options_.width;
  o.height = options_.height;
  o.headless = options_.headless;
  o.fixedFrameStep = options_.frameSeconds;
  // An unset seed leaves seedGiven false, so the receiver can tell no seed from a seed of 0.
  if (options_.seed) {
    o.seed = *options_.seed;
    o.seedGiven = true;
  }
  o.settings = options_.switches;
  // The reverse of BootOptions::FromProgram, which takes "level" out of the switches.
  if (options_.level.kind == LevelChoice::Kind::Shipped) o.settings["level"] = std::to_string(options_.level.number);
  return o;
}

}  // namespace Ombrel
