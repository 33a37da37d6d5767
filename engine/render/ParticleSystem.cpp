/*
 * Runs particles on the CPU and turns the living ones into quads. They fill the front of one
 * buffer, from index 0 up to alive_, so spawning appends there and dying shrinks the range. Step
 * does the work whether Update or Simulate drives it: it ages and moves what lives, then works out
 * from the system's clock how many to emit. The drawing Emit reads that state without changing it,
 * so several cameras can draw a system between steps.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/Sprite.h"

namespace engine {

ParticleSystem::ParticleSystem() { sortingLayer = sorting::Default; }
ParticleSystem::~ParticleSystem() = default;

namespace {
// Walks the whole subtree, not just the direct children. That is why the callbacks below pass
// withChildren as false: with true, deeper systems would be reached more than once.
template <typename F>
void VisitBelow(Transform& t, F& f) {
  for (Transform* c : t.Children()) {
    for (const auto& comp : c->GameObject().Components())
      if (auto* ps = ComponentCast<ParticleSystem>(comp.get()); ps && !ps->IsDestroying()) f(*ps);
    VisitBelow(*c, f);
  }
}
}  // namespace

template <typename F>
void ParticleSystem::ForEachChild(F&& f) {
  // Systems on objects below this one (not this one itself), without
  // allocating: effects driven by hand call this every frame.
  VisitBelow(GetTransform(), f);
}

// Zero is a fixed point of xorshift, so it doubles as "not seeded yet", and the | 1u keeps the new
// seed off it. The top 24 bits fit a float exactly, so the result runs from 0 to just under 1.
float ParticleSystem::Rand01() {
  // xorshift32: each system has its own sequence.
  if (rng_ == 0) rng_ = Random::NextU32() | 1u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return (rng_ >> 8) * (1.0f / 16777216.0f);
}

// Follows a changed maxParticles. Shrinking drops the particles at the end, and alive_ must shrink
// too or the loops would run past the buffer.
void ParticleSystem::EnsureBuffer() {
  const size_t n = static_cast<size_t>(std::max(0, settings.maxParticles));
  if (particles_.size() != n) {
    particles_.resize(n);
    alive_ = std::min(alive_, static_cast<int>(n));
  }
}

void ParticleSystem::Awake() {
  EnsureBuffer();
  if (settings.playOnAwake) Play(false);
}

void ParticleSystem::Update() {
  if (autoUpdate_) Step(Time::DeltaTime());
}

void ParticleSystem::Play(bool withChildren) {
  EnsureBuffer();
  // A system already playing keeps its clock. After a Stop it starts again from time 0, and
  // particles still alive carry on.
  if (!playing_) {
    playing_ = true;
    finishedEmitting_ = false;
    time_ = 0;
    emitAccumulator_ = 0;
    nextBurst_ = 0;
    // Movement made while stopped must not count towards rateOverDistance.
    lastPosition_ = GetTransform().Position();
  }
  if (withChildren) ForEachChild([](ParticleSystem& p) { p.Play(false); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  playing_ = false;
  if (clear) alive_ = 0;
  if (withChildren) ForEachChild([clear](ParticleSystem& p) { p.Stop(false, clear); });
}

void ParticleSystem::Clear(bool withChildren) {
  alive_ = 0;
  if (withChildren) ForEachChild([](ParticleSystem& p) { p.Clear(false); });
}

void ParticleSystem::SetAutoUpdate(bool on, bool withChildren) {
  autoUpdate_ = on;
  if (withChildren) ForEachChild([on](ParticleSystem& p) { p.SetAutoUpdate(on, false); });
}

void ParticleSystem::Simulate(float dt, bool withChildren, bool restart) {
  if (restart) {
    alive_ = 0;
    // Play resets the clock only when playing_ is false, so it is lowered first.
    playing_ = false;
    Play(false);
  }
  Step(dt);
  if (withChildren) ForEachChild([dt, restart](ParticleSystem& p) { p.Simulate(dt, false, restart); });
}

void ParticleSystem::Emit(int count) {
  EnsureBuffer();
  for (int i = 0; i < count && alive_ < static_cast<int>(particles_.size()); ++i) SpawnOne();
}

// The caller must have checked for a free slot, as nothing here bounds alive_.
void ParticleSystem::SpawnOne() {
  Particle& p = particles_[alive_++];
  const Settings& s = settings;
  Vec3 dir(0, 1, 0), pos(0);
  switch (s.shape) {
    case Shape::Point:
      break;
    case Shape::Sphere: {
      // An even z with an even angle spreads the directions evenly over the sphere.
      const float z = Rand01() * 2 - 1, a = Rand01() * 2 * math::Pi, r = std::sqrt(1 - z * z);
      dir = Vec3(r * std::cos(a), z, r * std::sin(a));
      pos = dir * (s.shapeRadius * Rand01());
      break;
    }
    case Shape::Circle: {
      const float a = Rand01() * 2 * math::Pi;
      dir = Vec3(std::cos(a), 0, std::sin(a));
      // The square root spreads points evenly by area: a draw of 0.25 gives half the radius, which
      // encloses a quarter of the disc.
      pos = dir * (s.shapeRadius * std::sqrt(Rand01()));
      break;
    }
    case Shape::Cone: {
      const float a = Rand01() * 2 * math::Pi;
      // The clamp stops short of 90 degrees, where the tangent blows up. The start position reuses
      // the angle, so particles lean away from the axis.
      const float spread = std::tan(std::clamp(s.shapeAngle, 0.0f, 89.0f) * math::Deg2Rad) * std::sqrt(Rand01());
      dir = math::Normalized(Vec3(std::cos(a) * spread, 1, std::sin(a) * spread));
      const float rr = s.shapeRadius * std::sqrt(Rand01());
      pos = Vec3(std::cos(a) * rr, 0, std::sin(a) * rr);
      break;
    }
  }
  const float speed = RandRange(s.startSpeed);
  // World particles are placed once, here, and then no longer follow the object. Local ones stay
  // in its space and are transformed when drawn.
  if (s.space == Space::World) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  // The floor keeps age / lifetime defined when drawing.
  p.lifetime = std::max(1e-3f, RandRange(s.startLifetime));
  p.age = 0;
  p.size = RandRange(s.startSize);
  const float k = Rand01();
  p.color = Color(s.startColor.r + (s.startColorB.r - s.startColor.r) * k,
                  s.startColor.g + (s.startColorB.g - s.startColor.g) * k,
                  s.startColor.b + (s.startColorB.b - s.startColor.b) * k,
                  s.startColor.a + (s.startColorB.a - s.startColor.a) * k);
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0) return;
  EnsureBuffer();
  // Age and move the living particles; the dead are swapped out.
  const float dragK = std::max(0.0f, 1 - settings.drag * dt);
  for (int i = 0; i < alive_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last living particle fills the gap and i stays put, so that particle is still aged and
      // moved in this step.
      p = particles_[--alive_];
      continue;
    }
    p.velocity.y -= settings.gravity * dt;
    // dragK stops at 0, so a long step halts a particle instead of reversing it: drag 3 over 0.5 s
    // would otherwise give -0.5.
    p.velocity *= dragK;
    p.position += (p.velocity + settings.velocityOverLifetime) * dt;
    ++i;
  }
  if (playing_ && finishedEmitting_ && alive_ == 0) playing_ = false;
  if (!playing_ || finishedEmitting_) return;
  const float from = time_ - settings.startDelay;
  time_ += dt;
  float e1 = time_ - settings.startDelay;
  if (e1 < 0) return;
  const float e0 = std::max(0.0f, from);
  const float dur = std::max(1e-3f, settings.duration);
  if (!settings.loop) e1 = std::min(e1, dur);
  if (e1 > e0) {
    // Bursts whose time falls in [e0, e1) of each cycle crossed.
    const int k0 = static_cast<int>(std::floor(e0 / dur)), k1 = static_cast<int>(std::floor(e1 / dur));
    // With duration 1 and a step from 0.75 to 1.25, cycle 0 checks [0.75, 1) and cycle 1 checks
    // [0, 0.25), so a burst at time 0 fires once as the loop wraps.
    for (int k = k0; k <= k1; ++k) {
      const float cs = k * dur, a = std::max(e0, cs) - cs, b = std::min(e1, cs + dur) - cs;
      for (const Burst& burst : settings.bursts)
        if (burst.time >= a && burst.time < b) Emit(burst.count);
    }
    emitAccumulator_ += settings.rateOverTime * (e1 - e0);
    if (settings.rateOverDistance > 0) {
      const Vec3 here = GetTransform().Position();
      emitAccumulator_ += settings.rateOverDistance * glm::length(here - lastPosition_);
      lastPosition_ = here;
    }
    // The fraction is carried over: rate 10 with steps of 0.25 s gives 2.5, emits 2 and keeps 0.5,
    // then reaches 3 and emits 3.
    const int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    Emit(n);
  }
  if (!settings.loop && time_ - settings.startDelay >= dur) {
    finishedEmitting_ = true;
    if (alive_ == 0) playing_ = false;
  }
}

void ParticleSystem::SetSprite(const Sprite* sprite) {
  texture = sprite ? sprite->GetTexture() : nullptr;
  uvRect = sprite ? sprite->UvRect() : Vec4(0, 0, 1, 1);
}

void ParticleSystem::Emit(DrawEmitter& out, const Camera& camera) {
  if (alive_ == 0) return;
  out.Use(texture.get(), RenderPass::Transparent);
  const Transform& cam = camera.GetTransform();
  const Vec3 right = cam.Right(), up = cam.Up();
  const Transform& t = GetTransform();
  const bool local = settings.space == Space::Local;
  const Mat4 m = local ? t.LocalToWorld() : Mat4(1);
  const Vec4 endC = settings.colorOverLifetimeEnd.ToVec4();
  const Vec2 u0(uvRect.x, uvRect.y), u1 = u0 + Vec2(uvRect.z, uvRect.w);
  const Vec2 uv[4] = {u0, {u0.x, u1.y}, u1, {u1.x, u0.y}};
  for (int i = 0; i < alive_; ++i) {
    const Particle& p = particles_[i];
    const float f = p.age / p.lifetime;
    const float size = p.size * (1 + (settings.sizeOverLifetimeEnd - 1) * f) * 0.5f;
    const Vec4 c = p.color.ToVec4() * glm::mix(Vec4(1), endC, f);
    const Vec3 c0 = Vec3(m * Vec4(p.position, 1));
    Vec3 a = right * size, b = up * size;
    if (settings.renderMode == RenderMode::Horizontal) {
      a = Vec3(size, 0, 0), b = Vec3(0, 0, size);
    } else if (settings.renderMode == RenderMode::Stretched) {
      // The w of 0 keeps the object's position out of a direction.
      const Vec3 v = local ? Vec3(m * Vec4(p.velocity, 0)) : p.velocity;
      const float len = glm::length(v);
      if (len > 1e-5f) {
        // Half the length: size 0.2 (0.1 here), speed 3 and lengthScale 2 give 0.1 + 3 = 3.1.
        b = v / len * (size + len * settings.lengthScale * 0.5f);
        // The width lies across both the view and the motion. Flying straight along the view
        // leaves no such direction, so the camera's right is used.
        Vec3 s = glm::cross(cam.Forward(), v);
        a = glm::length(s) > 1e-6f ? math::Normalized(s) * size : right * size;
      }
    }
    const Vec3 q[4] = {c0 - a - b, c0 - a + b, c0 + a + b, c0 + a - b};
    out.Quad(q, uv, c);
  }
}

}  // namespace engine
