#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "stage/Item.h"
#include "stage/ParallelArrays.h"

namespace engine {
class Object;
class Sequence;
class Transform;
}  // namespace engine

namespace Ombrel {
class Alarm;
}

namespace Ombrel::Actors {
class Sight;
}  // namespace Ombrel::Actors

namespace Ombrel::Items {

class Actor;

// A wall-mounted camera: its head (`itemToRotate`) sweeps through the steps
// of `data` over and over (turn to `degree` of yaw in the head's parent's
// frame in `turnDuration` seconds along the shorter arc, hold it for
// `waitDuration`), and the Sight on the same object follows the head. The
// living player entering the cone stops the sweep for good and raises the
// alarm. While the alert is in force the sweep stays stopped and, whenever
// the player stands in the half-space in front of the camera's starting
// direction, the head turns to face him (pure yaw), easing in over
// `lookAtDuration` seconds; behind the camera the head stays where it is.
// A camera without steps neither sweeps nor raises the alarm. Angles are
// degrees. Allocates nothing per frame.
class SurveillanceCamera : public Plexa::Item {
 public:
  // One step of the sweep.
  struct Data {
    float degree = 0;        // the head's yaw at the step, degrees
    float turnDuration = 0;  // seconds of the turn to it; 0 snaps
    float waitDuration = 0;  // seconds held there; 0 turns on at once
  };
  // The payload: the steps as parallel arrays.
  struct DataSerialized {
    std::vector<float> degree;
    std::vector<float> turnDuration;
    std::vector<float> waitDuration;
    static constexpr auto Columns() {
      return std::tuple{Plexa::Column{"degree", &DataSerialized::degree, &Data::degree},
                        Plexa::Column{"turnDuration", &DataSerialized::turnDuration, &Data::turnDuration},
                        Plexa::Column{"waitDuration", &DataSerialized::waitDuration, &Data::waitDuration}};
    }
    template <class V>
    void Visit(V& v) {
      Plexa::VisitColumns(v, *this, Columns());
    }
  };

  // --- template settings ---
  engine::Ref<engine::Object> itemToRotate;  // the head; the item's own object when unset
  engine::Ease lookAtEase = engine::Ease::InOutSine;
  float lookAtDuration = 1;  // seconds of the turn to the player; 0 or less snaps
  engine::Vec3 itemRotation{0, 0, 0};  // the head's local angles in the editing tools' preview

  std::vector<Data> data;  // from the payload
  float lookAtDurationCounter = 0;

  // The head (taken on first use) and the cone.
  engine::Transform& ItemToRotate();
  Actors::Sight* GetSight() const { return sight_.Get(); }
  // The running sweep, or null once stopped (or never started).
  engine::Sequence* Sweep() const { return sequence_.Get(); }
  // The head's world forward at start.
  const engine::Vec3& ItemForward() const { return itemForward; }

  // A new endless sweep of the head through the steps.
  engine::Sequence* GenerateSequence();

  // Throws PayloadError (and leaves `data` as it was) without "degree" or
  // when "turnDuration" or "waitDuration" is shorter than it; longer ones
  // are read as far as "degree" goes.
  void Deserialize(const std::string& text) override;
  std::string Serialize() override;
  void DescribePayload(std::vector<Plexa::PayloadField>& out) override;
  void OnDataUpdatedInEditor() override;

  void Awake() override;
  // Takes the level's alarm and hands it to the cone.
  void OnStageReady() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnSighted(Actor* actor);
  void StopSweep();

  engine::Ref<Actors::Sight> sight_;
  engine::Ref<engine::Sequence> sequence_;
  engine::Vec3 itemForward{0, 0, 1};
  engine::Ref<Alarm> alarm_;
  // The turn under way: where it started and how far it has got (0 to 1).
  engine::Quat turnFrom{1, 0, 0, 0};
  float turnProgress_ = 0;
};

}  // namespace Ombrel::Items
