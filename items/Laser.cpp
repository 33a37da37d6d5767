/*
 * Runs a set of laser beams that raise the stage's Alarm when the player touches a lit one. Start
 * measures each beam once against the walls and fills the per-beam arrays; from then on Update
 * times the cycling beams, tests for the player with CheckBeam and keeps the hum in step.
 * OnStageReady supplies the alarm, which works both ways: beams raise it, and once it is in force
 * Update turns the beams off and does no more.
 */
#include "items/Laser.h"

#include <algorithm>
#include <string>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "alarm/Alarm.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "framework/AudioManager.h"
#include "stage/Payload.h"
#include "stage/PayloadSchema.h"
#include "stage/Stage.h"

namespace Ombrel::Items {

using engine::Vec3;

namespace {
const int kWallMask = engine::LayerMask::Of(engine::Layers::Default);
const int kActorMask = engine::LayerMask::Of(engine::Layers::Actor);

// The distance from `p` to the segment a-b.
float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  // t is how far along the segment the nearest point lies, held to 0..1 so that points past an end
  // measure to that end: from (0, 0, 0) to (10, 0, 0), a point at (12, 0, 0) gives 1.2, held to 1,
  // and a distance of 2. Equal ends would divide by 0, so t is 0 then.
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? engine::math::Clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
  return glm::length(p - (a + ab * t));
}
}  // namespace

// Reading, writing and describing all take their fields from DataSerialized::Columns(), so the
// three stay in step.
void Laser::Deserialize(const std::string& text) {
  Plexa::ReadColumnsOver<DataSerialized>(text, DataSerialized::Columns(), laserData, "the laser has beams");
}

std::string Laser::Serialize() { return Plexa::WriteColumns<DataSerialized>(laserData, DataSerialized::Columns()); }

void Laser::DescribePayload(std::vector<Plexa::PayloadField>& out) {
  out = Plexa::DescribePayload(Plexa::ToColumns<DataSerialized>(laserData, DataSerialized::Columns()));
}

void Laser::Start() {
  // arraySize_ and the arrays below are sized once here, so laserData must keep its length
  // afterwards.
  arraySize_ = static_cast<int>(laserData.size());
  const size_t n = laserData.size();
  startPoint_.assign(n, Vec3(0));
  endPoint_.assign(n, Vec3(0));
  result_.assign(n, engine::RayHit{});
  counterLaserDuration_.assign(n, 0.0f);
  turnOffDuration_.assign(n, 0.0f);
  finalDuration_.assign(n, 0.0f);
  for (int i = 0; i < arraySize_; ++i) {
    const Data& d = laserData[i];
    turnOffDuration_[i] = d.startDelay + d.duration;
    finalDuration_[i] = d.startDelay + d.duration + d.interval;
    const engine::Object* emitter = d.laserPoint.Get();
    if (!emitter) continue;
    const engine::Transform& t = emitter->GetTransform();
    const Vec3 from = t.Position();
    // The beam ends at the wall it meets now; a wall that moves later does not change it. On a
    // miss both points stay at 0, which CheckBeam and FollowHum take as no beam.
    if (engine::Physics::Raycast(engine::Ray{from, t.Forward()}, &result_[i], kMaxBeamLength, kWallMask,
                                 engine::QueryTriggerInteraction::Ignore)) {
      startPoint_[i] = from;
      endPoint_[i] = result_[i].point;
      if (engine::LineRenderer* line = d.laserLine.Get()) {
        line->useWorldSpace = true;
        line->SetPositionCount(2);
        line->SetPosition(0, startPoint_[i]);
        line->SetPosition(1, endPoint_[i]);
      }
    } else {
      engine::Log::Warning("Laser '" + Id() + "': beam " + std::to_string(i) + " meets no wall within " +
                           std::to_string(static_cast<int>(kMaxBeamLength)) + " units and detects nothing");
    }
    // Lit is dangerous: a cycling beam waits dark for its first lit phase.
    SetBeam(i, d.turnOnLaser);
  }
  started_ = true;
}

bool Laser::IsBeamOn(int i) const {
  if (i < 0 || i >= static_cast<int>(laserData.size())) return false;
  const engine::LineRenderer* line = laserData[i].laserLine.Get();
  return line && line->GameObject().ActiveSelf();
}

void Laser::SetBeam(int i, bool on) {
  engine::LineRenderer* line = laserData[i].laserLine.Get();
  if (!line) return;
  engine::Object& o = line->GameObject();
  if (o.ActiveSelf() == on) return;
  if (on) FollowHum(i);  // the hum starts at the right volume
  o.SetActive(on);       // a hum on the same object starts and stops with it
}

void Laser::FollowHum(int i) {
  engine::AudioSource* hum = laserData[i].laserHum.Get();
  if (!hum) return;
  const Actor* player = Actors::Player::PlayerActor();
  float volume = 0;
  if (player && humReach > 0 && startPoint_[i] != endPoint_[i]) {
    const float d = DistanceToSegment(player->GetTransform().Position(), startPoint_[i], endPoint_[i]);
    // With humReach 10 and the player 5 away, near is 0.5 and the hum plays at a quarter of
    // humVolume.
    const float near = 1.0f - engine::math::Clamp01(d / humReach);
    volume = humVolume * near * near;
  }
  hum->SetVolume(volume);
  const bool sfxMuted = Mirel::AudioManager::HasInstance() && Mirel::AudioManager::Instance()->IsSFXMuted();
  if (hum->Mute() != sfxMuted) hum->SetMute(sfxMuted);
}

void Laser::CheckBeam(int i) {
  const Vec3& from = startPoint_[i];
  const Vec3 d = endPoint_[i] - from;
  const float length = glm::length(d);
  if (!(length > 0)) return;  // a beam that met no wall
  const Actors::Player* player = Actors::Player::Instance();
  if (!player) return;
  const engine::Object* body = &player->GameObject();
  const int n = engine::Physics::RaycastAll(engine::Ray{from, d / length}, hitInfo.data(), kMaxHits, length,
                                            kActorMask, engine::QueryTriggerInteraction::Ignore);
  // The hits are searched for the player's own object, as other actors may stand in the beam too.
  for (int h = 0; h < n; ++h)
    if (&hitInfo[h].collider->GameObject() == body) {
      if (Alarm* a = alarm_.Get()) a->Raise();
      return;
    }
}

void Laser::OnStageReady() {
  if (Stage()) alarm_ = &Alarm::On(Stage()->GameObject());
}

void Laser::Update() {
  if (!started_) return;
  if (switchedOff_) return;
  // Tested before the beams, so an alarm raised below turns them off in a later frame.
  if (const Alarm* a = alarm_.Get(); a && a->IsInForce()) {
    for (int i = 0; i < arraySize_; ++i) SetBeam(i, false);
    switchedOff_ = true;  // for good, also once the alert is over
    return;
  }
  const float dt = engine::Time::DeltaTime();
  for (int i = 0; i < arraySize_; ++i) {
    const Data& d = laserData[i];
    if (d.turnOnLaser) {
      CheckBeam(i);
    } else {
      float& c = counterLaserDuration_[i];
      c += dt;
      // A startDelay of 1, duration of 2 and interval of 3 give limits of 3 and 6: lit from 1 to
      // 3, dark until 6, then from 0 again, so the delay is repeated in each cycle. The longest
      // limit is tested first because a counter past it is past the others too.
      if (c >= finalDuration_[i]) {
        c = 0;  // the beam keeps its state in this frame
      } else if (c >= turnOffDuration_[i]) {
        SetBeam(i, false);
      } else if (c >= d.startDelay) {
        SetBeam(i, true);
        CheckBeam(i);
      }
    }
    if (IsBeamOn(i)) FollowHum(i);
  }
}

}  // namespace Ombrel::Items
