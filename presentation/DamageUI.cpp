#include "presentation/DamageUI.h"

#include <cmath>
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

  if (engine::Sequence* old = sequence.Get()) old->Kill();
  engine::Ref<engine::WorldText> textRef = t;
  auto getColor = [textRef] { return textRef ? textRef->color : engine::Color(); };
  auto setColor = [textRef](const engine::Color& c) {
    if (textRef) textRef->color = c;
  };
  // The sideways hop runs linearly from the current offset to the drawn one;
  // the arc follows the fraction of the hop done (for a hop from 0 that is
  // x / positionOffsetXRandom), so a hop drawn as 0 still rises and falls
  // instead of dividing by zero.
  const float hopFrom = positionOffsetX, hopTo = positionOffsetXRandom;
  hopProgress_ = 0;
  engine::Tweener* hopTween = engine::Tweener::To(
      [this] { return hopProgress_; },
      [this, hopFrom, hopTo](float p) {
        hopProgress_ = p;
        positionOffsetX = hopFrom + (hopTo - hopFrom) * p;
        PlaceOnArc(p);
      },
      1.0f, 0.45f);
  hopTween->SetEase(engine::Ease::Linear);
  engine::Sequence* s = engine::Sequence::Create();
  s->Insert(0, hopTween)
      ->Insert(0, engine::Tweener::Scale(tt, endScale * 1.5f, 0.225f))
      ->Insert(0, engine::Tweener::ToAlpha(getColor, setColor, 1, 0.225f))
      ->Insert(0.225f, engine::Tweener::Scale(tt, endScale, 0.225f))
      ->Insert(0.5f, engine::Tweener::Scale(tt, endScale * 0.75f, 0.2f))
      ->Insert(0.5f, engine::Tweener::ToAlpha(getColor, setColor, 0, 0.2f))
      ->InsertCallback(kLifetime, [this] {
        if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) spawner->UnSpawn(&GameObject());
      });
  s->SetLink(&GameObject());
  sequence = s;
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
  if (engine::Sequence* s = sequence.Get()) s->Kill();
  sequence.Reset();
}

}  // namespace Ombrel
