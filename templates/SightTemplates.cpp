/*
 * Gives a watcher its sight: a Sight component on the root, set from a SightLook preset, and a
 * child object whose mesh filter is handed to the Sight for the cone. The cone's material comes
 * from a cache keyed by colour, so watchers with the same look share it.
 */
#include "templates/SightTemplates.h"

#include <map>
#include <memory>
#include <tuple>

#include "actors/FindActor.h"
#include "actors/Sight.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace Ombrel {

// The values follow the order of SightLook's fields: angle, distance, smoothness, ignoring
// raycasts, colour. Reordering the fields would change these presets without a word.
SightLook SightLook::MeleeGuard() { return {60, 6, 0.5f, false, engine::Color(1.0f, 0.90f, 0.40f, 0.55f)}; }
SightLook SightLook::RangedGuard() { return {50, 8, 0.5f, false, engine::Color(1.0f, 0.68f, 0.28f, 0.55f)}; }
SightLook SightLook::Dog() { return {90, 4.5f, 0.5f, false, engine::Color(1.0f, 0.80f, 0.35f, 0.50f)}; }
SightLook SightLook::SurveillanceCamera() { return {40, 7, 0.6f, false, engine::Color(1.0f, 0.32f, 0.26f, 0.55f)}; }

namespace {
std::shared_ptr<engine::Material> ConeMaterial(const engine::Color& c) {
  // Materials stay here for the rest of the run. Changing a returned one changes every cone of
  // that colour.
  static std::map<std::tuple<float, float, float, float>, std::shared_ptr<engine::Material>> made;
  // Indexing adds an empty pointer for a new colour, so a null entry means the material still has
  // to be made.
  auto& m = made[{c.r, c.g, c.b, c.a}];
  if (!m) {
    const auto cone = GameTextures::SightCone();
    m = engine::Material::Create(c, cone->GetTexture());
    // Maps the mesh's 0 to 1 coordinates onto the cone's part of the texture: with UvMin 0.25 and
    // UvMax 0.75 the scale is 0.5, and 1 lands on 0.75.
    m->mainTextureOffset = cone->UvMin();
    m->mainTextureScale = cone->UvMax() - cone->UvMin();
    m->name = "sight cone";
    m->lit = false;
    m->transparent = true;
  }
  return m;
}
}  // namespace

Actors::Sight* AddSight(engine::Object& root, const SightLook& look) {
  // A root may already carry a FindActor, as a character template can; it is kept and not doubled.
  if (!root.GetComponent<Actors::FindActor>()) root.AddComponent<Actors::FindActor>();
  engine::Object* cone = engine::Object::Create("Cone", &root);
  auto* filter = cone->AddComponent<engine::MeshFilter>();
  auto* renderer = cone->AddComponent<engine::MeshRenderer>();
  renderer->material = ConeMaterial(look.color);
  renderer->sortingLayer = engine::sorting::Cone;
  auto* sight = root.AddComponent<Actors::Sight>();
  sight->fieldOfView = look.fieldOfView;
  sight->distance = look.distance;
  sight->fovSmoothness = look.fovSmoothness;
  sight->fovIgnoreRaycast = look.fovIgnoreRaycast;
  sight->fovMeshFilter = filter;
  return sight;
}

}  // namespace Ombrel
