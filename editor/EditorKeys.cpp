#include "editor/EditorKeys.h"

#include "engine/input/Input.h"

namespace Ombrel::Editor {

namespace {
// Held at some time of this frame: held now, or pressed or let go within
// it (a combination typed faster than the frames).
bool HeldOrPressed(int key) {
  if (engine::Input::KeyHeld(key) || engine::Input::KeyDown(key)) return true;
  for (int up : engine::Input::KeysUp())
    if (up == key) return true;
  return false;
}
}  // namespace

bool EditorKeys::Ctrl() { return HeldOrPressed(LeftCtrl) || HeldOrPressed(RightCtrl); }
bool EditorKeys::Shift() { return HeldOrPressed(LeftShift) || HeldOrPressed(RightShift); }

}  // namespace Ombrel::Editor
