/*
 * Moves a mark along with its target on x and z and, if asked, plays one scale sequence that
 * OnDestroy kills.
 */
#include "presentation/ScaleAndFollow.h"

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

namespace Ombrel {

void ScaleAndFollow::Initialize(engine::Transform* targetFollow) {
  // Passing the current scale makes the other overload return before it builds a sequence, so the
  // two times go unused.
  Initialize(targetFollow, GetTransform().LocalScale(), 0.05f, 0.15f);
}

void ScaleAndFollow::Initialize(engine::Transform* targetFollow, const engine::Vec3& scaleValue, float scaleDelay,
                                float scaleDuration) {
  transformTargetFollow_ = targetFollow ? &targetFollow->GameObject() : nullptr;
  // A repeated call changes only the target; the existing sequence is kept.
  if (sequence) return;
  engine::Transform& t = GetTransform();
  const engine::Vec3 current = t.LocalScale();
  if (scaleValue == current) return;
  engine::Sequence* s = engine::Sequence::Create();
  // With a delay of 0.05, a duration of 0.15 and an alertDelay of 1, the mark grows from 0.05 to
  // 0.2 seconds and shrinks from 1 to 1.2.
  s->Insert(scaleDelay, engine::Tweener::Scale(t, current, scaleDuration)->From(scaleValue))
      ->Insert(alertDelay, engine::Tweener::Scale(t, scaleValue, 0.2f));
  s->SetLink(&GameObject());
  sequence = s;
}

engine::Transform* ScaleAndFollow::TransformTargetFollow() const {
  engine::Object* o = transformTargetFollow_.Get();
  return o ? &o->GetTransform() : nullptr;
}

void ScaleAndFollow::Update() {
  engine::Transform* target = TransformTargetFollow();
  if (!target) return;
  engine::Transform& t = GetTransform();
  const engine::Vec3 p = target->Position();
  t.SetPosition(engine::Vec3(p.x, t.Position().y, p.z));
}

void ScaleAndFollow::OnDestroy() {
  if (engine::Sequence* s = sequence.Get()) s->Kill();
}

}  // namespace Ombrel
