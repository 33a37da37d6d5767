#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace Plexa {
class Stage;
}

namespace Ombrel::Editor {

// The level as the game draws it: every item of a level source spawned
// through its real template into a stage under this object, made ready, so
// routes, cones, beams and tints are those of play. Rebuilt from the whole
// source after every change. An item that cannot be spawned is left out
// (with its reason) and the rest still shows.
class EditorStage : public engine::Component {
 public:
  struct Problem {
    long long item = -1;  // index in the source's items, -1 for the whole level
    std::string reason;
  };

  // Spawns the source's items anew; the level file of what was spawned.
  const std::vector<uint8_t>& Rebuild(std::string_view sourceText);
  // Removes every spawned item (before the game is played beside it).
  void Clear();

  // The object spawned for the source's item `index`, or none.
  engine::Object* ItemObject(size_t index) const;
  // What the item draws on the ground, seen by `camera` (x, z; cones and
  // lines left out); false when it draws nothing.
  bool Footprint(size_t index, const engine::Camera& camera, engine::Vec2& min, engine::Vec2& max) const;
  // The extent of the whole level on the ground; false when empty.
  bool Extent(const engine::Camera& camera, engine::Vec2& min, engine::Vec2& max) const;

  const std::vector<Problem>& Problems() const { return problems_; }
  const std::vector<uint8_t>& LevelFile() const { return bytes_; }
  Plexa::Stage* GetStage() const { return stage_.Get(); }

 private:
  engine::Ref<Plexa::Stage> stage_;
  std::vector<engine::Object*> objects_;  // per source item; null when left out
  std::vector<Problem> problems_;
  std::vector<uint8_t> bytes_;
};

}  // namespace Ombrel::Editor
