#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "stage/DataItem.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace Ombrel::Items {

// The payload of a Grass (its `Data`).
struct GrassData {
  engine::Vec2 size{0, 0};  // in natural sprite sizes; (0, 0) draws nothing
  template <class V>
  void Visit(V& v) {
    v("size", size);
  }
};

// A rectangular patch of grass drawn with one sprite, `data.size` natural
// sprite sizes wide (x) and high (y); a size of (0, 0) draws nothing. The
// drawn size follows the payload at spawn, before the first frame and on
// every edit.
class Grass : public Plexa::DataItem<GrassData> {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // template-set

  // Run after every payload read: refuses a patch larger than a level may
  // hold (Plexa::LevelLimits), then sizes the sprite.
  void OnDataUpdatedInEditor() override;
  // What the editing tools do when they add or reset a grass item: size (1, 1).
  void Reset();

  void Start() override { Initialize(); }

 private:
  void Initialize();
};

}  // namespace Ombrel::Items
