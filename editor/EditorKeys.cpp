#include "editor/EditorKeys.h"

#include "engine/input/Input.h"

namespace Ombrel::Editor {

bool EditorKeys::Ctrl() { return engine::Input::KeyHeld(LeftCtrl) || engine::Input::KeyHeld(RightCtrl); }
bool EditorKeys::Shift() { return engine::Input::KeyHeld(LeftShift) || engine::Input::KeyHeld(RightShift); }

}  // namespace Ombrel::Editor
