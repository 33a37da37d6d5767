#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;
class Texture;

// A small CPU particle system: emission over time and in bursts, lifetime,
// or over the distance its object moves, start speed, size and colour, a constant velocity and gravity over life,
// size and colour over life, drawn as camera-facing (or velocity-stretched)
// quads. Each system owns a fixed buffer of `maxParticles` made once.
//
// Time: by default the system advances itself every frame by the scaled frame
// time. SetAutoUpdate(false) stops that; the owner then drives it with
// Simulate(dt), which (withChildren) also advances the systems on child
// objects, as for effects that run on real time.
class ParticleSystem : public Renderer {
 public:
  enum class Shape { Point, Sphere, Cone, Circle };
  enum class Space { Local, World };
  enum class RenderMode { Billboard, Stretched, Horizontal };

  struct Burst {
    float time = 0;
    int count = 10;
  };
  struct Settings {
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    Vec2 startLifetime{1, 1};  // min, max seconds
    Vec2 startSpeed{1, 1};     // min, max units per second
    Vec2 startSize{0.2f, 0.2f};
    Color startColor{1, 1, 1, 1};
    Color startColorB{1, 1, 1, 1};  // each particle picks between the two
    float gravity = 0;              // units per second squared, along -y
    Vec3 velocityOverLifetime{0, 0, 0};
    float drag = 0;                 // fraction of speed lost per second
    int maxParticles = 100;
    Space space = Space::World;
    float rateOverTime = 10;        // particles per second
    float rateOverDistance = 0;     // particles per world unit the system's object moves
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float shapeRadius = 0;          // of the emitting sphere, circle or cone base
    float shapeAngle = 25;          // cone half-angle in degrees, along local +y
    float sizeOverLifetimeEnd = 1;  // size multiplier at the end of life (linear from 1)
    Color colorOverLifetimeEnd{1, 1, 1, 0};  // colour multiplier at the end of life (from white)
    RenderMode renderMode = RenderMode::Billboard;
    float lengthScale = 2;          // stretched mode: length per speed
  };

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float size = 0;
    float age = 0;
    float lifetime = 0;
  };

  ParticleSystem();
  ~ParticleSystem() override;

  Settings settings;
  std::shared_ptr<Texture> texture;  // none: a soft round dot
  // The part of `texture` each particle shows (x, y, width, height in
  // texture coordinates).
  Vec4 uvRect{0, 0, 1, 1};
  // Shows `sprite`'s rectangle of its texture (none: the soft round dot).
  void SetSprite(const Sprite* sprite);

  void Play(bool withChildren = true);
  // Stops emitting; with `clear` the living particles go too.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Advances by `dt` seconds (this system, and with withChildren the systems
  // on child objects). With `restart` it starts again from time 0 first.
  void Simulate(float dt, bool withChildren = true, bool restart = false);
  // Emits `count` particles at once (up to the free room in the buffer).
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && !finishedEmitting_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || alive_ > 0; }
  int ParticleCount() const { return alive_; }
  float SystemTime() const { return time_; }
  const Particle* Particles() const { return particles_.data(); }

  // Whether the system advances itself by the scaled frame time each Update.
  void SetAutoUpdate(bool on, bool withChildren = true);
  bool AutoUpdate() const { return autoUpdate_; }
  // Seeds this system's own generator (effects are otherwise seeded from the
  // game's random generator when they wake).
  void SetSeed(uint32_t seed) { rng_ = seed ? seed : 1; }

  // Makes the particle buffer now, as waking does, so a system on an object
  // first shown later (a muzzle flash) allocates nothing when it shows.
  void Prepare() { EnsureBuffer(); }
  void Awake() override;
  void Update() override;

  // Renderer
  void Emit(DrawEmitter& out, const Camera& camera) override;
  bool IsTransparent() const override { return true; }

 private:
  void Step(float dt);
  void SpawnOne();
  void EnsureBuffer();
  float Rand01();
  float RandRange(Vec2 r) { return r.x + (r.y - r.x) * Rand01(); }
  template <typename F>
  void ForEachChild(F&& f);

  std::vector<Particle> particles_;
  int alive_ = 0;
  float time_ = 0;
  float emitAccumulator_ = 0;
  size_t nextBurst_ = 0;
  Vec3 lastPosition_{0, 0, 0};  // where the object was at the last step, for rateOverDistance
  bool playing_ = false;
  bool finishedEmitting_ = false;
  bool autoUpdate_ = true;
  uint32_t rng_ = 0;
};

}  // namespace engine
