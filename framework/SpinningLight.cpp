/*
 * Draws a ring of fading rays as triangles and animates the object's transform with frame-by-frame
 * routines. OnEnable starts Spin and, if wanted, Intro beside it; Spin writes only the rotation
 * and Intro only the scale, so they do not disturb each other. Both advance by Step and so follow
 * the same clock.
 */
#include "framework/SpinningLight.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawEmitter.h"

namespace Mirel {

void SpinningLight::OnEnable() {
  if (intro) StartRoutine(Intro());
  StartRoutine(Spin());
}

float SpinningLight::Step() const {
  return updateType == UpdateType::UnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
}

engine::Routine SpinningLight::Spin() {
  for (;;) {
    engine::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * engine::math::Euler(0, 0, Step() * velocity));
    co_await engine::WaitFrame();
  }
}

engine::Routine SpinningLight::Intro() {
  engine::Transform& t = GetTransform();
  t.SetLocalScale(engine::Vec3(0));
  for (float elapsed = 0;; elapsed += Step()) {
    // Tested before the division below, so a duration of 0 goes straight to full size.
    if (elapsed >= introDuration) {
      t.SetLocalScale(engine::Vec3(1));
      co_return;
    }
    t.SetLocalScale(engine::Vec3(elapsed / introDuration));
    co_await engine::WaitFrame();
  }
}

void SpinningLight::Populate(engine::DrawEmitter& out, const engine::UiRect::Rect& r, const engine::Mat4& m) {
  const engine::Vec4 centreColor = DrawColor();
  engine::Vec4 rimColor = centreColor;
  // Only alpha drops, so a ray fades without shifting colour.
  rimColor.w = 0;
  const engine::Vec2 c = r.Center();
  auto place = [&](float x, float y) { return engine::Vec3(m * engine::Vec4(x, y, 0, 1)); };
  const uint32_t centre = out.Add({place(c.x, c.y), engine::Vec3(0), engine::Vec2(0, 1), centreColor});
  constexpr float kTwoPi = 6.28318530717958647692f;
  for (int i = 0; i < segmentCount; ++i) {
    // Sine gives x and cosine y, so ray 0 points along +y; with 4 segments, ray 1 points along +x.
    const float theta = kTwoPi * static_cast<float>(i) / static_cast<float>(segmentCount);
    const float a0 = theta - lightFactor * 0.5f, a1 = theta + lightFactor * 0.5f;
    // Half width and half height scale separately, which puts the rim on the ellipse inscribed in
    // the rectangle.
    const uint32_t v0 = out.Add({place(c.x + std::sin(a0) * r.width * 0.5f, c.y + std::cos(a0) * r.height * 0.5f),
                                 engine::Vec3(0), engine::Vec2(0, 0), rimColor});
    const uint32_t v1 = out.Add({place(c.x + std::sin(a1) * r.width * 0.5f, c.y + std::cos(a1) * r.height * 0.5f),
                                 engine::Vec3(0), engine::Vec2(1, 0), rimColor});
    out.Triangle(centre, v0, v1);
  }
}

}  // namespace Mirel
