#include "templates/SecurityTemplates.h"

#include <string>

#include "actors/Actor.h"
#include "actors/Sight.h"
#include "content/rigs/SecurityRigs.h"
#include "content/sounds/SoundRecipes.h"
#include "content/textures/GameTextures.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/render/LineRenderer.h"
#include "items/Laser.h"
#include "items/SurveillanceCamera.h"
#include "templates/SightTemplates.h"

namespace Ombrel {
namespace {

using engine::Object;
using engine::Vec3;

constexpr float kBeamWidth = 0.5f;
constexpr float kBeamSpacing = 1.2f;

// One beam: an emitter post at `foot`, and the glowing line with its hum on
// an object of its own (switched on and off with the beam). Until the laser
// measures it, the line is a short stub out of the lens.
Items::Laser::Data AddBeam(Object& root, const Vec3& foot, int index) {
  Items::Laser::Data d;
  Object* emitter = SecurityRigs::BuildLaserEmitter(root, foot);
  d.laserPoint = emitter;
  Object* beam = Object::Create("Beam" + std::to_string(index), &root);
  auto* line = beam->AddComponent<engine::LineRenderer>();
  line->SetSprite(GameTextures::LaserBeam().get());
  line->startWidth = line->endWidth = kBeamWidth;
  line->useWorldSpace = false;
  line->SetPositionCount(2);
  const Vec3 lens = foot + Vec3(0, SecurityRigs::kBeamHeight, 0.14f);
  line->SetPosition(0, lens);
  line->SetPosition(1, lens + Vec3(0, 0, 1));
  d.laserLine = line;
  SecurityRigs::AddLensGlow(*beam, foot);
  auto* hum = beam->AddComponent<engine::AudioSource>();
  hum->clip = SoundRecipes::Get("laser_hum");
  hum->loop = true;
  hum->playOnAwake = true;
  hum->SetVolume(0);  // the laser sets it from the player's distance
  d.laserHum = hum;
  return d;
}

void BuildLaser(Object& root) {
  auto* laser = root.AddComponent<Items::Laser>();
  laser->laserData.push_back(AddBeam(root, Vec3(0), 0));
}

void BuildLaserTriple(Object& root) {
  auto* laser = root.AddComponent<Items::Laser>();
  for (int i = 0; i < 3; ++i)
    laser->laserData.push_back(AddBeam(root, Vec3(kBeamSpacing * static_cast<float>(i - 1), 0, 0), i));
}

// The camera watches through a Sight, which needs an Actor: a passive one,
// so it carries no markers and no query or target ever lists it.
void BuildSurveillanceCamera(Object& root) {
  engine::Object* head = SecurityRigs::BuildSurveillanceCamera(root);
  AddSight(root, SightLook::SurveillanceCamera());
  root.AddComponent<Items::Actor>()->isPassive = true;
  auto* camera = root.AddComponent<Items::SurveillanceCamera>();
  camera->itemToRotate = head;
  camera->lookAtEase = engine::Ease::InOutSine;
  camera->lookAtDuration = 0.8f;
  camera->itemRotation = Vec3(0);
}


}  // namespace

void RegisterSecurityTemplates() {
  engine::Resources::Register("Items/Laser", BuildLaser);
  engine::Resources::Register("Items/LaserTriple", BuildLaserTriple);
  engine::Resources::Register("Items/SurveillanceCamera", BuildSurveillanceCamera);
}

}  // namespace Ombrel
