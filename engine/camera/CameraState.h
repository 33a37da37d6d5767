#pragma once
#include "engine/core/Math.h"

namespace engine {

// The lens of a camera.
struct Lens {
  bool orthographic = true;
  float orthographicSize = 5;
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
};

// What a virtual camera's pipeline works out for one frame: the lens, the
// raw pose that the body and aim stages set, and the corrections (noise)
// applied on top. The camera ends at raw + correction.
struct CameraState {
  Lens lens;
  Vec3 rawPosition{0, 0, 0};
  Quat rawOrientation{1, 0, 0, 0};
  Vec3 positionCorrection{0, 0, 0};
  Quat orientationCorrection{1, 0, 0, 0};

  Vec3 FinalPosition() const { return rawPosition + positionCorrection; }
  Quat FinalOrientation() const { return rawOrientation * orientationCorrection; }
};

// The stages of a virtual camera's pipeline, in the order they run.
enum class RigStage { Body, Aim, Noise, Finalize };

}  // namespace engine
