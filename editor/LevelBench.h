#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorItem.h"

namespace engine {
class Runtime;
}
namespace Plexa {
class Item;
class Stage;
}  // namespace Plexa

namespace Ombrel::Editor {

// A Runtime of its own with the game's templates registered, in which the
// editor spawns items and levels as the level tool does (LevelSource), so
// what it checks is what the build checks. It is the current Runtime while
// it lives (the one before is current again once it goes); make it, use
// it, let it go, on the thread that runs the game.
class LevelBench {
 public:
  LevelBench();
  ~LevelBench();
  LevelBench(const LevelBench&) = delete;
  LevelBench& operator=(const LevelBench&) = delete;

  engine::Runtime& Rt() { return *rt_; }

  // The level file of `sourceText`, compiled as the level tool compiles it;
  // throws Plexa::LevelSource::Error with its message.
  std::vector<uint8_t> Compile(std::string_view sourceText, std::string_view sourceName);
  // Spawns `record` (one source item) alone into a fresh stage and returns
  // the item, which lives until the next call or the bench goes. Throws
  // Plexa::LevelSource::Error as the level tool would for that record, with
  // `index` as its record number in `sourceName`.
  Plexa::Item& Spawn(const Json& record, std::string_view sourceName, long long index);
  // The item `templateName` makes before any payload is read (its
  // template's settings), in a fresh stage until the next call; null when
  // there is no such item template.
  Plexa::Item* Instantiate(std::string_view templateName);
  // Spawns a whole level file into a fresh stage (the previous one goes)
  // and readies it; throws Plexa::LevelError.
  Plexa::Stage& Load(const std::vector<uint8_t>& level);

 private:
  Plexa::Stage& FreshStage();
  std::unique_ptr<engine::Runtime> rt_;
  Plexa::Stage* stage_ = nullptr;
};

}  // namespace Ombrel::Editor
