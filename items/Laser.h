#pragma once
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RayHit.h"
#include "stage/Item.h"
#include "stage/ParallelArrays.h"

namespace engine {
class AudioSource;
class LineRenderer;
class Object;
}  // namespace engine

namespace Ombrel {
class Alarm;
}

namespace Ombrel::Items {

// A level item holding one or more laser beams, laid out by its template.
// Before the item's first frame each beam is measured once: it runs from its
// emitter along the emitter's forward to the first level geometry ("Default"
// layer, trigger volumes ignored) within kMaxBeamLength; a beam that meets
// nothing stays as the template drew it and never detects anyone (a warning
// is logged). A beam is always on (`turnOnLaser`) or cycles: dark for
// `startDelay` seconds, lit for `duration`, dark for `interval`, over and
// over; a cycling beam is dark until its first lit phase. While lit, a beam
// that the player's body crosses raises the alarm. Once the alert is in
// force every beam goes dark for the rest of the level. A beam's line and
// its hum are switched on and off together, the hum fading with the
// player's distance from the beam. Times are seconds, lengths world units.
// Allocates nothing per frame.
class Laser : public Plexa::Item {
 public:
  static constexpr float kMaxBeamLength = 100;
  static constexpr int kMaxHits = 16;  // actors examined along a beam

  // One beam. The first three fields come from the template, the timing
  // from the payload.
  struct Data {
    engine::Ref<engine::LineRenderer> laserLine;  // on its own object, switched with the beam
    engine::Ref<engine::Object> laserPoint;       // the emitter; the beam leaves along its forward
    engine::Ref<engine::AudioSource> laserHum;    // optional, on the line's object
    // Seconds of the blink cycle: off for startDelay, lit for duration, then
    // off for interval, and again; a cycle of 0 never lights.
    float startDelay = 0;
    float duration = 0;
    float interval = 0;
    bool turnOnLaser = false;  // always on, no cycle
  };
  // The payload: one entry per beam of the template in each array.
  struct DataSerialized {
    std::vector<float> startDelay;
    std::vector<float> duration;
    std::vector<float> interval;
    std::vector<bool> turnOnLaser;
    static constexpr auto Columns() {
      return std::tuple{Plexa::Column{"startDelay", &DataSerialized::startDelay, &Data::startDelay},
                        Plexa::Column{"duration", &DataSerialized::duration, &Data::duration},
                        Plexa::Column{"interval", &DataSerialized::interval, &Data::interval},
                        Plexa::Column{"turnOnLaser", &DataSerialized::turnOnLaser, &Data::turnOnLaser}};
    }
    template <class V>
    void Visit(V& v) {
      Plexa::VisitColumns(v, *this, Columns());
    }
  };

  std::vector<Data> laserData;  // set in the template
  float humVolume = 0.3f;       // at the beam
  float humReach = 9;           // silent this far from the beam

  // Throws PayloadError (and leaves the timing as it was) when an array is
  // missing or shorter than the number of beams; entries past it are ignored.
  void Deserialize(const std::string& text) override;
  std::string Serialize() override;
  void DescribePayload(std::vector<Plexa::PayloadField>& out) override;

  // Measured at start: the beams' world ends (both at the origin for a beam
  // that met no wall), and each beam's time into its cycle.
  int ArraySize() const { return arraySize_; }
  const engine::Vec3& StartPoint(int i) const { return startPoint_[i]; }
  const engine::Vec3& EndPoint(int i) const { return endPoint_[i]; }
  float Counter(int i) const { return counterLaserDuration_[i]; }
  bool IsBeamOn(int i) const;
  // True once the alert has switched every beam off.
  bool IsSwitchedOff() const { return switchedOff_; }

  // Takes the level's alarm: without one a beam raises nothing and never
  // goes dark for an alert.
  void OnStageReady() override;
  void Start() override;
  void Update() override;

 private:
  void SetBeam(int i, bool on);
  void CheckBeam(int i);
  void FollowHum(int i);

  int arraySize_ = 0;
  std::vector<engine::Vec3> startPoint_, endPoint_;
  std::vector<engine::RayHit> result_;
  std::array<engine::RayHit, kMaxHits> hitInfo{};
  std::vector<float> counterLaserDuration_, turnOffDuration_, finalDuration_;
  bool started_ = false;
  bool switchedOff_ = false;
  engine::Ref<Alarm> alarm_;
};

}  // namespace Ombrel::Items
