#pragma once

namespace Ombrel::Editor {

// Key codes the editor reads (the window's, as engine::Input keeps them).
struct EditorKeys {
  static constexpr int Backspace = 8;
  static constexpr int Tab = 9;
  static constexpr int Return = 13;
  static constexpr int Escape = 27;
  static constexpr int Delete = 127;
  static constexpr int F5 = 0x4000003E;
  static constexpr int KeypadEnter = 0x40000058;
  static constexpr int LeftCtrl = 0x400000E0, LeftShift = 0x400000E1;
  static constexpr int RightCtrl = 0x400000E4, RightShift = 0x400000E5;
  static constexpr int Right = 0x4000004F, Left = 0x40000050, Down = 0x40000051, Up = 0x40000052;

  // Either Ctrl (Shift) key held at some time of this frame (held now, or
  // pressed or let go within it).
  static bool Ctrl();
  static bool Shift();
};

}  // namespace Ombrel::Editor
