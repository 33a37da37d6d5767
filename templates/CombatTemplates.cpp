/*
 * Assembles the objects of gunplay out of engine components and particle bursts. The registered
 * builders each fill the root object they are handed: the bullet, the aim line and three impacts,
 * which share one builder and differ only in colours and gravity. The muzzle flash and the running
 * dust take another route: the code that builds a character calls them directly, and each adds a
 * child to an existing object and returns it switched off, for the caller to keep and switch on.
 */
#include "templates/CombatTemplates.h"

#include <memory>
#include <string>
#include <string_view>

#include "actors/LineProjector.h"
#include "actors/ProjectileForward.h"
#include "content/sounds/SoundRecipes.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/Billboard.h"
#include "presentation/ParticleRestart.h"
#include "templates/ParticleParts.h"

namespace Ombrel {
namespace {

using engine::Color;
using engine::Object;
using engine::ParticleSystem;
using engine::Vec2;
using engine::Vec3;

// A bullet: a bright head with a short tracer behind it, on a kinematic body
// whose small trigger sphere finds what it strikes. On "Ignore Raycast", so
// sight rays and aim lines pass it.
void BuildProjectile(Object& root) {
  root.SetLayer(engine::Layers::IgnoreRaycast);
  auto* rb = root.AddComponent<engine::RigidBody>();
  // Kinematic and without gravity, so no force bends the flight; interpolation smooths the drawn
  // motion between physics steps.
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  rb->SetInterpolation(engine::BodyInterpolation::Interpolate);
  auto* sphere = root.AddComponent<engine::SphereCollider>();
  sphere->SetRadius(0.12f);
  sphere->SetTrigger(true);
  auto* bullet = root.AddComponent<Actors::ProjectileForward>();
  bullet->velocity = 24;
  bullet->knockbackDistance = 10;
  bullet->hitBodyClip = SoundRecipes::Get("bullet_hit_body");
  bullet->hitWallClip = SoundRecipes::Get("bullet_hit_wall");

  Object* tracer = Object::Create("Tracer", &root);
  auto* line = tracer->AddComponent<engine::LineRenderer>();
  line->SetSprite(GameTextures::White().get());
  // The points are in the bullet's own space, so the tracer moves and turns with it. It starts 1.2
  // behind the origin, thin and fully transparent, and widens to 0.14 at the opaque end under the
  // head.
  line->useWorldSpace = false;
  line->SetPositionCount(2);
  line->SetPosition(0, Vec3(0, 0, -1.2f));
  line->SetPosition(1, Vec3(0));
  line->startWidth = 0.03f;
  line->endWidth = 0.14f;
  line->startColor = Color(1, 0.7f, 0.2f, 0);
  line->endColor = Color(1, 0.92f, 0.55f, 1);

  Object* head = Object::Create("Head", &root);
  head->GetTransform().SetLocalScale(Vec3(0.5f));
  auto* glow = head->AddComponent<engine::SpriteRenderer>();
  glow->SetSprite(GameTextures::SoftDot());
  glow->color = Color(1, 0.97f, 0.8f, 1);
  glow->sortingOrder = 2;  // over its tracer
  head->AddComponent<Billboard>();
}

// The aim line of a ranged guard: a thin red ribbon on the floor, fading
// towards its end.
void BuildAimLine(Object& root) {
  root.SetLayer(engine::Layers::IgnoreRaycast);
  // Only the look is set here, with no end points, unlike the tracer above.
  auto* line = root.AddComponent<engine::LineRenderer>();
  line->SetSprite(GameTextures::White().get());
  line->startWidth = 0.09f;
  line->endWidth = 0.06f;
  line->startColor = Color(1, 0.12f, 0.08f, 0.95f);
  line->endColor = Color(1, 0.12f, 0.08f, 0.5f);
  line->sortingLayer = engine::sorting::Cone;
  line->sortingOrder = 5;
  root.AddComponent<Actors::LineProjector>();
}

// An impact: a flash, flying bits and a puff, `kImpactHeight` above the
// effect's origin, given back to the pool when it has played.
void BuildImpact(Object& root, Color bits, Color bitsB, Color puff, float gravity) {
  // The bursts hang on a raised child rather than on the root, so the root can be placed at the
  // struck object's origin and the effect still shows 1.4 above it.
  Object* at = Object::Create("Burst", &root);
  at->GetTransform().SetLocalPosition(Vec3(0, kImpactHeight, 0));
  ParticleSystem* flash = AddBurst(*at, "Flash", 1, Vec2(0.08f, 0.08f), Vec2(0, 0), Vec2(0.7f, 0.7f),
                                   Color(1, 0.95f, 0.8f, 1), Color(1, 0.95f, 0.8f, 1));
  flash->SetSprite(GameTextures::Sparkle().get());
  // Below 1 the flash shrinks as it ages, while the puff's 2.2 further down makes it swell.
  flash->settings.sizeOverLifetimeEnd = 0.4f;
  ParticleSystem* sparks = AddBurst(*at, "Bits", 14, Vec2(0.15f, 0.35f), Vec2(3, 7), Vec2(0.05f, 0.09f), bits, bitsB);
  sparks->settings.gravity = gravity;
  sparks->settings.renderMode = ParticleSystem::RenderMode::Stretched;
  sparks->settings.lengthScale = 0.03f;
  ParticleSystem* smoke = AddBurst(*at, "Puff", 5, Vec2(0.35f, 0.55f), Vec2(0.3f, 0.9f), Vec2(0.25f, 0.4f), puff, puff);
  smoke->settings.sizeOverLifetimeEnd = 2.2f;
  smoke->SetSprite(GameTextures::SoftDot().get());
  // The time has to outlast the slowest burst: the puff lives up to 0.55, just under this 0.6.
  // Lengthen the puff and this must grow too, or the effect goes back to the pool while still
  // visible.
  MakePooledOneShot(root, 0.6f);
}

}  // namespace

void RegisterCombatTemplates() {
  engine::Resources::Register("Pooled/projectile_1", BuildProjectile);
  engine::Resources::Register("Pooled/aim_1", BuildAimLine);
  // The lambdas bind colours and gravity, since a registered builder takes only the root. Bits
  // from a body fall with gravity 6 and chips from a wall with 9, so the chips drop faster.
  engine::Resources::Register("Pooled/bullet_hit_player", [](Object& root) {
    BuildImpact(root, Color(0.9f, 0.1f, 0.08f, 1), Color(1, 0.45f, 0.2f, 1), Color(0.8f, 0.3f, 0.25f, 0.5f), 6);
  });
  engine::Resources::Register("Pooled/bullet_hit_enemy", [](Object& root) {
    BuildImpact(root, Color(0.75f, 0.05f, 0.05f, 1), Color(1, 0.3f, 0.15f, 1), Color(0.6f, 0.15f, 0.12f, 0.5f), 6);
  });
  engine::Resources::Register("Pooled/bullet_hit_wall", [](Object& root) {
    BuildImpact(root, Color(1, 0.85f, 0.4f, 1), Color(1, 1, 0.85f, 1), Color(0.7f, 0.68f, 0.62f, 0.6f), 9);
  });
}

Object* AddMuzzleFlash(Object& muzzle) {
  // A one-shot burst that plays again each time the flash is switched on.
  Object* flash = Object::Create("MuzzleFlash", &muzzle);
  ParticleSystem* star = AddBurst(*flash, "Star", 2, Vec2(0.07f, 0.09f), Vec2(0, 0.3f), Vec2(0.45f, 0.7f),
                                  Color(1, 0.95f, 0.6f, 1), Color(1, 0.75f, 0.3f, 1));
  star->SetSprite(GameTextures::Sparkle().get());
  star->settings.shape = ParticleSystem::Shape::Point;
  // Local space keeps the star on the muzzle while the shooter moves or turns.
  star->settings.space = ParticleSystem::Space::Local;
  ParticleSystem* sparks = AddBurst(*flash, "Sparks", 5, Vec2(0.05f, 0.1f), Vec2(2, 4), Vec2(0.03f, 0.05f),
                                    Color(1, 0.9f, 0.5f, 1), Color(1, 0.7f, 0.3f, 1));
  sparks->settings.shape = ParticleSystem::Shape::Cone;
  sparks->settings.shapeAngle = 20;
  sparks->settings.renderMode = ParticleSystem::RenderMode::Stretched;
  sparks->settings.lengthScale = 0.02f;
  // A quarter turn about x carries +y onto +z, so the 20 degree cone opens forwards from the
  // muzzle.
  sparks->GetTransform().SetLocalRotation(engine::math::Euler(90, 0, 0));  // the cone's +y along the barrel
  flash->AddComponent<ParticleRestart>();
  // Left off so that building a character fires no flash. To replay the burst the object has to be
  // switched off and on again, as it is the switching on that restarts it.
  flash->SetActive(false);
  return flash;
}

Object* AddRunDust(Object& root) {
  ParticleSystem* ps = AddEmitter(root, "RunDust", 0, 24, Vec2(0.45f, 0.7f), Vec2(0.2f, 0.6f), Vec2(0.25f, 0.4f),
                                  Color(0.72f, 0.68f, 0.6f, 0.55f), Color(0.6f, 0.56f, 0.5f, 0.45f),
                                  ParticleSystem::Shape::Circle);
  Object* dust = &ps->GameObject();
  dust->GetTransform().SetLocalPosition(Vec3(0, 0.05f, -0.15f));
  ParticleSystem::Settings& s = ps->settings;
  // Puffs come from distance covered, not time: at 2.5 per unit, a run of 4 units leaves about 10,
  // however long it takes.
  s.rateOverDistance = 2.5f;
  s.shapeRadius = 0.15f;
  s.sizeOverLifetimeEnd = 2;
  s.velocityOverLifetime = Vec3(0, 0.3f, 0);
  ps->SetSprite(GameTextures::SoftDot().get());
  // The caller gets the emitter's own object, so switching it on or off controls the dust alone
  // and not the character.
  dust->SetActive(false);
  return dust;
}

}  // namespace Ombrel
