#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

class RigidBody;

// A tween of one value from where it stands when the tween first plays (or
// from a value given with From) to an end value. Values are carried as up to
// four floats; rotations are interpolated along the shorter arc.
//
// The factories make the tween in the current Runtime's TweenRunner; it
// starts playing in that frame's tween pass.
class Tweener : public Tween {
 public:
  using Getter = std::function<Vec4()>;
  using Setter = std::function<void(const Vec4&)>;
  enum class Mode { Lerp, Slerp };

  Tweener(Getter get, Setter set, const Vec4& end, float duration, Mode mode);

  float Duration() const override { return duration_; }
  // Starts from `from` instead of the value found at the first play.
  Tweener* From(float from);
  Tweener* From(const Vec3& from);
  Tweener* From(const Quat& from);
  const Vec4& StartValue() const { return from_; }
  const Vec4& EndValue() const { return to_; }

  // --- values reached through a getter and a setter ---
  static Tweener* To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  static Tweener* To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& end,
                     float duration);
  static Tweener* ToRotation(std::function<Quat()> get, std::function<void(const Quat&)> set, const Quat& end,
                             float duration);
  // The alpha of a colour (red, green and blue are left as they are).
  static Tweener* ToAlpha(std::function<Color()> get, std::function<void(const Color&)> set, float endAlpha,
                          float duration);

  // --- transforms (each linked to the transform's object) ---
  static Tweener* Move(Transform& t, const Vec3& end, float duration);
  static Tweener* LocalMove(Transform& t, const Vec3& end, float duration);
  // One axis of the local position (0 x, 1 y, 2 z); the others are left alone.
  static Tweener* LocalMoveAxis(Transform& t, int axis, float end, float duration);
  static Tweener* Scale(Transform& t, const Vec3& end, float duration);
  static Tweener* Scale(Transform& t, float end, float duration) { return Scale(t, Vec3(end), duration); }
  static Tweener* Rotate(Transform& t, const Quat& end, float duration);
  static Tweener* LocalRotate(Transform& t, const Quat& end, float duration);
  // Local Euler angles in degrees, each interpolated as a number, so a turn
  // from 90 to 270 goes the whole half turn through 180 (and 0 to 720 spins
  // twice).
  static Tweener* LocalRotateEuler(Transform& t, const Vec3& endDegrees, float duration);

  // --- physics bodies (linked to the body's object): each value is handed to
  // the body's MoveRotation / MovePosition, carried out by the next step ---
  static Tweener* BodyRotate(RigidBody& body, const Quat& end, float duration);
  static Tweener* BodyMove(RigidBody& body, const Vec3& end, float duration);

 protected:
  void Begin() override;
  void Evaluate(float from, float to) override;

 private:
  static Tweener* Make(std::unique_ptr<Tweener> t);
  Getter get_;
  Setter set_;
  Vec4 from_{0};
  Vec4 to_{0};
  float duration_;
  Mode mode_;
  bool fromSet_ = false;
};

}  // namespace engine
