#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorItem.h"
#include "editor/GridSnap.h"
#include "editor/InspectorView.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace Ombrel::Editor {

class ChecksPanel;
class EditorCamera;
class EditorDocument;
class EditorStage;
class ItemInspector;
class PaletteView;
class PlaySession;
class ViewOverlay;
class WinCheck;
class WinReportPanel;

// The level editor's window: the document's level drawn by the game
// (EditorStage) through the editor's camera, the palette, the inspector,
// the checks, the toolbar, and the pointer and keys that edit it:
//   - a template picked in the palette is placed where the ground is
//     tapped (snapped to the grid); a tap on an item selects it (Shift adds
//     or takes it out), a drag moves the selection, a drag from empty ground
//     selects what its box holds; the selected item's handles turn it (the
//     ring's knob) and scale it (the corner), a route's points move and
//     their facings turn, a camera's sweep steps turn;
//   - Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes, Ctrl+S saves, Ctrl+C and
//     Ctrl+V copy and paste, Delete removes, F5 plays the level in the game
//     (Escape comes back), T switches the top-down view, the arrows pan and
//     the wheel (or + and -) zooms; Escape drops the picked template and the
//     selection.
// Every edit is one step of the document's undo; the level shown is built
// again from the document after each.
class EditorView : public engine::Component {
 public:
  EditorView();
  ~EditorView() override;

  // Opens the level source (a missing file: the starter level, unsaved).
  // A file that is no level source shows why and an empty level.
  void Open(const std::filesystem::path& file);
  EditorDocument& Document() const { return *doc_; }
  const std::filesystem::path& File() const { return file_; }

  // Saves to the file; false (shown) when it could not be written.
  bool Save();
  // The window wants to close: true when it may (nothing unsaved, or the
  // warning was shown and it is asked again).
  bool RequestClose();

  // --- what the panels and tests reach ---
  const std::vector<size_t>& Selection() const { return selection_; }
  void Select(std::vector<size_t> items);
  bool Undo();
  bool Redo();
  void Copy();
  void Paste();
  void DeleteSelection();
  void Play();
  void StopPlaying();
  bool IsPlaying() const;
  void RunWinCheck();
  void ToggleTopDown();
  void CycleSnap();
  void CycleTurnSnap();
  const GridSnap& Snapping() const { return snap_; }
  // Where the selected item's turn knob is on the ground (x, z); false
  // unless exactly one item is selected.
  bool TurnKnob(engine::Vec2& at) const;
  const std::string& Status() const { return status_; }
  EditorCamera& Camera() const { return *camera_; }
  // The part of the screen the panels leave for the level, in screen pixels
  // from the bottom-left corner: x, y, width, height.
  engine::Vec4 FreeArea() const;
  EditorStage& Stage() const { return *stage_; }
  PaletteView& Palette() const { return *palette_; }
  InspectorView& Inspector() const { return *inspector_; }
  ChecksPanel& Checks() const { return *checks_; }
  WinReportPanel& Report() const { return *report_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  enum class DragKind { None, Pending, Move, Box, Pan, Turn, Scale, RoutePoint, RouteFacing, SweepStep };
  struct Handle {
    DragKind kind = DragKind::None;
    size_t item = 0;
    size_t index = 0;  // a route's point or a sweep's step
    engine::Vec2 at{0, 0};
  };

  void BuildInterface();
  void LayOut();
  float ChecksHeight() const;
  void ShowItem(size_t item);
  bool FitLevel();
  void LogView() const;
  void Changed();  // the document changed
  void RebuildLevel();
  void RefreshInspector();
  void RefreshChecks();
  void SetStatus(std::string text);
  void HandleKeys();
  void HandlePointer();
  void PointerPressed(engine::Vec2 screen);
  void PointerDragged(engine::Vec2 screen);
  void PointerReleased(engine::Vec2 screen);
  void PreviewMove(engine::Vec3 delta);
  bool ItemAt(engine::Vec2 ground, size_t& item) const;
  std::vector<Handle> Handles() const;
  bool Ground(engine::Vec2 screen, engine::Vec2& out) const;
  engine::Vec2 Snap(engine::Vec2 p) const;
  float SnapTurn(float degrees) const;
  void Report(const struct EditResult& result, const char* what);
  void DrawOverlay();
  void DrawRoute(size_t item, bool selected);
  void DrawSweep(size_t item);
  void PollPlay();
  void PollWinCheck();

  std::filesystem::path file_;
  std::unique_ptr<EditorDocument> doc_;
  EditorCamera* camera_ = nullptr;
  EditorStage* stage_ = nullptr;
  ViewOverlay* overlay_ = nullptr;
  engine::Object* ui_ = nullptr;
  engine::Object* toolbar_ = nullptr;
  engine::Object* paletteBox_ = nullptr;
  engine::Object* inspectorBox_ = nullptr;
  engine::Object* checksBox_ = nullptr;
  engine::Object* reportBox_ = nullptr;
  engine::Object* warning_ = nullptr;
  engine::Object* playHint_ = nullptr;
  engine::Text* title_ = nullptr;
  engine::Text* status_Text_ = nullptr;
  engine::Text* snapLabel_ = nullptr;
  engine::Text* turnLabel_ = nullptr;
  PaletteView* palette_ = nullptr;
  InspectorView* inspector_ = nullptr;
  ChecksPanel* checks_ = nullptr;
  WinReportPanel* report_ = nullptr;
  std::unique_ptr<ItemInspector> items_;
  std::unique_ptr<PlaySession> play_;
  std::unique_ptr<WinCheck> winCheck_;
  std::filesystem::path botProgram_;
  size_t checkedStamp_ = 0;  // the document's step when the win check began
  std::vector<engine::Vec2> stealthPath_;

  std::vector<size_t> selection_;
  std::vector<EditorItem> clipboard_;
  int pasteCount_ = 0;
  bool levelDirty_ = true;
  bool rebuildAfterPlay_ = false;
  bool warnedClose_ = false;
  bool landscape_ = true;
  bool framed_ = false;
  // What the level was last fitted to (the inspector shown, the canvas's
  // size) and the view it was given then: while the view is still that one,
  // a change of panels fits it again.
  bool fittedWithInspector_ = false;
  engine::Vec2 fittedSize_{0, 0};
  engine::Vec2 fittedFocus_{0, 0};
  float fittedWidth_ = 0;
  engine::Vec4 freeArea_{0, 0, 0, 0};  // what the panels leave of the screen (canvas units)
  GridSnap snap_;
  int checksDue_ = 0;  // frames until the checks run again (0: not due)
  std::string status_;

  DragKind drag_ = DragKind::None;
  Handle handle_;
  engine::Vec2 pressScreen_{0, 0}, pressGround_{0, 0}, dragGround_{0, 0};
  engine::Vec2 panFocus_{0, 0};
  bool pressAdds_ = false;
};

}  // namespace Ombrel::Editor
