#include "editor/EditorKeys.h"

#include "engine/input/Input.h"

namespace Ombrel::Editor {

namespace {
// Held, or pressed this frame (a key combination typed faster than a frame
// is let go within it).
bool HeldOrPressed(int key) { return engine::Input::KeyHeld(key) || engine::Input::KeyDown(key); }
}  // namespace

bool EditorKeys::Ctrl() { return HeldOrPressed(LeftCtrl) || HeldOrPressed(RightCtrl); }
bool EditorKeys::Shift() { return HeldOrPressed(LeftShift) || HeldOrPressed(RightShift); }

}  // namespace Ombrel::Editor
