/*
 * Works out a virtual camera's pose and lens each time UpdateState runs, in the order body, aim,
 * noise, finalize, calling the extensions after each stage. The body stage follows a target or
 * takes the object's own position, and the aim stage starts from that result. Damping eases from
 * the previous raw pose, which the end of each update stores.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/RigExtension.h"
#include "engine/camera/RigNoise.h"
#include "engine/camera/RigRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// The share of a gap closed in `dt` when `damping` seconds close ~99% of it.
float Blend(float damping, float dt) {
  // Damping 1 and dt 0.1 give about 0.37. Zero damping or a negative step closes the whole gap.
  if (damping <= 0 || dt < 0) return 1;
  return 1 - std::exp(-4.605f * dt / damping);
}
}  // namespace

void VirtualCamera::OnEnable() {
  GetRuntime().GetSystem<RigRegistry>().Add(this);
  // Makes the first update after enabling jump to the goal instead of easing from an old pose.
  previousValid_ = false;
}
void VirtualCamera::OnDisable() {
  if (auto* r = GetRuntime().FindSystem<RigRegistry>()) r->Remove(this);
}

void VirtualCamera::AddExtension(RigExtension* e) {
  if (std::find(extensions_.begin(), extensions_.end(), e) == extensions_.end()) extensions_.push_back(e);
}
void VirtualCamera::RemoveExtension(RigExtension* e) { std::erase(extensions_, e); }

RigNoise* VirtualCamera::Noise() const { return GetComponent<RigNoise>(); }

void VirtualCamera::Invoke(RigStage stage, float dt) {
  // The size is read again each turn, so an extension added by a callback is called too.
  for (size_t i = 0; i < extensions_.size(); ++i) {
    RigExtension* e = extensions_[i];
    if (!e->IsDestroying()) e->PostPipelineStageCallback(*this, stage, state_, dt);
  }
}

void VirtualCamera::UpdateState(float dt) {
  Transform& self = GetTransform();
  const bool damp = previousValid_ && dt >= 0;
  state_.lens = lens;
  state_.positionCorrection = Vec3(0);
  state_.orientationCorrection = math::Identity();

  // Body
  if (Transform* f = Follow()) {
    const Vec3 goal = f->Position() + followOffset;
    if (damp) {
      const Vec3 p = previousPosition_;
      state_.rawPosition = Vec3(p.x + (goal.x - p.x) * Blend(damping.x, dt), p.y + (goal.y - p.y) * Blend(damping.y, dt),
                                p.z + (goal.z - p.z) * Blend(damping.z, dt));
    } else {
      state_.rawPosition = goal;
    }
  } else {
    state_.rawPosition = self.Position();
  }
  Invoke(RigStage::Body, dt);

  // Aim
  if (Transform* l = LookAt()) {
    const Vec3 dir = l->Position() - state_.rawPosition;
    // A target at the camera's position gives no direction, so the last raw orientation stays.
    Quat goal = state_.rawOrientation;
    if (glm::length(dir) > 1e-5f) {
      const Vec3 d = glm::normalize(dir);
      // When looking almost straight up or down, the y axis would make the cross product vanish.
      const Vec3 up = std::abs(d.y) > 0.999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
      // Left-handed look rotation: +z along d.
      const Vec3 x = glm::normalize(glm::cross(up, d));
      const Vec3 y = glm::cross(d, x);
      goal = glm::quat_cast(glm::mat3(x, y, d));
    }
    state_.rawOrientation = damp ? glm::slerp(previousOrientation_, goal, Blend(aimDamping, dt)) : goal;
  } else {
    state_.rawOrientation = self.Rotation();
  }
  Invoke(RigStage::Aim, dt);

  // Noise
  if (RigNoise* n = Noise(); n && n->IsActiveAndEnabled()) n->Apply(state_, std::max(0.0f, dt));
  Invoke(RigStage::Noise, dt);

  Invoke(RigStage::Finalize, dt);

  // Only the raw pose is kept, so noise does not feed into the next frame's damping.
  previousPosition_ = state_.rawPosition;
  previousOrientation_ = state_.rawOrientation;
  previousValid_ = true;
  // The virtual camera's own object follows its raw pose.
  self.SetPositionAndRotation(state_.rawPosition, state_.rawOrientation);
}

}  // namespace engine
