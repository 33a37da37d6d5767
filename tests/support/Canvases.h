#pragma once
// Lays out every root canvas of the loaded scenes for a screen of that size,
// as the renderer does each frame (tests step no renderer), so interface
// rectangles, touches on them and lists that show what is in view work.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace testing_support {

inline void LayOutCanvases(engine::Runtime& rt, int width, int height) {
  std::vector<engine::Canvas*> canvases;
  for (const auto& scene : rt.Scenes())
    for (engine::Object* root : scene->RootObjects()) root->GetComponentsInChildren(canvases);
  for (engine::Canvas* c : canvases)
    if (c->IsRoot()) c->Layout(width, height);
}

}  // namespace testing_support
