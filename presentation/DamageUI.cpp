#include "presentation/DamageUI.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "framework/Spawner.h"

namespace Ombrel {

void DamageUI::Initialize(engine::Transform* transform, float damage, bool isCritical) {
  Initialize(transform, positionOffset, damage, isCritical);
}

void DamageUI::Initialize(engine::Transform* transform, const engine::Vec3& offset, float damage, bool isCritical) {
  transformToFollow_ = transform ? &transform->GameObject() : nullptr;
  positionOffset = offset;
  positionOffsetXRandom = engine::Random::Range(-positionOffsetXMaximum, positionOffsetXMaximum);
  positionOffsetYMultiplierRandom =
      engine::Random::Range(positionOffsetYMultiplierMinimum, positionOffsetYMultiplierMaximum);

  engine::WorldText* t = text.Get();
  if (!t) return;
  t->text = std::to_string(static_cast<long long>(std::ceil(damage)));
  const float endScale = isCritical ? 1.5f : 1.0f;
  t->color = isCritical ? engine::Color(1, 0, 0, 1) : engine::Color(1, 1, 1, 1);
  t->SetAlpha(0);
  engine::Transform& tt = t->GetTransform();
  tt.SetLocalScale(engine::Vec3(0));
  LateUpdate();  // in place from the first drawn frame

  // The sideways hop runs linearly from the current offset to the drawn one;
  // the arc follows the fraction of the hop done (for a hop from 0 that is
  // x / positionOffsetXRandom), so a hop drawn as 0 still rises and falls
  // instead of dividing by zero.
  hopFrom_ = positionOffsetX;
  hopTo_ = positionOffsetXRandom;
  hopProgress_ = 0;
  endScale_ = endScale;
  if (!sequence) BuildSequence();
  if (engine::Sequence* s = sequence.Get()) s->Restart();
}

namespace {

// A tween of a fraction from 0 to 1 over `duration`, shown through `show`.
engine::Tweener* Fraction(float duration, std::function<void(float)> show) {
  engine::Tweener* t = engine::Tweener::To([] { return 0.0f; }, std::move(show), 1.0f, duration);
  t->From(0.0f);
  return t;
}

}  // namespace

void DamageUI::BuildSequence() {
  // Made once per pooled number and restarted for every hit, so a hit
  // allocates nothing; every part reads the hit's values when it plays.
  auto scaleBetween = [this](float from, float to) {
    return [this, from, to](float e) {
      if (engine::WorldText* t = text.Get()) {
        const float a = from * endScale_, b = to * endScale_;
        t->GetTransform().SetLocalScale(engine::Vec3(a + (b - a) * e));
      }
    };
  };
  auto alphaBetween = [this](float from, float to) {
    return [this, from, to](float e) {
      if (engine::WorldText* t = text.Get()) t->color.a = from + (to - from) * e;
    };
  };
  engine::Tweener* hop = Fraction(0.45f, [this](float p) {
    hopProgress_ = p;
    positionOffsetX = hopFrom_ + (hopTo_ - hopFrom_) * p;
    PlaceOnArc(p);
  });
  hop->SetEase(engine::Ease::Linear);
  engine::Sequence* s = engine::Sequence::Create();
  s->Insert(0, hop)
      ->Insert(0, Fraction(0.225f, scaleBetween(0, 1.5f)))
      ->Insert(0, Fraction(0.225f, alphaBetween(0, 1)))
      ->Insert(0.225f, Fraction(0.225f, scaleBetween(1.5f, 1)))
      ->Insert(0.5f, Fraction(0.2f, scaleBetween(1, 0.75f)))
      ->Insert(0.5f, Fraction(0.2f, alphaBetween(1, 0)))
      ->InsertCallback(kLifetime, [this] {
        if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) spawner->UnSpawn(&GameObject());
      });
  s->SetAutoKill(false);
  s->SetLink(&GameObject());
  sequence = s;
}

void DamageUI::Awake() {
  if (!sequence) BuildSequence();
  if (engine::Sequence* s = sequence.Get()) s->Pause();
}

void DamageUI::PlaceOnArc(float hopFraction) {
  engine::WorldText* t = text.Get();
  if (!t) return;
  const float y = std::sin(engine::math::Pi * hopFraction) * positionOffsetYMultiplierRandom;
  t->GetTransform().SetLocalPosition(engine::Vec3(positionOffsetX, y, 0));
}

engine::Transform* DamageUI::TransformToFollow() const {
  engine::Object* o = transformToFollow_.Get();
  return o ? &o->GetTransform() : nullptr;
}

void DamageUI::LateUpdate() {
  if (engine::Transform* follow = TransformToFollow()) GetTransform().SetPosition(follow->Position() + positionOffset);
}

void DamageUI::OnDisable() {
  if (engine::WorldText* t = text.Get()) {
    t->GetTransform().SetLocalScale(engine::Vec3(1));
    t->SetAlpha(1);
    t->GetTransform().SetLocalPosition(engine::Vec3(0));
  }
  positionOffsetX = 0;
  if (engine::Sequence* s = sequence.Get()) s->Pause();
}

}  // namespace Ombrel
