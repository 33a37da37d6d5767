/*
 * Collects the rig's transforms by name and blends weighted poses into them. BeginPose clears the
 * sums, Accumulate adds one clip's share to a part, and ApplyPose normalizes the sums and writes
 * them to the transforms. Rest poses are read at binding, so Bind must run while the rig stands at
 * rest.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

void Animator::Awake() { Bind(); }

// Walks depth first, parent before children. Binding again renumbers the parts and drops their
// animated marks.
void Animator::Bind() {
  parts_.clear();
  struct Walk {
    static void Add(std::vector<Part>& out, Transform& t) {
      Part p;
      p.name = t.GameObject().Name();
      p.transform = &t;
      p.restPosition = t.LocalPosition();
      p.restRotation = t.LocalRotation();
      out.push_back(std::move(p));
      for (Transform* c : t.Children()) Add(out, *c);
    }
  };
  Walk::Add(parts_, GetTransform());
}

int Animator::PartIndex(std::string_view name) const {
  // With duplicate names the first part in walk order wins.
  for (size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i].name == name) return static_cast<int>(i);
  return -1;
}

Transform* Animator::PartTransform(std::string_view name) const {
  const int i = PartIndex(name);
  return i < 0 ? nullptr : parts_[static_cast<size_t>(i)].transform;
}

void Animator::BeginPose() {
  for (Part& p : parts_) {
    p.position = Vec3(0);
    p.rotation = Vec4(0);
    p.weight = 0;
  }
}

void Animator::Accumulate(int part, const Vec3& position, bool hasPosition, const Quat& rotation, float weight) {
  if (part < 0 || part >= static_cast<int>(parts_.size()) || weight <= 0) return;
  Part& p = parts_[static_cast<size_t>(part)];
  // A clip that only rotates contributes the rest position, so its weight does not pull the part
  // towards the origin.
  p.position += (hasPosition ? position : p.restPosition) * weight;
  Vec4 q(rotation.x, rotation.y, rotation.z, rotation.w);
  // Keep every contribution in one hemisphere so the blend takes the short way.
  const Vec4 ref = p.weight > 0 ? p.rotation
                                : Vec4(p.restRotation.x, p.restRotation.y, p.restRotation.z, p.restRotation.w);
  if (glm::dot(ref, q) < 0) q = -q;
  p.rotation += q * weight;
  p.weight += weight;
}

void Animator::MarkAnimated(int part) {
  if (part >= 0 && part < static_cast<int>(parts_.size())) parts_[static_cast<size_t>(part)].animated = true;
}

void Animator::ApplyPose() {
  for (Part& p : parts_) {
    if (!p.transform) continue;
    if (p.weight <= 0) {
      // Parts that no clip was bound to are left alone, so other code can move them.
      if (p.animated) p.transform->SetLocalPositionAndRotation(p.restPosition, p.restRotation);
      continue;
    }
    // At a total weight of 0.25 the rest pose supplies the other 0.75, so a clip fades in from
    // rest.
    if (p.weight < 1) {
      const float rest = 1 - p.weight;
      Vec4 q(p.restRotation.x, p.restRotation.y, p.restRotation.z, p.restRotation.w);
      if (glm::dot(p.rotation, q) < 0) q = -q;
      p.rotation += q * rest;
      p.position += p.restPosition * rest;
      p.weight = 1;
    }
    // Weights may add up to more than 1: positions 2 and 4 at full weight sum to 6, and 6 / 2
    // gives 3.
    const Vec3 pos = p.position / p.weight;
    // The summed quaternion is not of unit length; a zero sum has no direction, so the rest
    // rotation stands in.
    const float len = glm::length(p.rotation);
    const Quat rot = len > 0 ? math::QuatXYZW(p.rotation.x / len, p.rotation.y / len, p.rotation.z / len,
                                             p.rotation.w / len)
                             : p.restRotation;
    p.transform->SetLocalPositionAndRotation(pos, rot);
  }
}

}  // namespace engine
