/*
 * Builds the exit door, the chest and three pooled pieces out of child objects, simple meshes,
 * sprites, colliders and particles, and registers each builder under its path. A builder receives
 * an empty root, adds the behaviour component, then creates the parts and stores pointers to them
 * in that component's fields, which is how the behaviour reaches what it has to switch, turn or
 * fill. Roots and solid parts sit on different layers, so that trigger zones let rays through
 * while bodies do not. Positions are local to the root, with the floor at y = 0.
 */
#include "templates/ObjectiveTemplates.h"

#include <memory>
#include <string_view>

#include "actors/Global.h"
#include "content/sounds/SoundRecipes.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavModifier.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "items/Chest.h"
#include "items/Coin.h"
#include "items/CountdownTimer.h"
#include "items/Door.h"
#include "items/Interactable.h"
#include "presentation/Billboard.h"
#include "templates/ParticleParts.h"

namespace Ombrel {
namespace {

using engine::Color;
using engine::Object;
using engine::ParticleSystem;
using engine::Vec2;
using engine::Vec3;

// A lit box of `size` centred at `at` in `parent`.
Object* Block(Object& parent, const char* name, const Vec3& size, const Vec3& at, const Color& color) {
  // Adds only a mesh and a material, so a block stops nobody until the caller gives it a collider,
  // as BuildChest does for the body. Since `at` is the centre, a block standing on the floor needs
  // half its height as y.
  Object* o = Object::Create(name, &parent);
  o->GetTransform().SetLocalPosition(at);
  o->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Box(size);
  o->AddComponent<engine::MeshRenderer>()->material = engine::Material::Create(color);
  return o;
}

// A soft shade on the floor under a prop, `size` across.
void FloorShade(Object& parent, Vec2 size) {
  Object* o = Object::Create("Shadow", &parent);
  // A sprite lies in its local x-y plane; the quarter turn about x lays it flat, and the small
  // lift keeps it from sharing a plane with the floor.
  o->GetTransform().SetLocalPositionAndRotation(Vec3(0, 0.01f, 0), engine::math::Euler(90, 0, 0));
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(GameTextures::Shadow());
  r->drawMode = engine::SpriteRenderer::DrawMode::Shade;  // the shadow picture, without sampling it
  r->SetSize(size);
  r->color = Color(0, 0, 0, Global::ShadowAlpha);
  r->sortingLayer = engine::sorting::Shadow;
}

// A sprite that always faces the screen.
engine::SpriteRenderer* Sign(Object& parent, const char* name, const std::shared_ptr<engine::Sprite>& sprite,
                             const Vec3& at, float scale) {
  Object* o = Object::Create(name, &parent);
  o->GetTransform().SetLocalPosition(at);
  o->GetTransform().SetLocalScale(Vec3(scale));
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(sprite);
  r->sortingLayer = engine::sorting::Marker;
  o->AddComponent<Billboard>();
  // Returns the renderer and not the object, because the door keeps it as the place where its lock
  // and unlock pictures go.
  return r;
}

// --- the exit door ---
// A stone frame 2.4 wide standing across x, facing -z; the doorway is
// barred and solid while locked, and fills with rising light once open.
constexpr float kDoorWidth = 2.0f, kDoorHeight = 2.4f, kDoorDepth = 0.5f;

void BuildDoor(Object& root) {
  root.SetLayer(engine::Layers::IgnoreRaycast);  // the trigger stops no ray
  auto* door = root.AddComponent<Items::Door>();
  // The player walks into this; it lies inside the blocker, so it can only
  // be reached once the door is open.
  auto* trigger = root.AddComponent<engine::BoxCollider>();
  // 1.6 by 0.3 against the blocker's 2.0 by 0.5, which leaves 0.2 on each side in x and 0.1 in z.
  // Keep it smaller when changing either box, or the exit could be touched through the closed
  // door.
  trigger->SetSize(Vec3(kDoorWidth - 0.4f, 2, 0.3f));
  trigger->SetCenter(Vec3(0, 1, 0));
  trigger->SetTrigger(true);
  auto* obstacle = root.AddComponent<engine::NavObstacle>();
  obstacle->center = Vec3(0, 1, 0);
  obstacle->size = Vec3(kDoorWidth, 2, kDoorDepth);
  // The template is built in its open state: obstacle not blocking, blocker disabled, bars hidden
  // and the unlocked sign showing. These four have to agree, so change them together.
  obstacle->SetBlocking(false);
  door->navObstacle = obstacle;

  Object* leaf = Object::Create("Blocker", &root);
  // The root's layer lets rays pass; the blocker is a child so that it can have the Default layer
  // and be enabled apart from the trigger.
  leaf->SetLayer(engine::Layers::Default);
  auto* blocker = leaf->AddComponent<engine::BoxCollider>();
  blocker->SetSize(Vec3(kDoorWidth, 2, kDoorDepth));
  blocker->SetCenter(Vec3(0, 1, 0));
  blocker->SetEnabled(false);
  door->colliderDoor = blocker;

  const Color stone(0.36f, 0.33f, 0.38f, 1), cap(0.50f, 0.46f, 0.50f, 1);
  Object* frame = Object::Create("Frame", &root);
  // Posts are centred at x = -1.15 and 1.15 and are 0.3 wide, so their inner faces meet the edges
  // of the 2.0 wide doorway exactly.
  for (float side : {-1.0f, 1.0f})
    Block(*frame, side < 0 ? "PostLeft" : "PostRight", Vec3(0.3f, kDoorHeight, kDoorDepth + 0.1f),
          Vec3(side * (kDoorWidth + 0.3f) * 0.5f, kDoorHeight * 0.5f, 0), stone);
  // Centred at y = 2.52 and 0.32 high, it starts at 2.36 and overlaps the post tops by 0.04, which
  // leaves no gap.
  Block(*frame, "Lintel", Vec3(kDoorWidth + 0.7f, 0.32f, kDoorDepth + 0.2f), Vec3(0, kDoorHeight + 0.12f, 0), cap);
  FloorShade(root, Vec2(kDoorWidth + 1.2f, 1.4f));

  // A pad of light on the floor before the doorway and the bars in it.
  Object* bars = Object::Create("Bars", &root);
  const Color iron(0.16f, 0.16f, 0.19f, 1);
  // Bar centres run from -0.8 to 0.8 in steps of 0.4, so 0.31 stays open between neighbours.
  for (int i = 0; i < 5; ++i)
    Block(*bars, "Bar", Vec3(0.09f, kDoorHeight - 0.1f, 0.09f),
          Vec3(-0.8f + 0.4f * static_cast<float>(i), (kDoorHeight - 0.1f) * 0.5f, 0), iron);
  Block(*bars, "Rail", Vec3(kDoorWidth, 0.1f, 0.1f), Vec3(0, 1.5f, 0), iron);
  bars->SetActive(false);
  door->bars = bars;

  engine::SpriteRenderer* sign = Sign(root, "Sign", GameTextures::DoorSign(false), Vec3(0, kDoorHeight + 0.9f, 0), 1);
  door->container = sign;
  door->spriteLock = GameTextures::DoorSign(true);
  door->spriteUnlock = GameTextures::DoorSign(false);
  door->audioClipUnlock = SoundRecipes::Get("door_unlock");

  // The open doorway: a sheet of light and motes rising through it.
  Object* rays = Object::Create("GateRays", &root);
  // Fetched once and shared by the sheets of every door built afterwards; being static, it
  // outlives the Runtime that was current at the time.
  static std::shared_ptr<engine::Sprite> ray;
  if (!ray) ray = GameTextures::LightRay();
  for (int i = 0; i < 3; ++i) {
    Object* sheet = Object::Create("Ray", rays);
    // Each sheet stands 0.05 further towards the front than the one before. They are wider than
    // their spacing and overlap, and the steps keep them out of one common plane.
    sheet->GetTransform().SetLocalPosition(Vec3(-0.6f + 0.6f * static_cast<float>(i), 1.25f, -0.05f * i));
    sheet->GetTransform().SetLocalScale(Vec3(1.4f, 0.62f, 1));
    auto* r = sheet->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(ray);
    r->color = Color(1, 0.93f, 0.45f, 0.9f);
    r->sortingOrder = 3;
  }
  // At 24 motes a second living at most 1.4 seconds, about 34 are alive at once, well under the
  // cap of 60.
  ParticleSystem* ps = AddEmitter(*rays, "Motes", 24, 60, Vec2(0.8f, 1.4f), Vec2(0.8f, 1.6f), Vec2(0.16f, 0.3f),
                                  Color(1, 0.95f, 0.6f, 1), Color(0.8f, 1, 0.7f, 1), ParticleSystem::Shape::Cone);
  ps->settings.shapeAngle = 4;
  ps->settings.shapeRadius = 0.9f;
  ps->SetSprite(GameTextures::Sparkle().get());
  door->gateRayParticle = rays;
}

// --- the chest ---
constexpr Vec3 kChestSize{1.2f, 0.62f, 0.8f};
// Needed apart from the body's height because the collider has to cover both.
constexpr float kLidHeight = 0.24f;

void BuildChest(Object& root) {
  root.SetLayer(engine::Layers::IgnoreRaycast);  // the zone stops no ray
  auto* chest = root.AddComponent<Items::Chest>();
  auto* interactable = root.AddComponent<Items::Interactable>();
  // The settings come from the chest's own data, so the chest component has to be added first.
  interactable->Initialize(chest->data.interactableData);
  // Standing about half a body from the chest counts.
  auto* zone = root.AddComponent<engine::BoxCollider>();
  // Reaches 0.65 beyond the chest on each side, 2.5 by 2.1 in all.
  zone->SetSize(Vec3(kChestSize.x + 1.3f, 2, kChestSize.z + 1.3f));
  zone->SetCenter(Vec3(0, 1, 0));
  zone->SetTrigger(true);

  const Color wood(0.55f, 0.31f, 0.14f, 1), band(0.95f, 0.74f, 0.22f, 1), dark(0.30f, 0.17f, 0.08f, 1);
  Object* body = Block(root, "Body", kChestSize, Vec3(0, kChestSize.y * 0.5f, 0), wood);
  body->SetLayer(engine::Layers::Default);
  // The chest stays where it is, so its body is marked as not walkable; the door uses an obstacle
  // instead, whose blocking can be switched.
  body->AddComponent<engine::NavModifier>()->notWalkable = true;
  auto* solid = body->AddComponent<engine::BoxCollider>();
  solid->SetSize(Vec3(kChestSize.x, kChestSize.y + kLidHeight, kChestSize.z));
  // The collider's centre is relative to the body, itself centred at y = 0.31. Raised by 0.12, the
  // 0.86 high box spans 0 to 0.86, body and closed lid together. It belongs to the body, so
  // swinging the lid does not change it.
  solid->SetCenter(Vec3(0, kLidHeight * 0.5f, 0));
  Block(*body, "Band", Vec3(kChestSize.x + 0.04f, 0.1f, kChestSize.z + 0.04f), Vec3(0, 0.12f, 0), band);
  // A thin dark slab level with the body's top, covered by the closed lid and seen as the hollow
  // once it opens.
  Block(*body, "Inside", Vec3(kChestSize.x - 0.12f, 0.02f, kChestSize.z - 0.12f), Vec3(0, kChestSize.y * 0.5f, 0),
        dark);

  // The lid swings open about its left edge (the hinge runs along z).
  Object* lid = Object::Create("Lid", &root);
  // The lid's origin is the hinge itself, on the body's upper left edge. Its parts are shifted by
  // half the width in x, so turning this object swings them instead of spinning them about their
  // middle.
  lid->GetTransform().SetLocalPosition(Vec3(-kChestSize.x * 0.5f, kChestSize.y, 0));
  Block(*lid, "Top", Vec3(kChestSize.x, kLidHeight, kChestSize.z), Vec3(kChestSize.x * 0.5f, kLidHeight * 0.5f, 0),
        wood);
  // Half the clasp's depth is 0.03, so its back lies flush on the front face. It reaches below the
  // hinge line to overlap the body when closed.
  Block(*lid, "Clasp", Vec3(0.2f, 0.26f, 0.06f), Vec3(kChestSize.x * 0.5f, 0.02f, -kChestSize.z * 0.5f - 0.03f), band);
  chest->door = lid;
  FloorShade(root, Vec2(kChestSize.x + 0.6f, kChestSize.z + 0.6f));

  Object* sign = Object::Create("DollarIcon", &root);
  // Low enough to stay clear of the progress ring above it.
  sign->GetTransform().SetLocalPosition(Vec3(0, 1.45f, 0));
  sign->GetTransform().SetLocalScale(Vec3(0.8f));
  auto* money = sign->AddComponent<engine::SpriteRenderer>();
  money->SetSprite(GameTextures::MoneySign());
  money->sortingLayer = engine::sorting::Marker;
  chest->dollarIcon = sign;

  // Four a second for at most 0.9 seconds keeps fewer than four alive on average, a sparse
  // glimmer.
  ParticleSystem* ps = AddEmitter(root, "Twinkle", 4, 10, Vec2(0.5f, 0.9f), Vec2(0, 0.15f), Vec2(0.25f, 0.45f),
                                  Color(1, 0.95f, 0.7f, 1), Color(1, 0.85f, 0.4f, 1), ParticleSystem::Shape::Sphere);
  Object* twinkle = &ps->GameObject();
  twinkle->GetTransform().SetLocalPosition(Vec3(0, 0.6f, 0));
  ps->settings.shapeRadius = 0.7f;
  ps->settings.sizeOverLifetimeEnd = 0.2f;
  ps->SetSprite(GameTextures::Sparkle().get());
  chest->twinkleEffect = twinkle;
  chest->audioClipReward = SoundRecipes::Get("chest_reward");
}

// --- pooled pieces ---

// A gold coin standing on its edge, on a light body of its own.
void BuildCoin(Object& root) {
  root.SetLayer(engine::Layers::IgnoreRaycast);
  auto* rb = root.AddComponent<engine::RigidBody>();
  rb->SetMass(0.05f);
  // Smooths the drawn motion between physics steps, which matters for a small piece that flies
  // quickly.
  rb->SetInterpolation(engine::BodyInterpolation::Interpolate);
  root.AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
  root.AddComponent<Coin>();
  Object* face = Object::Create("Face", &root);
  // Only the picture is turned on its edge; the root, which carries the body and collider, keeps
  // its own orientation.
  face->GetTransform().SetLocalRotation(engine::math::Euler(90, 0, 0));
  face->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Cylinder(0.26f, 0.06f, 14);
  auto material = engine::Material::Create(Color(1, 0.78f, 0.2f, 1));
  material->name = "coin";
  face->AddComponent<engine::MeshRenderer>()->material = std::move(material);
}

// A puff of dust with gold glints where a chest springs open.
void BuildLootPuff(Object& root) {
  Object* at = Object::Create("Burst", &root);
  at->GetTransform().SetLocalPosition(Vec3(0, 0.8f, 0));
  ParticleSystem* smoke = AddBurst(*at, "Puff", 12, Vec2(0.45f, 0.8f), Vec2(1, 2.5f), Vec2(0.45f, 0.8f),
                                   Color(0.92f, 0.88f, 0.78f, 0.8f), Color(0.8f, 0.75f, 0.65f, 0.7f));
  smoke->SetSprite(GameTextures::SoftDot().get());
  smoke->settings.sizeOverLifetimeEnd = 2;
  smoke->settings.drag = 2.5f;
  ParticleSystem* glints = AddBurst(*at, "Glints", 16, Vec2(0.4f, 0.7f), Vec2(3, 6), Vec2(0.2f, 0.35f),
                                    Color(1, 0.9f, 0.4f, 1), Color(1, 1, 0.8f, 1));
  glints->SetSprite(GameTextures::Sparkle().get());
  glints->settings.gravity = 6;
  // One second outlasts the slowest puff, which is gone after at most about 0.85: the burst's 0.05
  // duration plus a lifetime of 0.8. Raise it along with the lifetimes, or the effect is cut
  // short.
  MakePooledOneShot(root, 1.0f);
}

// The progress ring over an interaction: a world-space gauge 0.9 units
// across facing the screen, filled clockwise from the top.
void BuildCountdownTimer(Object& root) {
  root.GetTransform().SetRotation(engine::math::Euler(Global::CameraRotation));
  // Canvas units become hundredths of a world unit, so the 90 by 90 rectangle measures 0.9 across.
  root.GetTransform().SetLocalScale(Vec3(0.01f, 0.01f, 1));
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
  canvas->sortingLayer = engine::sorting::Marker;
  engine::UiRect::Of(root).sizeDelta = Vec2(90, 90);
  auto* timer = root.AddComponent<Items::CountdownTimer>();
  // Both discs use the same picture stretched over the root, so the fill covers the back exactly.
  // Neither takes touches.
  auto ring = [&root](const char* name, const Color& color) {
    Object* o = Object::Create(name, &root);
    engine::UiRect::Of(*o).Stretch();
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = GameTextures::GaugeDisc();
    image->color = color;
    image->raycastTarget = false;
    return image;
  };
  ring("Back", Color(0.05f, 0.05f, 0.08f, 0.6f));
  engine::Image* fill = ring("Fill", Color(0.45f, 1, 0.5f, 1));
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Radial360;
  fill->fillOrigin = engine::Image::RadialTop;
  fill->fillClockwise = true;
  // Starts empty, so a fresh ring shows only its dark back until the timer raises the amount.
  fill->SetFillAmount(0);
  timer->imageTimer = fill;
}

}  // namespace

// The builders are handed over as functions. The "Pooled/" names must match the ids in the game's
// pool list, which looks templates up by that prefix and leaves out those it cannot load.
void RegisterObjectiveTemplates() {
  engine::Resources::Register("Items/Door", BuildDoor);
  engine::Resources::Register("Items/Chest", BuildChest);
  engine::Resources::Register("Pooled/countdown_timer", BuildCountdownTimer);
  engine::Resources::Register("Pooled/loot_coin", BuildCoin);
  engine::Resources::Register("Pooled/loot_puff", BuildLootPuff);
}

}  // namespace Ombrel
