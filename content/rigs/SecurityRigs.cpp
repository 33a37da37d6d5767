/*
 * Assembles the laser emitter and the wall camera as small trees of named objects under a parent
 * the caller gives. Each builder fetches one common set of meshes and materials, made on first
 * use, so copies of a device differ only in their objects. Empty nodes serve as anchors and
 * pivots, and drawable parts hang under them. The builders return the node a caller has to work
 * with: the beam's start or the camera's turning head.
 */
#include "content/rigs/SecurityRigs.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace Ombrel {
namespace {

using engine::Color;
using engine::Object;
using engine::Primitives;
using engine::Vec3;
namespace math = engine::math;

struct Looks {
  std::shared_ptr<engine::Material> casing, shell, trim, lens, glow;
  std::shared_ptr<engine::Mesh> post, postCap, lensDisc, lensGlow, plate, arm, body, hood, eye, pupil, light;
};

std::shared_ptr<engine::Material> Surface(const Color& c, bool lit, const char* name) {
  auto m = engine::Material::Create(c);
  m->lit = lit;
  m->name = name;
  return m;
}

// The casing material doubles as the mark that the set is filled. Since the materials are shared,
// recolouring one changes every device that uses it.
const Looks& Shared() {
  static Looks l;
  if (l.casing) return l;
  l.casing = Surface(Color(0.62f, 0.64f, 0.68f, 1), true, "device casing");
  l.shell = Surface(Color(0.9f, 0.9f, 0.88f, 1), true, "camera shell");
  l.trim = Surface(Color(0.16f, 0.17f, 0.2f, 1), true, "device trim");
  l.lens = Surface(Color(0.08f, 0.09f, 0.12f, 1), true, "device lens");
  l.glow = Surface(Color(1.0f, 0.18f, 0.14f, 1), false, "device light");
  l.post = Primitives::Box(Vec3(0.22f, 1.1f, 0.2f));
  l.postCap = Primitives::Box(Vec3(0.3f, 0.08f, 0.28f));
  l.lensDisc = Primitives::Cylinder(0.09f, 0.04f, 12);
  l.lensGlow = Primitives::Sphere(0.07f, 10, 8);
  l.plate = Primitives::Box(Vec3(0.32f, 0.36f, 0.05f));
  l.arm = Primitives::Box(Vec3(0.08f, 0.08f, 0.3f));
  l.body = Primitives::Box(Vec3(0.34f, 0.28f, 0.56f));
  l.hood = Primitives::Box(Vec3(0.4f, 0.05f, 0.58f));
  l.eye = Primitives::Cylinder(0.12f, 0.05f, 16);
  l.pupil = Primitives::Cylinder(0.055f, 0.02f, 12);
  l.light = Primitives::Sphere(0.045f, 8, 6);
  return l;
}

Object* Node(const char* name, Object& parent, const Vec3& at, const Vec3& euler = Vec3(0)) {
  Object* o = Object::Create(name, &parent);
  o->GetTransform().SetLocalPositionAndRotation(at, math::Euler(euler));
  return o;
}

void Mesh(const char* name, Object& parent, const std::shared_ptr<engine::Mesh>& mesh,
          const std::shared_ptr<engine::Material>& material, const Vec3& at, const Vec3& euler = Vec3(0)) {
  Object* o = Node(name, parent, at, euler);
  o->AddComponent<engine::MeshFilter>()->mesh = mesh;
  o->AddComponent<engine::MeshRenderer>()->material = material;
}

}  // namespace

Object* SecurityRigs::BuildLaserEmitter(Object& parent, const Vec3& foot) {
  const Looks& l = Shared();
  Object* post = Node("Emitter", parent, foot);
  Mesh("Post", *post, l.post, l.casing, Vec3(0, 0.55f, 0));
  // The post spans 0 to 1.1 in height, so a cap 0.08 high centred at 1.14 rests exactly on it.
  Mesh("Cap", *post, l.postCap, l.trim, Vec3(0, 1.14f, 0));
  // The lens faces +z: a disc turned from y onto z.
  Mesh("Lens", *post, l.lensDisc, l.lens, Vec3(0, kBeamHeight, 0.11f), Vec3(90, 0, 0));
  // The lens ends at 0.11 + 0.02 = 0.13, so this point lies just in front of it.
  return Node("LaserPoint", *post, Vec3(0, kBeamHeight, 0.14f));
}

void SecurityRigs::AddLensGlow(Object& beam, const Vec3& foot) {
  const Looks& l = Shared();
  // The parent is the beam and not the post, so the foot has to be added here.
  Mesh("LensGlow", beam, l.lensGlow, l.glow, foot + Vec3(0, kBeamHeight, 0.12f));
}

Object* SecurityRigs::BuildSurveillanceCamera(Object& root) {
  const Looks& l = Shared();
  // The head's +0.32 cancels this -0.32, which puts the yaw axis on the root's own origin.
  Object* mount = Node("Mount", root, Vec3(0, kCameraHeight, -0.32f));
  Mesh("Plate", *mount, l.plate, l.trim, Vec3(0, 0, 0));
  Mesh("Arm", *mount, l.arm, l.casing, Vec3(0, 0, 0.17f));
  // The head stays unrotated and its child holds the pitch, so a sweep about y keeps the downward
  // tilt.
  Object* head = Node("Head", *mount, Vec3(0, 0, 0.32f));
  // The body looks down at the floor in front of the wall.
  Object* tilt = Node("Tilt", *head, Vec3(0), Vec3(28, 0, 0));
  Mesh("Body", *tilt, l.body, l.casing, Vec3(0, 0, 0.18f));
  Mesh("Hood", *tilt, l.hood, l.shell, Vec3(0, 0.16f, 0.16f));
  Mesh("Eye", *tilt, l.eye, l.lens, Vec3(0, 0, 0.47f), Vec3(90, 0, 0));
  Mesh("Pupil", *tilt, l.pupil, l.glow, Vec3(0, 0, 0.5f), Vec3(90, 0, 0));
  Mesh("Light", *tilt, l.light, l.glow, Vec3(0.12f, 0.2f, -0.02f));
  return head;
}

}  // namespace Ombrel
