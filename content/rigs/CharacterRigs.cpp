/*
 * Builds a humanoid and a dog out of primitive meshes and computes their animation clips from sine
 * waves and ramps. The two halves meet only in the part names: the Build methods name the joint
 * objects, and the clips key the same strings, so a rename has to be made on both sides. Keys hold
 * whole local poses rather than offsets, which is why the curves start from the joint constants
 * used for building. Finished clips are cached and handed out through the state lists.
 */
#include "content/rigs/CharacterRigs.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace Ombrel {
namespace {

using engine::AnimationClip;
using engine::Color;
using engine::Object;
using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

constexpr float kTwoPi = 6.28318530718f;

// Joint positions of the humanoid (local to the parent part).
const Vec3 kHips(0, 0.9f, 0);
// Offsets add up along the chain: with the hips at 0.9, the torso joint stands at 0.98 and the
// head joint at 1.56.
const Vec3 kTorso(0, 0.08f, 0);
const Vec3 kHead(0, 0.58f, 0);
const Vec3 kArmL(-0.29f, 0.5f, 0), kArmR(0.29f, 0.5f, 0);
// The leg joint stands at 0.84 and the shoe ends 0.84 below it, so the sole rests at height 0. A
// change to the hips, this offset or the shoe has to keep that sum, or the feet float or sink.
const Vec3 kLegL(-0.12f, -0.06f, 0), kLegR(0.12f, -0.06f, 0);
// Just below the centre of the hand, which BuildHumanoid puts 0.52 under the shoulder.
const Vec3 kWeapon(0, -0.54f, 0.03f);
// Of the dog.
const Vec3 kBody(0, 0.46f, 0);
const Vec3 kDogHead(0, 0.1f, 0.36f);
const Vec3 kTail(0, 0.08f, -0.35f);
// The body's 0.46 less 0.1 puts these joints at 0.36, the length of the leg box, so the box ends
// at height 0.
const Vec3 kLegFL(-0.1f, -0.1f, 0.26f), kLegFR(0.1f, -0.1f, 0.26f);
const Vec3 kLegBL(-0.1f, -0.1f, -0.26f), kLegBR(0.1f, -0.1f, -0.26f);
// The tail's resting pitch, shared by BuildDog and the clips: a rotation key replaces the built
// rotation, so each tail curve has to add it again.
const float kTailPitch = -35;

// The object sits on the joint and carries no mesh itself, so turning it swings the shapes below
// it around the joint.
Object* Part(const char* name, Object& parent, const Vec3& joint) {
  Object* o = Object::Create(name, &parent);
  o->GetTransform().SetLocalPosition(joint);
  return o;
}

// A lit mesh child of a part, offset from the part's joint.
void Shape(Object& part, std::shared_ptr<engine::Mesh> mesh, const Color& c, const Vec3& offset,
           const Vec3& euler = Vec3(0)) {
  // The suffix keeps mesh children apart from the animated parts; two shapes of one part do share
  // a name.
  Object* o = Object::Create(part.Name() + "Mesh", &part);
  o->GetTransform().SetLocalPosition(offset);
  o->GetTransform().SetLocalRotation(math::Euler(euler));
  o->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->material = engine::Material::Create(c);
}

using engine::Primitives;

// --- clip helpers ---

// Rotation keys sampled from f(phase in [0, 1]) at `steps` points plus the end.
void Curve(AnimationClip& c, const std::string& part, int steps, const std::function<Vec3(float)>& eulerAt) {
  // The end is included, so 8 steps make 9 keys, the last at the clip's full length. One step
  // makes two keys, enough for a constant pose. A cyclic clip joins up only if the function
  // returns the same value at 0 and 1.
  for (int i = 0; i <= steps; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(steps);
    c.AddRotationKey(part, u * c.Length(), math::Euler(eulerAt(u)));
  }
}
// Position and rotation keys sampled the same way.
void CurvePose(AnimationClip& c, const std::string& part, int steps, const std::function<Vec3(float)>& posAt,
               const std::function<Vec3(float)>& eulerAt) {
  // Positions replace the part's local position, so callers add their motion to kHips or kBody.
  for (int i = 0; i <= steps; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(steps);
    c.AddKey(part, u * c.Length(), posAt(u), math::Euler(eulerAt(u)));
  }
}
// A phase of 0.25 starts the wave at its peak of 1 instead of at 0.
float S(float u, float cycles = 1, float phase = 0) { return std::sin(kTwoPi * (u * cycles + phase)); }
// Smooth 0 -> 1 between a and b.
float Ramp(float u, float a, float b) {
  // The two clamps leave the division only for a < u < b, so it cannot divide by zero. Halfway
  // gives 0.5, a quarter of the way about 0.16, and the slope is flat at both ends.
  if (u <= a) return 0;
  if (u >= b) return 1;
  const float x = (u - a) / (b - a);
  return x * x * (3 - 2 * x);
}

using Weapon = CharacterRigs::Weapon;

// Gait of the humanoid: legs and arms swing in opposition, the hips bob
// twice a cycle and the torso leans into the motion.
std::shared_ptr<AnimationClip> Gait(const char* name, float length, float legSwing, float armSwing, float bob,
                                    float lean, Weapon w) {
  auto c = std::make_shared<AnimationClip>(name, length, true);
  // 16 steps leave 8 for each of the two bobs in a cycle.
  const int n = 16;
  // The offset runs between 0 and -bob, so the hips do not rise above their standing height. With
  // the walk's 0.035 they go from 0.9 at u = 0 down to 0.865 at u = 0.25, just when the legs are
  // spread widest.
  CurvePose(*c, "Hips", n, [&](float u) { return kHips + Vec3(0, -bob * 0.5f + bob * 0.5f * S(u, 2, 0.25f), 0); },
            [&](float u) { return Vec3(0, 4 * S(u), 0); });
  // The torso twists against the hips' yaw, and the head takes back 0.6 of the lean: a run leaning
  // 16 degrees tips the head back by 9.6.
  Curve(*c, "Torso", n, [&](float u) { return Vec3(lean, -5 * S(u), 0); });
  Curve(*c, "Head", n, [&](float u) { return Vec3(-lean * 0.6f, 3 * S(u), 0); });
  Curve(*c, "LegL", n, [&](float u) { return Vec3(-legSwing * S(u), 0, 0); });
  Curve(*c, "LegR", n, [&](float u) { return Vec3(legSwing * S(u), 0, 0); });
  // The sign is opposite to LegL's, so each arm goes forward with the leg of the other side. Half
  // the lean is taken off so that the arms do not trail behind the tilted torso.
  Curve(*c, "ArmL", n, [&](float u) { return Vec3(armSwing * S(u) - lean * 0.5f, 0, -6); });
  // Shifts the middle of the swing forward, so the pistol arm stays partly raised while it moves.
  const float hold = w == Weapon::Pistol ? -20.0f : 0.0f;
  Curve(*c, "ArmR", n, [&](float u) { return Vec3(-armSwing * S(u) + hold - lean * 0.5f, 0, 6); });
  return c;
}

// Makes a fresh clip on each call and returns null for a state it does not know; HumanoidClip does
// the caching. The weapon changes the right arm in idle, walk and run, and picks between two
// different attacks. Repeating states pass true to the clip, attack and dead pass false.
std::shared_ptr<AnimationClip> MakeHumanoidClip(std::string_view state, Weapon w) {
  if (state == "idle") {
    auto c = std::make_shared<AnimationClip>("idle", 2.0f, true);
    const int n = 8;
    CurvePose(*c, "Hips", n, [](float u) { return kHips + Vec3(0, 0.012f * S(u), 0); },
              [](float) { return Vec3(0); });
    Curve(*c, "Torso", n, [](float u) { return Vec3(1.5f * S(u, 1, 0.25f), 0, 0); });
    // Half a wave: the head turns to 8 degrees and back to 0 by the end, so the loop joins
    // although the cycle is not whole.
    Curve(*c, "Head", n, [](float u) { return Vec3(0, 8 * S(u, 0.5f), 0); });
    Curve(*c, "ArmL", n, [](float u) { return Vec3(3 * S(u), 0, -7); });
    const float hold = w == Weapon::Pistol ? -25.0f : (w == Weapon::Baton ? -10.0f : 0.0f);
    Curve(*c, "ArmR", n, [hold](float u) { return Vec3(hold - 3 * S(u), 0, 7); });
    Curve(*c, "LegL", 1, [](float) { return Vec3(0, 0, -2); });
    Curve(*c, "LegR", 1, [](float) { return Vec3(0, 0, 2); });
    return c;
  }
  // A run differs from a walk only in these numbers: a shorter cycle, wider swings, twice the bob
  // and four times the lean.
  if (state == "walk") return Gait("walk", 1.0f, 28, 24, 0.035f, 4, w);
  if (state == "run") return Gait("run", 0.6f, 50, 55, 0.07f, 16, w);
  if (state == "aim") {
    auto c = std::make_shared<AnimationClip>("aim", 1.0f, true);
    const int n = 8;
    // The yaws cancel down the chain, -10 at the hips, 12 at the torso and -2 at the head, so the
    // body stands turned while the face looks straight ahead.
    CurvePose(*c, "Hips", n, [](float u) { return kHips + Vec3(0, 0.008f * S(u), 0); },
              [](float) { return Vec3(0, -10, 0); });
    Curve(*c, "Torso", n, [](float) { return Vec3(0, 12, 0); });
    Curve(*c, "Head", n, [](float) { return Vec3(4, -2, 0); });
    // A pitch of -90 lifts the hanging arm level to the front; the sway of 1.5 degrees keeps the
    // pose from freezing.
    Curve(*c, "ArmR", n, [](float u) { return Vec3(-90 + 1.5f * S(u), -2, 0); });
    Curve(*c, "Weapon", 1, [](float) { return Vec3(90, 0, 0); });  // the barrel along the raised arm
    Curve(*c, "ArmL", n, [](float u) { return Vec3(-75 + 1.5f * S(u), 32, 0); });
    Curve(*c, "LegL", 1, [](float) { return Vec3(-10, 0, -3); });
    Curve(*c, "LegR", 1, [](float) { return Vec3(8, 0, 3); });
    return c;
  }
  if (state == "attack") {
    if (w == Weapon::Baton) {
      // Wind up over the shoulder, strike down across, recover.
      auto c = std::make_shared<AnimationClip>("attack", 0.6f, false);
      const int n = 24;
      Curve(*c, "ArmR", n, [](float u) {
        // Each ramp stays at 1 once its window is over, so the later terms are changes from the
        // pose already reached. The arm's pitch goes from -10 to -160 at u = 0.33, to -35 at 0.55,
        // and ends at 0.
        const float up = Ramp(u, 0, 0.33f), down = Ramp(u, 0.33f, 0.55f), back = Ramp(u, 0.7f, 1);
        return Vec3(-10 - 150 * up + 125 * down + 35 * back, 0, 7 + 20 * up - 20 * down);
      });
      Curve(*c, "Torso", n, [](float u) {
        const float up = Ramp(u, 0, 0.33f), down = Ramp(u, 0.33f, 0.55f), back = Ramp(u, 0.7f, 1);
        // The yaw winds up to 25, whips through to -20 with the strike, and the last term brings
        // both angles back to 0.
        return Vec3(-6 * up + 18 * down - 12 * back, 25 * up - 45 * down + 20 * back, 0);
      });
      // A ramp times one minus a later ramp makes a pulse: up by u = 0.5, held until 0.7, gone at
      // 1.
      Curve(*c, "ArmL", n, [](float u) { return Vec3(-20 * Ramp(u, 0.3f, 0.5f) * (1 - Ramp(u, 0.7f, 1)), 0, -10); });
      Curve(*c, "LegL", 1, [](float) { return Vec3(-14, 0, -2); });
      Curve(*c, "LegR", 1, [](float) { return Vec3(10, 0, 2); });
      return c;
    }
    // A shot: arm up to the target, a kick of recoil, settle.
    auto c = std::make_shared<AnimationClip>("attack", 0.3f, false);
    const int n = 12;
    // Starts and ends at the aim pose's -90, so a shot fits between two stretches of aiming. The
    // recoil reaches -112 at u = 0.15, holds to 0.2 and dies away by 0.9, a sharp kick with a slow
    // return.
    Curve(*c, "ArmR", n, [](float u) { return Vec3(-90 - 22 * Ramp(u, 0.05f, 0.15f) * (1 - Ramp(u, 0.2f, 0.9f)), -2, 0); });
    Curve(*c, "ArmL", n, [](float) { return Vec3(-75, 32, 0); });
    // Uses the arm's timing. At rest 90 cancels the arm's -90; at the peak -112 and 65 leave about
    // 47 degrees, which throws the barrel upward.
    Curve(*c, "Weapon", n, [](float u) { return Vec3(90 - 25 * Ramp(u, 0.05f, 0.15f) * (1 - Ramp(u, 0.2f, 0.9f)), 0, 0); });
    Curve(*c, "Torso", n, [](float u) { return Vec3(-5 * Ramp(u, 0.05f, 0.15f) * (1 - Ramp(u, 0.2f, 0.9f)), 12, 0); });
    CurvePose(*c, "Hips", 1, [](float) { return kHips; }, [](float) { return Vec3(0, -10, 0); });
    return c;
  }
  if (state == "dead") {
    // Knocked backwards onto the floor, arms thrown out.
    auto c = std::make_shared<AnimationClip>("dead", 1.0f, false);
    const int n = 20;
    // The fall is done by u = 0.7, and the limb curves that run longer let the body settle after
    // it lands. The curves do not return to the start, so the last keys hold the lying pose.
    CurvePose(*c, "Hips", n,
              [](float u) {
                // Height goes from 0.9 to 0.14 as f goes from 0 to 1. The sine term adds a small
                // lift from the blow, highest at u = 0.15 and gone by 0.3, while the hips slide
                // 0.35 backwards.
                const float f = Ramp(u, 0.05f, 0.7f);
                return Vec3(0, kHips.y + (0.14f - kHips.y) * f + 0.05f * std::sin(3.14159f * Ramp(u, 0.0f, 0.3f)),
                            -0.35f * f);
              },
              [](float u) { return Vec3(-88 * Ramp(u, 0.05f, 0.7f), 0, 4 * Ramp(u, 0.5f, 1)); });
    Curve(*c, "Torso", n, [](float u) { return Vec3(-4 * Ramp(u, 0.6f, 0.8f), 0, 0); });
    Curve(*c, "Head", n, [](float u) { return Vec3(-15 * Ramp(u, 0.2f, 0.7f), 25 * Ramp(u, 0.6f, 1), 0); });
    // Left and right get different angles and windows, so the body does not land as a mirror
    // image.
    Curve(*c, "ArmL", n, [](float u) { return Vec3(-30 * Ramp(u, 0, 0.5f), 0, -80 * Ramp(u, 0.1f, 0.8f)); });
    Curve(*c, "ArmR", n, [](float u) { return Vec3(-40 * Ramp(u, 0, 0.5f), 0, 95 * Ramp(u, 0.1f, 0.8f)); });
    Curve(*c, "LegL", n, [](float u) { return Vec3(-20 * Ramp(u, 0.1f, 0.6f), 0, -8 * Ramp(u, 0.3f, 1)); });
    Curve(*c, "LegR", n, [](float u) { return Vec3(-8 * Ramp(u, 0.1f, 0.6f), 0, 10 * Ramp(u, 0.3f, 1)); });
    return c;
  }
  // An unknown name gives null rather than a default pose, and callers have to expect it.
  return nullptr;
}

// Dog gait: legs in diagonal pairs for the walk, front and back pairs
// together for the gallop.
std::shared_ptr<AnimationClip> DogGait(const char* name, float length, float swing, bool gallop, float pitch,
                                       float bob) {
  auto c = std::make_shared<AnimationClip>(name, length, true);
  const int n = 16;
  // Phases as parts of a cycle. Walking, FL and BR share 0 while FR and BL share 0.5, the diagonal
  // pairs. Galloping, the front legs are 0.08 apart and the back pair follows half a cycle later
  // with the same small gap.
  const float fl = 0, fr = gallop ? 0.08f : 0.5f, bl = gallop ? 0.5f : 0.5f, br = gallop ? 0.58f : 0;
  Curve(*c, "LegFL", n, [&](float u) { return Vec3(-swing * S(u, 1, fl), 0, 0); });
  Curve(*c, "LegFR", n, [&](float u) { return Vec3(-swing * S(u, 1, fr), 0, 0); });
  Curve(*c, "LegBL", n, [&](float u) { return Vec3(-swing * S(u, 1, bl), 0, 0); });
  Curve(*c, "LegBR", n, [&](float u) { return Vec3(-swing * S(u, 1, br), 0, 0); });
  // The walk bobs once for each diagonal pair, so twice a cycle; the gallop has a single bound.
  CurvePose(*c, "Body", n, [&](float u) { return kBody + Vec3(0, bob * S(u, gallop ? 1 : 2, 0.25f), 0); },
            [&](float u) { return Vec3(pitch * S(u, 1, 0.25f), 0, 0); });
  // The head gives back 0.7 of the body's pitch to stay steadier, and is held 8 degrees higher in
  // the gallop.
  Curve(*c, "Head", n, [&](float u) { return Vec3(-pitch * 0.7f * S(u, 1, 0.25f) - (gallop ? 8 : 0), 0, 0); });
  // The gallop lifts the tail from -35 to -5 degrees; it wags twice a cycle in both gaits.
  Curve(*c, "Tail", n, [&](float u) { return Vec3(kTailPitch + (gallop ? 30 : 0), 15 * S(u, 2), 0); });
  return c;
}

// Knows the humanoid's states except aim, for which it returns null like for any unknown name.
std::shared_ptr<AnimationClip> MakeDogClip(std::string_view state) {
  if (state == "idle") {
    auto c = std::make_shared<AnimationClip>("idle", 1.0f, true);
    const int n = 16;
    Curve(*c, "Tail", n, [](float u) { return Vec3(kTailPitch - 10, 30 * S(u, 2), 0); });
    // The half wave in the yaw is back at 0 by the end, as in the humanoid's idle, so the loop has
    // no jump.
    Curve(*c, "Head", n, [](float u) { return Vec3(-5 + 3 * S(u), 6 * S(u, 0.5f), 0); });
    CurvePose(*c, "Body", n, [](float u) { return kBody + Vec3(0, 0.008f * S(u, 2), 0); },
              [](float) { return Vec3(0); });
    return c;
  }
  if (state == "walk") return DogGait("walk", 0.8f, 26, false, 2, 0.015f);
  if (state == "run") return DogGait("run", 0.45f, 48, true, 9, 0.05f);
  if (state == "attack") {
    // A leap: crouch, spring up and forward with the forelegs out, land.
    auto c = std::make_shared<AnimationClip>("attack", 0.6f, false);
    const int n = 24;
    CurvePose(*c, "Body", n,
              [](float u) {
                // Pressed down by u = 0.2 and released by 0.35, overlapping the take-off at 0.25
                // so that the two movements blend.
                const float crouch = Ramp(u, 0, 0.2f) * (1 - Ramp(u, 0.2f, 0.35f));
                // An arch from 0 up to 1 at u = 0.55 and back to 0 at 0.85. It drives height and
                // forward travel alike, so the body ends where it began; real travel has to come
                // from moving the root.
                const float air = std::sin(3.14159f * Ramp(u, 0.25f, 0.85f));
                return kBody + Vec3(0, -0.1f * crouch + 0.35f * air, 0.45f * air);
              },
              [](float u) {
                // Three overlapping pulses: the nose dips 10 degrees in the crouch, rises 22 at
                // take-off and dips 14 on landing. All are 0 at both ends.
                return Vec3(10 * Ramp(u, 0, 0.2f) * (1 - Ramp(u, 0.2f, 0.3f)) - 22 * std::sin(3.14159f * Ramp(u, 0.25f, 0.6f)) +
                                14 * std::sin(3.14159f * Ramp(u, 0.55f, 0.95f)),
                            0, 0);
              });
    // The forelegs reach forward and the hind legs stretch back; the 5 degrees between left and
    // right keep each pair from moving as one piece.
    Curve(*c, "LegFL", n, [](float u) { return Vec3(-70 * std::sin(3.14159f * Ramp(u, 0.25f, 0.85f)), 0, 0); });
    Curve(*c, "LegFR", n, [](float u) { return Vec3(-75 * std::sin(3.14159f * Ramp(u, 0.25f, 0.85f)), 0, 0); });
    Curve(*c, "LegBL", n, [](float u) { return Vec3(50 * std::sin(3.14159f * Ramp(u, 0.2f, 0.8f)), 0, 0); });
    Curve(*c, "LegBR", n, [](float u) { return Vec3(45 * std::sin(3.14159f * Ramp(u, 0.2f, 0.8f)), 0, 0); });
    Curve(*c, "Head", n, [](float u) { return Vec3(-15 * std::sin(3.14159f * Ramp(u, 0.2f, 0.8f)), 0, 0); });
    // Adding 35 cancels the resting pitch, so the tail streams out level.
    Curve(*c, "Tail", 1, [](float) { return Vec3(kTailPitch + 35, 0, 0); });
    return c;
  }
  if (state == "dead") {
    // Rolls onto its side, legs stiff.
    auto c = std::make_shared<AnimationClip>("dead", 1.0f, false);
    const int n = 20;
    CurvePose(*c, "Body", n,
              [](float u) {
                // Sinking from 0.46 to 0.17 leaves the body just over half its 0.28 width above
                // the floor, which suits the roll of 90 degrees that runs over the same window.
                const float f = Ramp(u, 0.05f, 0.6f);
                return Vec3(0.12f * f, kBody.y + (0.17f - kBody.y) * f, 0);
              },
              [](float u) { return Vec3(0, 0, -90 * Ramp(u, 0.05f, 0.6f)); });
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"}) {
      // The fourth letter of the name tells front from back, so these names must keep their
      // pattern.
      const bool front = leg[3] == 'F';
      Curve(*c, leg, n, [front](float u) { return Vec3((front ? -25.0f : 25.0f) * Ramp(u, 0.4f, 0.9f), 0, 0); });
    }
    Curve(*c, "Head", n, [](float u) { return Vec3(15 * Ramp(u, 0.3f, 0.8f), 0, 0); });
    Curve(*c, "Tail", n, [](float u) { return Vec3(kTailPitch + 35 * Ramp(u, 0.2f, 0.8f), 0, 0); });
    return c;
  }
  return nullptr;
}

}  // namespace

// Parents are made before their children, since the joint offsets are local to them. The clips key
// only the parts below the root, which leaves the root's own transform free for moving the
// character.
void CharacterRigs::BuildHumanoid(Object& root, Weapon weapon, const HumanoidLook& look) {
  Object* hips = Part("Hips", root, kHips);
  Shape(*hips, Primitives::Box(Vec3(0.38f, 0.2f, 0.24f)), look.legs, Vec3(0, 0, 0));
  Object* torso = Part("Torso", *hips, kTorso);
  Shape(*torso, Primitives::Box(Vec3(0.46f, 0.5f, 0.27f)), look.body, Vec3(0, 0.29f, 0));
  // The badge, the eye band and the shoes are all shifted toward +z, which is the side the figure
  // faces.
  Shape(*torso, Primitives::Box(Vec3(0.3f, 0.12f, 0.05f)), look.accent, Vec3(0, 0.38f, 0.14f));  // chest badge
  Object* head = Part("Head", *torso, kHead);
  Shape(*head, Primitives::Sphere(0.17f, 12, 8), look.skin, Vec3(0, 0.15f, 0));
  Shape(*head, Primitives::Box(Vec3(0.26f, 0.07f, 0.08f)), look.accent, Vec3(0, 0.18f, 0.14f));  // eyes band
  // Side 0 is the left, at negative x, and 1 the right. The arms hang from the torso and so follow
  // its lean and twist, while the legs hang from the hips.
  for (int side = 0; side < 2; ++side) {
    Object* arm = Part(side ? "ArmR" : "ArmL", *torso, side ? kArmR : kArmL);
    Shape(*arm, Primitives::Box(Vec3(0.13f, 0.5f, 0.13f)), look.body, Vec3(0, -0.24f, 0));
    Shape(*arm, Primitives::Sphere(0.075f, 8, 6), look.skin, Vec3(0, -0.52f, 0));  // hand
    Object* leg = Part(side ? "LegR" : "LegL", *hips, side ? kLegR : kLegL);
    Shape(*leg, Primitives::Box(Vec3(0.16f, 0.78f, 0.17f)), look.legs, Vec3(0, -0.39f, 0));
    Shape(*leg, Primitives::Box(Vec3(0.17f, 0.08f, 0.27f)), look.accent, Vec3(0, -0.8f, 0.05f));  // shoe
  }
  if (weapon != Weapon::None) {
    // Looks the arm up by name directly under the torso and uses the result unchecked, so the loop
    // above must have made ArmR.
    Object* hand = &torso->GetTransform().Find("ArmR")->GameObject();
    // The aim and shot clips turn this part by name. Without a weapon it does not exist, although
    // those clips still hold keys for it.
    Object* w = Part("Weapon", *hand, kWeapon);
    if (weapon == Weapon::Pistol) {
      // The long side lies along z, across the hanging arm, so raising the arm alone would point
      // the barrel up; the 90 degrees in the aim clip correct that.
      Shape(*w, Primitives::Box(Vec3(0.07f, 0.1f, 0.28f)), Color(0.1f, 0.1f, 0.11f, 1), Vec3(0, 0.0f, 0.1f));
      Shape(*w, Primitives::Box(Vec3(0.06f, 0.14f, 0.07f)), Color(0.25f, 0.2f, 0.16f, 1), Vec3(0, -0.08f, -0.02f));
    } else {
      // Held in the fist, hanging along the arm.
      Shape(*w, Primitives::Cylinder(0.035f, 0.62f, 8, false), Color(0.12f, 0.12f, 0.13f, 1), Vec3(0, -0.2f, 0.05f));
    }
  }
  root.AddComponent<engine::Animator>();
}

void CharacterRigs::BuildDog(Object& root, const Color& fur, const Color& dark) {
  Object* body = Part("Body", root, kBody);
  Shape(*body, Primitives::Box(Vec3(0.28f, 0.27f, 0.72f)), fur, Vec3(0));
  Object* head = Part("Head", *body, kDogHead);
  Shape(*head, Primitives::Box(Vec3(0.22f, 0.21f, 0.24f)), fur, Vec3(0, 0.06f, 0.08f));
  Shape(*head, Primitives::Box(Vec3(0.13f, 0.11f, 0.17f)), dark, Vec3(0, 0.0f, 0.27f));  // snout
  // The ears mirror each other, so the sign of x and the sign of the roll have to change together.
  Shape(*head, Primitives::Box(Vec3(0.06f, 0.1f, 0.04f)), dark, Vec3(-0.08f, 0.2f, 0.02f), Vec3(0, 0, 15));
  Shape(*head, Primitives::Box(Vec3(0.06f, 0.1f, 0.04f)), dark, Vec3(0.08f, 0.2f, 0.02f), Vec3(0, 0, -15));
  Object* tail = Part("Tail", *body, kTail);
  // The same angle the tail curves start from, so the tail does not jump when a clip takes over.
  tail->GetTransform().SetLocalRotation(math::Euler(kTailPitch, 0, 0));
  Shape(*tail, Primitives::Box(Vec3(0.06f, 0.06f, 0.3f)), dark, Vec3(0, 0, -0.14f));
  const char* names[] = {"LegFL", "LegFR", "LegBL", "LegBR"};
  // Runs parallel to the names above; the loop pairs them by index, so both lists need the same
  // order.
  const Vec3 joints[] = {kLegFL, kLegFR, kLegBL, kLegBR};
  for (int i = 0; i < 4; ++i) {
    Object* leg = Part(names[i], *body, joints[i]);
    Shape(*leg, Primitives::Box(Vec3(0.08f, 0.36f, 0.09f)), i < 2 ? fur : fur, Vec3(0, -0.18f, 0));
    Shape(*leg, Primitives::Box(Vec3(0.09f, 0.05f, 0.12f)), dark, Vec3(0, -0.36f, 0.02f));  // paw
  }
  root.AddComponent<engine::Animator>();
}

std::shared_ptr<const AnimationClip> CharacterRigs::HumanoidClip(std::string_view state, Weapon weapon) {
  // One clip per state and weapon, shared by all characters that ask for it and therefore handed
  // out as const. The weapon is part of the key because the same state is posed differently for
  // each.
  static std::map<std::pair<std::string, int>, std::shared_ptr<const AnimationClip>> cache;
  const auto key = std::make_pair(std::string(state), static_cast<int>(weapon));
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const AnimationClip> clip = MakeHumanoidClip(state, weapon);
  // Null is not stored, so unknown names do not fill the map.
  if (clip) cache.emplace(key, clip);
  return clip;
}

std::shared_ptr<const AnimationClip> CharacterRigs::DogClip(std::string_view state) {
  // The transparent comparison lets find take the string_view as it is; a string is built only
  // when a new clip is stored.
  static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
  if (auto it = cache.find(state); it != cache.end()) return it->second;
  std::shared_ptr<const AnimationClip> clip = MakeDogClip(state);
  if (clip) cache.emplace(std::string(state), clip);
  return clip;
}

// Names listed here must be ones MakeHumanoidClip knows, or the entry would carry a null clip.
// Calling this for a weapon also builds its whole set of clips, so later calls find them in the
// cache.
std::vector<Actors::SimpleAnimator::StateInfo> CharacterRigs::HumanoidStates(Weapon weapon) {
  return {{"idle", HumanoidClip("idle", weapon), 0},   {"walk", HumanoidClip("walk", weapon), 0},
          {"run", HumanoidClip("run", weapon), 0},     {"aim", HumanoidClip("aim", weapon), 1},
          {"attack", HumanoidClip("attack", weapon), 2}, {"dead", HumanoidClip("dead", weapon), 10}};
}

// Has no aim entry, since MakeDogClip makes no such clip; the other states carry the same numbers
// as the humanoid's.
std::vector<Actors::SimpleAnimator::StateInfo> CharacterRigs::DogStates() {
  return {{"idle", DogClip("idle"), 0},
          {"walk", DogClip("walk"), 0},
          {"run", DogClip("run"), 0},
          {"attack", DogClip("attack"), 2},
          {"dead", DogClip("dead"), 10}};
}

}  // namespace Ombrel
