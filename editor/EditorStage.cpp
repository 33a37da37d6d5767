/*
 * Turns the JSON source of a level into live objects under this component's own object and
 * measures what they draw on the ground. Rebuild drops the previous stage, then compiles and
 * spawns in a loop, leaving out one refused item per pass until a pass succeeds. The stage, the
 * object table and the level bytes it leaves are what the queries read, so they describe the last
 * rebuild, not later edits of the source. Item numbers given out are positions in the source's
 * items, counting those left out.
 */
#include "editor/EditorStage.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "editor/LevelChecks.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"

namespace Ombrel::Editor {

// The raw pointers in objects_ point into the stage, so they go with it. Problems and level bytes
// stay readable after this.
void EditorStage::Clear() {
  if (Plexa::Stage* s = stage_.Get()) GetRuntime().DestroyImmediate(&s->GameObject());
  stage_ = nullptr;
  objects_.clear();
}

const std::vector<uint8_t>& EditorStage::Rebuild(std::string_view sourceText) {
  Clear();
  problems_.clear();
  bytes_.clear();
  nlohmann::ordered_json doc;
  try {
    doc = nlohmann::ordered_json::parse(sourceText);
  } catch (const std::exception& e) {
    problems_.push_back({-1, e.what()});
    return bytes_;
  }
  // Items the level tool refuses are taken out one by one until the rest
  // compiles, so one bad item does not hide the level.
  std::vector<long long> kept;
  // A missing or odd "items" gives 0, and the document then goes to the compiler as it is.
  const size_t count = doc.contains("items") && doc["items"].is_array() ? doc["items"].size() : 0;
  long long player = -1;
  for (size_t i = 0; i < count; ++i) {
    // The game plays one player: a second one is left out too.
    if (LevelChecks::IsPlayer(doc["items"][i])) {
      if (player >= 0) {
        problems_.push_back({static_cast<long long>(i), LevelChecks::SecondPlayer("level", i, player)});
        continue;
      }
      player = static_cast<long long>(i);
    }
    kept.push_back(static_cast<long long>(i));
  }
  for (;;) {
    // The compiler numbers the items of this filtered copy, not of the source. With item 1 of four
    // refused, kept is {0, 2, 3}, and a later error at record 1 means source item 2.
    nlohmann::ordered_json trial = doc;
    if (count) {
      trial["items"] = nlohmann::ordered_json::array();
      for (long long i : kept) trial["items"].push_back(doc["items"][static_cast<size_t>(i)]);
    }
    engine::Object* root = engine::Object::Create("EditorLevel", &GameObject());
    auto* stage = root->AddComponent<Plexa::Stage>();
    try {
      bytes_ = Plexa::LevelSource::Compile(trial.dump(), "level", *stage, Plexa::ItemInstantiator::Func());
      stage->Ready();
      stage_ = stage;
      break;
    } catch (const Plexa::LevelSource::Error& e) {
      GetRuntime().DestroyImmediate(root);
      const long long record = e.Record();
      // An error that fits no kept item would come back on the next pass too, so the loop ends
      // here, with no stage and empty bytes.
      if (record < 0 || record >= static_cast<long long>(kept.size())) {
        problems_.push_back({-1, e.what()});
        return bytes_;
      }
      problems_.push_back({kept[static_cast<size_t>(record)], e.what()});
      kept.erase(kept.begin() + record);
    }
  }
  objects_.assign(count, nullptr);
  const auto& children = stage_->GetTransform().Children();
  // Takes the stage's k-th child to be the k-th kept item; items left out keep their null.
  for (size_t k = 0; k < kept.size() && k < children.size(); ++k)
    objects_[static_cast<size_t>(kept[k])] = &children[k]->GameObject();
  return bytes_;
}

engine::Object* EditorStage::ItemObject(size_t index) const {
  return index < objects_.size() ? objects_[index] : nullptr;
}

namespace {
// Widens lo and hi without resetting them, so the caller seeds them and may chain objects.
bool Extend(engine::Object& o, const engine::Camera& camera, engine::Vec2& lo, engine::Vec2& hi) {
  std::vector<engine::Renderer*> renderers;
  o.GetComponentsInChildren(renderers);
  engine::DrawEmitter out;
  for (engine::Renderer* r : renderers) {
    if (!r->IsActiveAndEnabled() || !r->visible || r->sortingLayer == engine::sorting::Cone) continue;
    if (dynamic_cast<engine::LineRenderer*>(r)) continue;
    r->Emit(out, camera);
  }
  bool any = false;
  for (const engine::Vertex& v : out.Vertices()) {
    lo = glm::min(lo, engine::Vec2(v.position.x, v.position.z));
    hi = glm::max(hi, engine::Vec2(v.position.x, v.position.z));
    any = true;
  }
  return any;
}
}  // namespace

bool EditorStage::Footprint(size_t index, const engine::Camera& camera, engine::Vec2& min, engine::Vec2& max) const {
  engine::Object* o = ItemObject(index);
  if (!o) return false;
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Inverted infinities let the first vertex set both corners.
  min = engine::Vec2(inf), max = engine::Vec2(-inf);
  return Extend(*o, camera, min, max);
}

bool EditorStage::Extent(const engine::Camera& camera, engine::Vec2& min, engine::Vec2& max) const {
  constexpr float inf = std::numeric_limits<float>::infinity();
  min = engine::Vec2(inf), max = engine::Vec2(-inf);
  bool any = false;
  // Extend stands left of the || so that it runs even once something was found.
  for (engine::Object* o : objects_)
    if (o) any = Extend(*o, camera, min, max) || any;
  return any;
}

}  // namespace Ombrel::Editor
