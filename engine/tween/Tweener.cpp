/*
 * Interpolates one value, carried in a Vec4, and hands each result to a setter. The factories wrap
 * typed getters and setters into Vec4 ones, register the tween with the current runner and, for
 * transforms and bodies, link it to its target. Begin reads the start through the getter unless
 * From supplied it; Evaluate then works from start, end and eased time, not from the previous
 * result. Transform and body functions hold raw pointers, so the link is tested before the getter
 * or setter is called.
 */
#include "engine/tween/Tweener.h"

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {

Vec4 FromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(const Vec4& v) { return math::QuatXYZW(v.x, v.y, v.z, v.w); }

}  // namespace

// A zero or negative duration is stored as 0, which makes the tween finish at its first
// evaluation.
Tweener::Tweener(Getter get, Setter set, const Vec4& end, float duration, Mode mode)
    : get_(std::move(get)), set_(std::move(set)), to_(end), duration_(duration > 0 ? duration : 0), mode_(mode) {}

Tweener* Tweener::From(float from) {
  from_ = Vec4(from, 0, 0, 0);
  fromSet_ = true;
  return this;
}
Tweener* Tweener::From(const Vec3& from) {
  from_ = Vec4(from, 0);
  fromSet_ = true;
  return this;
}
// Best called before the first play: Begin chooses the arc once, and a later start value does not
// repeat that choice.
Tweener* Tweener::From(const Quat& from) {
  from_ = FromQuat(from);
  fromSet_ = true;
  return this;
}

void Tweener::Begin() {
  if (!fromSet_ && LinkAlive()) from_ = get_();
  // A quaternion and its negative are the same rotation, and a negative dot product means the long
  // way round. From no turn to 270 degrees about an axis, the flip makes it 90 degrees the other
  // way. EndValue then returns the negated form.
  if (mode_ == Mode::Slerp && glm::dot(from_, to_) < 0) to_ = -to_;  // the shorter arc
}

void Tweener::Evaluate(float /*from*/, float to) {
  if (!LinkAlive()) return;
  // With no duration the fraction is 1, which avoids dividing by zero and lands on the end value.
  const float e = EasedFraction(duration_ > 0 ? to / duration_ : 1.0f);
  if (mode_ == Mode::Slerp) {
    const Quat a = ToQuat(from_), b = ToQuat(to_);
    // The ends are used directly, so a finished tween sets its exact end rotation.
    Quat q = e >= 1 ? b : (e <= 0 ? a : glm::slerp(a, b, e));
    // The turn from a to b is raised to the power e and applied to a: a 90 degree turn at e = 1.1
    // reaches 99 degrees. Normalizing removes rounding error in the length.
    if (e > 1 || e < 0) q = glm::normalize(a * glm::pow(glm::inverse(a) * b, e));  // overshoot past the end
    set_(FromQuat(q));
  } else {
    // Fractions outside 0 to 1 extrapolate: from 0 to 10 at 1.1 gives 11.
    set_(from_ + (to_ - from_) * e);
  }
}

Tweener* Tweener::Make(std::unique_ptr<Tweener> t) {
  return TweenRunner::Of(Runtime::Current()).Add(std::move(t));
}

Tweener* Tweener::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return Make(std::make_unique<Tweener>([get = std::move(get)] { return Vec4(get(), 0, 0, 0); },
                                        [set = std::move(set)](const Vec4& v) { set(v.x); }, Vec4(end, 0, 0, 0),
                                        duration, Mode::Lerp));
}

Tweener* Tweener::To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& end,
                     float duration) {
  return Make(std::make_unique<Tweener>([get = std::move(get)] { return Vec4(get(), 0); },
                                        [set = std::move(set)](const Vec4& v) { set(Vec3(v)); }, Vec4(end, 0),
                                        duration, Mode::Lerp));
}

Tweener* Tweener::ToRotation(std::function<Quat()> get, std::function<void(const Quat&)> set, const Quat& end,
                             float duration) {
  return Make(std::make_unique<Tweener>([get = std::move(get)] { return FromQuat(get()); },
                                        [set = std::move(set)](const Vec4& v) { set(ToQuat(v)); }, FromQuat(end),
                                        duration, Mode::Slerp));
}

Tweener* Tweener::ToAlpha(std::function<Color()> get, std::function<void(const Color&)> set, float endAlpha,
                          float duration) {
  // Both functions below need the getter, so they share one instance instead of each holding a
  // copy with its own captured state.
  auto getter = std::make_shared<std::function<Color()>>(std::move(get));
  return Make(std::make_unique<Tweener>(
      [getter] { return Vec4((*getter)().a, 0, 0, 0); },
      [getter, set = std::move(set)](const Vec4& v) {
        // The colour is read afresh at each step, so changes made to red, green or blue while the
        // tween runs are kept.
        Color c = (*getter)();
        c.a = v.x;
        set(c);
      },
      Vec4(endAlpha, 0, 0, 0), duration, Mode::Lerp));
}

Tweener* Tweener::Move(Transform& t, const Vec3& end, float duration) {
  Transform* p = &t;
  Tweener* tw = To([p] { return p->Position(); }, [p](const Vec3& v) { p->SetPosition(v); }, end, duration);
  tw->SetLink(&t.GameObject());
  return tw;
}

Tweener* Tweener::LocalMove(Transform& t, const Vec3& end, float duration) {
  Transform* p = &t;
  Tweener* tw =
      To([p] { return p->LocalPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, end, duration);
  tw->SetLink(&t.GameObject());
  return tw;
}

Tweener* Tweener::LocalMoveAxis(Transform& t, int axis, float end, float duration) {
  Transform* p = &t;
  // An axis out of range is clamped: -1 becomes x and 5 becomes z.
  const int a = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
  Tweener* tw = To([p, a] { return p->LocalPosition()[a]; },
                   [p, a](float v) {
                     // Rereading the whole position lets tweens of different axes run on one
                     // transform together without undoing each other.
                     Vec3 pos = p->LocalPosition();
                     pos[a] = v;
                     p->SetLocalPosition(pos);
                   },
                   end, duration);
  tw->SetLink(&t.GameObject());
  return tw;
}

Tweener* Tweener::Scale(Transform& t, const Vec3& end, float duration) {
  Transform* p = &t;
  // A back ease can carry the scale past its end: from 1 to 0, an eased fraction of 1.1 gives
  // -0.1.
  Tweener* tw = To([p] { return p->LocalScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, end, duration);
  tw->SetLink(&t.GameObject());
  return tw;
}

Tweener* Tweener::Rotate(Transform& t, const Quat& end, float duration) {
  Transform* p = &t;
  Tweener* tw =
      ToRotation([p] { return p->Rotation(); }, [p](const Quat& q) { p->SetRotation(q); }, end, duration);
  tw->SetLink(&t.GameObject());
  return tw;
}

Tweener* Tweener::LocalRotate(Transform& t, const Quat& end, float duration) {
  Transform* p = &t;
  Tweener* tw = ToRotation([p] { return p->LocalRotation(); }, [p](const Quat& q) { p->SetLocalRotation(q); },
                           end, duration);
  tw->SetLink(&t.GameObject());
  return tw;
}

Tweener* Tweener::LocalRotateEuler(Transform& t, const Vec3& endDegrees, float duration) {
  Transform* p = &t;
  // The start angles are worked out from a rotation, which holds no count of full turns: a start
  // of 720 degrees has to be given with From.
  Tweener* tw = To([p] { return math::EulerAngles(p->LocalRotation()); },
                   [p](const Vec3& deg) { p->SetLocalRotation(math::Euler(deg)); }, endDegrees, duration);
  tw->SetLink(&t.GameObject());
  return tw;
}

Tweener* Tweener::BodyRotate(RigidBody& body, const Quat& end, float duration) {
  RigidBody* b = &body;
  Tweener* tw =
      ToRotation([b] { return b->Rotation(); }, [b](const Quat& q) { b->MoveRotation(q); }, end, duration);
  // The cast selects the component overload of SetLink, so the tween also ends when the body is
  // removed from an object that lives on.
  tw->SetLink(static_cast<Component*>(&body));
  return tw;
}

Tweener* Tweener::BodyMove(RigidBody& body, const Vec3& end, float duration) {
  RigidBody* b = &body;
  // The body's position is read only once, at the first play, so a body that lags behind or is
  // pushed aside does not change the path it is given.
  Tweener* tw = To([b] { return b->Position(); }, [b](const Vec3& p) { b->MovePosition(p); }, end, duration);
  tw->SetLink(static_cast<Component*>(&body));
  return tw;
}

}  // namespace engine
