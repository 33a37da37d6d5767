/*
 * Redraws a two-point floor line every frame from its start object. Initialize chooses between
 * following a target and keeping a fixed direction; LateUpdate works out the direction, casts a
 * ray for a wall and sets both ends. Without a start or a line renderer it leaves the line as it
 * is.
 */
#include "actors/LineProjector.h"

#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/render/LineRenderer.h"

namespace Ombrel::Actors {

namespace {
// Raises the ray as well as the drawn line.
constexpr float kLift = 0.02f;
engine::Object* ObjectOf(engine::Transform* t) { return t ? &t->GameObject() : nullptr; }
}  // namespace

void LineProjector::Initialize(engine::Transform* start, engine::Transform* target) {
  startTransform = ObjectOf(start);
  targetTransform = ObjectOf(target);
}

void LineProjector::Initialize(engine::Transform* start, const engine::Vec3& dir) {
  startTransform = ObjectOf(start);
  // A target left from an earlier use would overwrite the given direction in LateUpdate.
  targetTransform.Reset();
  direction = dir;
}

void LineProjector::Awake() {
  lineRenderer = GetComponent<engine::LineRenderer>();
  if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(2);
}

void LineProjector::OnDisable() {
  startTransform.Reset();
  targetTransform.Reset();
  direction = engine::Vec3(0);
}

void LineProjector::LateUpdate() {
  engine::LineRenderer* line = lineRenderer.Get();
  engine::Object* start = startTransform.Get();
  if (!line || !start) return;
  const engine::Vec3 from = start->GetTransform().Position();
  if (engine::Object* target = targetTransform.Get()) {
    engine::Vec3 d = target->GetTransform().Position() - from;
    d.y = 0;
    // From (0, 1, 0) to (3, 5, 4) the flat difference is (3, 0, 4), giving (0.6, 0, 0.8). The
    // result is stored, so the line keeps its last direction if the target goes.
    direction = engine::math::Normalized(d);
  }
  const engine::Vec3 origin = from + engine::Vec3(0, kLift, 0);
  engine::RayHit hit;
  const bool blocked =
      glm::dot(direction, direction) > 0 &&
      engine::Physics::Raycast(engine::Ray{origin, direction}, &hit, raycastDistance,
                               engine::LayerMask::Of(engine::Layers::Default), engine::QueryTriggerInteraction::Ignore);
  // With a zero direction no ray is cast and both ends fall on origin.
  const engine::Vec3 end = blocked ? hit.point : origin + direction * raycastDistance;
  line->SetPosition(0, origin);
  line->SetPosition(1, end);
}

}  // namespace Ombrel::Actors
