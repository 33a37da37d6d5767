#include "templates/StageTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "stage/Item.h"

namespace Ombrel {
namespace {

// A small shape under a marker so that a level made of markers can be seen;
// the real item templates bring their own looks.
void AddMarkerLook(engine::Object& o, std::shared_ptr<engine::Mesh> mesh, const engine::Color& color, float y) {
  engine::Object* look = engine::Object::Create("Look", &o);
  look->GetTransform().SetLocalPosition({0, y, 0});
  look->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  look->AddComponent<engine::MeshRenderer>()->SetMaterial(engine::Material::Create(color));
}

}  // namespace

void RegisterStageTemplates() {
  engine::Resources::Register("Items/Item", [](engine::Object& o) {
    o.AddComponent<Plexa::Item>();
    AddMarkerLook(o, engine::Primitives::Box(engine::Vec3(0.8f)), engine::Color(0.55f, 0.57f, 0.62f), 0.4f);
  });
  engine::Resources::Register("Items/PlayerSpawn", [](engine::Object& o) {
    o.AddComponent<Plexa::Item>();
    AddMarkerLook(o, engine::Primitives::Capsule(0.4f, 1.6f), engine::Color(0.25f, 0.55f, 0.95f), 0.8f);
  });
}

}  // namespace Ombrel
