#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

// The engine's animation component: the rig of the object it sits on. On
// waking it binds every object below it (and itself) by name as a part and
// keeps each part's rest pose; an animation graph's output then writes
// blended poses into those parts.
class Animator : public Component {
 public:
  struct Part {
    std::string name;
    Transform* transform = nullptr;
    Vec3 restPosition{0};
    Quat restRotation{1, 0, 0, 0};
    // Blend accumulators of the current evaluation.
    Vec3 position{0};
    Vec4 rotation{0};
    float weight = 0;
    bool animated = false;  // some clip of the graph poses it
  };

  void Awake() override;
  // Binds (again) the parts under this object; called by Awake.
  void Bind();
  // The index of the part of that name, or -1.
  int PartIndex(std::string_view name) const;
  const std::vector<Part>& Parts() const { return parts_; }
  Transform* PartTransform(std::string_view name) const;

  // One evaluation: Begin, then Accumulate per weighted clip pose, then Apply.
  void BeginPose();
  void Accumulate(int part, const Vec3& position, bool hasPosition, const Quat& rotation, float weight);
  // Parts left short of a full weight make up the rest from their rest pose
  // (animated parts that no weighted clip poses go back to rest).
  void ApplyPose();
  // Marks a part as posed by the graph.
  void MarkAnimated(int part);

 private:
  std::vector<Part> parts_;
};

}  // namespace engine
