/*
 * Spawns items and whole levels through the game's own compiler and instantiator, inside a Runtime
 * this object owns. Compile, Instantiate and Load each begin with a fresh stage, so a stage or
 * item handed out earlier dies at the next call. Spawn wraps its record in a one-item source,
 * compiles it, then takes the item out of the stage the compile filled.
 */
#include "editor/LevelBench.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TemplateRegistry.h"
#include "stage/Item.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "templates/GameTemplates.h"

namespace Ombrel::Editor {

LevelBench::LevelBench() {
  // Templates the running game has beyond the game's own (a test's item
  // types) are spawned as it would spawn them.
  std::vector<engine::Template> extra;
  // Must come before the new Runtime is made: from then on Current() is the bench's own and these
  // templates would be out of sight.
  if (engine::Runtime::HasCurrent()) {
    const engine::TemplateRegistry& current = engine::Runtime::Current().Templates();
    for (const std::string& path : current.Paths(""))
      if (const engine::Template* t = current.Find(path)) extra.push_back(*t);
  }
  rt_ = std::make_unique<engine::Runtime>();
  Ombrel::RegisterGameTemplates();
  // A path the game has registered itself keeps the game's template.
  for (engine::Template& t : extra)
    if (!rt_->Templates().Has(t.path)) rt_->Templates().Register(t.path, std::move(t.build));
}

LevelBench::~LevelBench() = default;

Plexa::Stage& LevelBench::FreshStage() {
  if (stage_) rt_->DestroyImmediate(&stage_->GameObject());
  stage_ = rt_->CreateObject("Stage")->AddComponent<Plexa::Stage>();
  return *stage_;
}

std::vector<uint8_t> LevelBench::Compile(std::string_view sourceText, std::string_view sourceName) {
  return Plexa::LevelSource::Compile(sourceText, sourceName, FreshStage(), Plexa::ItemInstantiator::Func());
}

Plexa::Item& LevelBench::Spawn(const Json& record, std::string_view sourceName, long long index) {
  Json source = Json::object();
  source["items"] = Json::array({record});
  try {
    Compile(source.dump(), sourceName);
  } catch (const Plexa::LevelSource::Error& e) {
    // The lone record is number 0 in the wrapped source, so the caller's number replaces it: with
    // index 7, a refusal of record 0 names record 7. An error about no record stays -1.
    throw Plexa::LevelSource::Error(std::string(sourceName), e.Record() >= 0 ? index : -1, e.Reason());
  }
  for (engine::Transform* child : stage_->GetTransform().Children())
    if (Plexa::Item* item = child->GameObject().GetComponent<Plexa::Item>()) return *item;
  throw Plexa::LevelSource::Error(std::string(sourceName), index, "the item was not spawned");
}

Plexa::Item* LevelBench::Instantiate(std::string_view templateName) {
  Plexa::Stage& stage = FreshStage();
  try {
    return Plexa::ItemInstantiator::Instantiate(std::string(templateName), stage.GetTransform());
  } catch (const std::exception&) {
    return nullptr;
  }
}

Plexa::Stage& LevelBench::Load(const std::vector<uint8_t>& level) {
  Plexa::Stage& stage = FreshStage();
  stage.Deserialize(level, Plexa::ItemInstantiator::Func());
  stage.Ready();
  return stage;
}

}  // namespace Ombrel::Editor
