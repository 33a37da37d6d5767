/*
 * Reads a running level for the planner without changing it. The constructor searches the stage
 * once and fixes the lists of watchers, lasers and chests; the other methods look only at those
 * lists. A watcher's index means the same thing in Describe, Poses, Record and Enemy, and beams
 * are numbered laser after laser. Entries whose object is gone keep their place, so these indices
 * stay valid for the whole session. Describe has to come before Record, which appends one frame at
 * a time to the forecast that Describe laid out.
 */
#include "bot/Observer.h"

#include <algorithm>
#include <cmath>

#include "actors/Actor.h"
#include "actors/Enemy.h"
#include "actors/Dog.h"
#include "actors/Sight.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/GameController.h"
#include "items/Chest.h"
#include "items/Door.h"
#include "items/Interactable.h"
#include "items/Laser.h"
#include "items/SurveillanceCamera.h"
#include "stage/Stage.h"

namespace Ombrel::Bot {

namespace {

// Degrees from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float YawOf(const engine::Vec3& v) { return std::atan2(v.x, v.z) * engine::math::Rad2Deg; }

// The trigger volume on `o` (the first), as a zone.
Observer::Zone TriggerZone(engine::Object& o) {
  std::vector<engine::Collider*> colliders;
  o.GetComponentsInChildren<engine::Collider>(colliders);
  Observer::Zone zone;
  for (engine::Collider* c : colliders) {
    // The search also returns colliders of child objects; only a trigger on `o` itself counts.
    // Without one the zone stays a point at the origin.
    if (!c->IsTrigger() || &c->GameObject() != &o) continue;
    engine::Vec3 centre, half;
    engine::Quat rotation;
    c->WorldBox(centre, rotation, half);
    zone.centre = {centre.x, centre.z};
    zone.half = {half.x, half.z};
    zone.yaw = YawOf(rotation * engine::Vec3(0, 0, 1));
    break;
  }
  return zone;
}

std::string NameOf(const Plexa::Item* item) {
  if (!item) return "";
  return item->Id().empty() ? item->GameObject().Name() : item->Id();
}

}  // namespace

bool Observer::Zone::Contains(engine::Vec2 p, float grow) const {
  const float r = yaw * engine::math::Deg2Rad;
  const engine::Vec2 d = p - centre;
  // Into the box's own axes: x' along its right, z' along its forward.
  const float x = d.x * std::cos(r) - d.y * std::sin(r);
  // With a yaw of 90 the box's forward is +x: an offset of (1, 0) gives x' = 0 and z' = 1.
  const float z = d.x * std::sin(r) + d.y * std::cos(r);
  // Within `grow` of the box, corners rounded as a round body touches them.
  const float ox = std::max(0.0f, std::abs(x) - half.x), oz = std::max(0.0f, std::abs(z) - half.y);
  // Only the part outside the box counts. For half sizes of 1 and a `grow` of 0.5, the local point
  // (1.3, 1.4) is in, as 0.09 + 0.16 is 0.25, but (1.5, 1.5) is out, as 0.25 + 0.25 is 0.5.
  return ox * ox + oz * oz <= grow * grow;
}

// Enemies go into watchers_ before cameras, and that order is the numbering other classes use, so
// a new kind of watcher put in between would shift the indices after it.
Observer::Observer(Plexa::Stage& stage) {
  engine::Object& root = stage.GameObject();
  std::vector<Actors::Enemy*> enemies;
  root.GetComponentsInChildren<Actors::Enemy>(enemies);
  for (Actors::Enemy* e : enemies) {
    Items::Actor* actor = e->GetActor();
    if (!actor) continue;
    const Forecast::Kind kind = dynamic_cast<Actors::Dog*>(e) ? Forecast::Kind::Dog : Forecast::Kind::Guard;
    watchers_.push_back({kind, actor, actor->GetSight(), NameOf(e)});
  }
  std::vector<Items::SurveillanceCamera*> cameras;
  root.GetComponentsInChildren<Items::SurveillanceCamera>(cameras);
  for (Items::SurveillanceCamera* c : cameras)
    if (!c->data.empty()) watchers_.push_back({Forecast::Kind::Camera, nullptr, c->GetSight(), NameOf(c)});
  std::vector<Items::Laser*> lasers;
  root.GetComponentsInChildren<Items::Laser>(lasers);
  // The beam count is taken once, so Describe and Record step through the same number of beams
  // even if the laser has gone since.
  for (Items::Laser* l : lasers) lasers_.push_back({l, static_cast<int>(l->laserData.size())});
  std::vector<Items::Chest*> chests;
  root.GetComponentsInChildren<Items::Chest>(chests);
  for (Items::Chest* c : chests) {
    chests_.emplace_back(c);
    chestZones_.push_back(TriggerZone(c->GameObject()));
  }
  std::vector<Items::Door*> doors;
  root.GetComponentsInChildren<Items::Door>(doors);
  if (!doors.empty()) {
    door_ = doors.back();  // the exit is the last one spawned
    doorZone_ = TriggerZone(doors.back()->GameObject());
  }
  std::vector<engine::Collider*> colliders;
  root.GetComponentsInChildren<engine::Collider>(colliders);
  bool first = true;
  for (engine::Collider* c : colliders) {
    if (c->IsTrigger() || c->GameObject().GetComponent<Items::Actor>()) continue;
    engine::Vec3 lo, hi;
    c->WorldBounds(lo, hi);
    // The first collider sets both corners. Starting from the default (0, 0) would stretch the
    // bounds to the origin for a level that lies away from it.
    if (first) min_ = {lo.x, lo.z}, max_ = {hi.x, hi.z}, first = false;
    min_ = glm::min(min_, engine::Vec2(lo.x, lo.z));
    max_ = glm::max(max_, engine::Vec2(hi.x, hi.z));
  }
}

Forecast Observer::Describe() const {
  Forecast f;
  for (const Watched& w : watchers_) {
    Forecast::Watcher& out = f.watchers.emplace_back();
    out.kind = w.kind;
    out.name = w.name;
    out.killable = w.kind != Forecast::Kind::Camera;
    // A watcher without a sight still gets its entry, with the default field of view and reach, to
    // keep the indices in step.
    if (const Actors::Sight* s = w.sight.Get()) {
      out.fieldOfView = s->fieldOfView;
      out.reach = s->distance;
    }
  }
  for (const Lasers& l : lasers_)
    for (int i = 0; i < l.beams; ++i) {
      Forecast::Beam& beam = f.beams.emplace_back();
      if (const Items::Laser* laser = l.laser.Get()) {
        beam.from = {laser->StartPoint(i).x, laser->StartPoint(i).z};
        beam.to = {laser->EndPoint(i).x, laser->EndPoint(i).z};
      }
    }
  return f;
}

void Observer::Poses(std::vector<Forecast::Pose>& out) const {
  out.clear();
  const GameController* game = GameController::Instance();
  // While the alert is on, no watcher is marked as seeing, whatever its own state.
  const bool onAlert = game && game->IsOnAlert();
  for (const Watched& w : watchers_) {
    Forecast::Pose& p = out.emplace_back();
    const Actors::Sight* sight = w.sight.Get();
    const Items::Actor* actor = w.actor.Get();
    if (!sight) continue;  // gone: not alive
    const engine::Transform& t = sight->GetTransform();
    // Position and yaw come from the sight's own transform, not the actor's, with the sight's
    // angle offset turned in about the vertical axis.
    p.position = {t.Position().x, t.Position().z};
    p.yaw = YawOf(engine::math::Euler(0, sight->angleOffset, 0) * t.Forward());
    p.alive = w.kind == Forecast::Kind::Camera || (actor && !actor->IsDead());
    // Cameras have no actor, so they are not idle here.
    p.idle = actor && actor->IsIdle();
    p.seeing = p.alive && !onAlert && sight->IsActiveAndEnabled();
  }
}

void Observer::Record(Forecast& forecast) const {
  std::vector<Forecast::Pose> poses;
  Poses(poses);
  for (size_t i = 0; i < poses.size() && i < forecast.watchers.size(); ++i)
    forecast.watchers[i].poses.push_back(poses[i]);
  // `b` runs on across the lasers, matching the flat list from Describe: lasers of 2 and 3 beams
  // fill entries 0 to 1 and 2 to 4. A laser that is gone records its beams as unlit.
  size_t b = 0;
  for (const Lasers& l : lasers_)
    for (int i = 0; i < l.beams && b < forecast.beams.size(); ++i, ++b) {
      const Items::Laser* laser = l.laser.Get();
      forecast.beams[b].lit.push_back(laser && laser->IsBeamOn(i) ? 1 : 0);
    }
  ++forecast.frames;
}

Items::Actor* Observer::Enemy(size_t watcher) const {
  return watcher < watchers_.size() ? watchers_[watcher].actor.Get() : nullptr;
}

Items::Chest* Observer::Chest(size_t i) const { return i < chests_.size() ? chests_[i].Get() : nullptr; }

bool Observer::IsDoorBlocker(const engine::Collider& c) const {
  const Items::Door* d = door_.Get();
  return d && d->colliderDoor.Get() == &c;
}

}  // namespace Ombrel::Bot
