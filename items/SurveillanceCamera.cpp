/*
 * Drives the camera head in two phases: a looping tween sequence built at start and, once the
 * alarm is in force, a frame-by-frame turn towards the player. OnStageReady supplies the alarm,
 * and Start subscribes to the Sight and builds the sweep, both only when there are steps. Update
 * copies the head's yaw to the Sight in either phase. LateUpdate kills the sequence before turning
 * the head, so the two never compete for its rotation.
 */
#include "items/SurveillanceCamera.h"

#include <cmath>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "actors/Sight.h"
#include "alarm/Alarm.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "stage/Payload.h"
#include "stage/PayloadSchema.h"
#include "stage/Stage.h"

namespace Ombrel::Items {

using engine::Quat;
using engine::Vec3;

void SurveillanceCamera::Deserialize(const std::string& text) {
  Plexa::ReadColumns<DataSerialized>(text, DataSerialized::Columns(), data);
}

std::string SurveillanceCamera::Serialize() {
  return Plexa::WriteColumns<DataSerialized>(data, DataSerialized::Columns());
}

void SurveillanceCamera::DescribePayload(std::vector<Plexa::PayloadField>& out) {
  out = Plexa::DescribePayload(Plexa::ToColumns<DataSerialized>(data, DataSerialized::Columns()));
}

void SurveillanceCamera::OnDataUpdatedInEditor() {
  if (engine::Object* head = itemToRotate.Get()) head->GetTransform().SetLocalRotation(engine::math::Euler(itemRotation));
}

engine::Transform& SurveillanceCamera::ItemToRotate() {
  if (!itemToRotate) itemToRotate = &GameObject();
  return itemToRotate->GetTransform();
}

void SurveillanceCamera::Awake() { sight_ = GetComponent<Actors::Sight>(); }

void SurveillanceCamera::OnStageReady() {
  if (!Stage()) return;
  Alarm& level = Alarm::On(Stage()->GameObject());
  alarm_ = &level;
  if (Actors::Sight* s = sight_.Get()) s->UseAlarm(level);
}

void SurveillanceCamera::Start() {
  if (data.empty()) return;
  itemForward = ItemToRotate().Forward();
  if (Actors::Sight* s = sight_.Get()) s->onEnter.AddListener(*this, [this](Actor* a) { OnSighted(a); });
  sequence_ = GenerateSequence();
}

engine::Sequence* SurveillanceCamera::GenerateSequence() {
  engine::Transform& head = ItemToRotate();
  engine::Sequence* seq = engine::Sequence::Create();
  for (const Data& step : data) {
    const Quat to = engine::math::Euler(0, step.degree, 0);
    // Each turn starts from wherever the head stands when it begins, so
    // the sweep runs on smoothly from the last step into the first.
    seq->AppendCallback([this, &head] {
      // One start and one progress value serve every step, because the sequence runs its turns one
      // after another.
      turnFrom = head.LocalRotation();
      turnProgress_ = 0;
    });
    // The tween moves a plain fraction from 0 to 1 and the setter turns it into a rotation: for a
    // 90 degree turn lasting 2 seconds, 0.5 seconds in gives p = 0.25, or 22.5 degrees.
    engine::Tweener* turn = engine::Tweener::To(
        [this] { return turnProgress_; },
        [this, &head, to](float p) {
          turnProgress_ = p;
          head.SetLocalRotation(glm::normalize(glm::slerp(turnFrom, to, p)));  // the shorter arc
        },
        1.0f, step.turnDuration);
    turn->From(0.0f)->SetEase(engine::Ease::Linear);
    seq->Append(turn);
    seq->AppendInterval(step.waitDuration);
  }
  seq->SetLoops(-1, engine::LoopType::Restart)->SetEase(engine::Ease::Linear);
  // The callbacks use both this component and the head's transform, so the sequence is linked to
  // both.
  seq->SetLink(this);
  seq->SetLink(&head.GameObject());
  return seq;
}

// Clearing the reference makes repeated calls harmless, which matters because LateUpdate calls
// this on each frame of the alert.
void SurveillanceCamera::StopSweep() {
  if (engine::Sequence* s = sequence_.Get()) s->Kill();
  sequence_ = nullptr;
}

// The sweep ends even when there is no alarm to raise.
void SurveillanceCamera::OnSighted(Actor* actor) {
  if (!actor || !actor->IsPlayer() || actor->IsDead()) return;
  StopSweep();
  if (Alarm* a = alarm_.Get()) a->Raise();
}

void SurveillanceCamera::Update() {
  Actors::Sight* s = sight_.Get();
  if (!s) return;
  float yaw = engine::math::EulerAngles(ItemToRotate().LocalRotation()).y;
  // Brings the yaw into the range -180 to 180, so 350 becomes -10.
  if (yaw > 180) yaw -= 360;
  s->angleOffset = yaw;
}

void SurveillanceCamera::LateUpdate() {
  if (const Alarm* a = alarm_.Get(); !a || !a->IsInForce()) return;
  StopSweep();
  const Actor* player = Actors::Player::PlayerActor();
  if (!player) return;
  Vec3 v = player->GetTransform().Position() - GetTransform().Position();
  if (glm::dot(v, v) < 1e-10f) return;
  // Measured from the forward stored at start, not from where the head points now, so turning the
  // head does not shift the area it covers. The reset makes the turn ease in afresh when the
  // player comes back in front.
  if (engine::math::Angle(itemForward, v) > 90) {
    lookAtDurationCounter = 0;  // behind the wall: the head stays
    return;
  }
  v.y = 0;
  const Quat target = engine::math::Euler(0, std::atan2(v.x, v.z) * engine::math::Rad2Deg, 0);
  engine::Transform& head = ItemToRotate();
  const float f = lookAtDuration > 0 ? engine::math::Clamp01(lookAtDurationCounter / lookAtDuration) : 1.0f;
  // The slerp starts from the head's present rotation, so each frame closes a share of the angle
  // still left. With a duration of 1 and the counter at 0.5, InOutSine gives 0.5 and half the
  // remainder is closed; from 1 second on the head points straight at the player.
  head.SetRotation(glm::normalize(glm::slerp(head.Rotation(), target, engine::EaseValue(lookAtEase, f))));
  lookAtDurationCounter += engine::Time::DeltaTime();
}

void SurveillanceCamera::OnDestroy() {
  StopSweep();
}

}  // namespace Ombrel::Items
