#pragma once

namespace engine {

// The points of a frame where systems hook in (Runtime::AddPhaseHook), in the
// order a frame reaches them. Within a phase, hooks run by priority, lower
// first; equal priorities run in the order they were added.
enum class FramePhase {
  FixedStep,     // each physics step, after every FixedUpdate (Time::DeltaTime() is the fixed step)
  BeforeUpdate,  // once per frame, after the physics steps, before Start and Update
  AfterUpdate,   // after every Update and the routines waiting for a frame, before LateUpdate
  Late,          // after every LateUpdate
  Render,        // after the Late hooks, before the routines waiting for the end of the frame
};
inline constexpr int kFramePhaseCount = 5;

// The priorities of the engine's own hooks. A game system slots in between
// them (for example at `FramePriority::CameraRig + 50` in Late: after the
// camera has moved for this frame, before anything is drawn).
struct FramePriority {
  // FixedStep: the physics world takes one step and sends the trigger calls.
  static constexpr int PhysicsStep = 0;
  // BeforeUpdate: bodies are placed at their interpolated poses.
  static constexpr int PhysicsInterpolation = 0;
  // AfterUpdate: navigation agents advance, so a destination set in Update
  // moves its agent in the same frame and LateUpdate sees where it went.
  static constexpr int NavAgents = 0;
  // Late, in this order: the interface turns the pointer into clicks (what a
  // click starts is shown this frame), tweens move their targets, animators
  // pose their rigs, the camera rig follows whatever moved.
  static constexpr int UiInput = 100;
  static constexpr int Tweens = 200;
  static constexpr int Animation = 300;
  static constexpr int CameraRig = 400;
};

}  // namespace engine
