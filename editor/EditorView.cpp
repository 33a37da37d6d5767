/*
 * Runs the editing window: it holds one open document, shows it as a spawned level with panels
 * around it, and turns keys, taps and drags into edits. A change of the document only marks the
 * level dirty; the next Update spawns it again, refreshes the inspector and, some frames later,
 * the checks. Update lays out the panels and fits the camera before it reads the input, and
 * LateUpdate draws the overlay from the selection and the drag in progress. A drag is previewed
 * while it lasts and written to the document on release. Playing empties the editor's stage and
 * hides its interface, and PollPlay brings both back once the game scene is gone.
 */
#include "editor/EditorView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "editor/ChecksPanel.h"
#include "editor/EditorCamera.h"
#include "editor/EditorDocument.h"
#include "editor/EditorKeys.h"
#include "editor/EditorStage.h"
#include "editor/EditorWidgets.h"
#include "editor/ItemEdits.h"
#include "editor/ItemInspector.h"
#include "editor/LevelChecks.h"
#include "editor/Palette.h"
#include "editor/PaletteView.h"
#include "editor/PayloadValues.h"
#include "editor/PlaySession.h"
#include "editor/ViewOverlay.h"
#include "editor/WinCheck.h"
#include "editor/WinReportPanel.h"
#include "engine/core/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"

namespace Ombrel::Editor {
namespace {

using W = EditorWidgets;
using engine::Input;
using engine::Vec2;
using engine::Vec3;

constexpr float kPi = 3.14159265f;
constexpr float kPickPixels = 14;  // how near a handle a press takes it
constexpr float kDragPixels = 5;   // how far a press moves before it drags
// RebuildLevel sets this count and the same Update already takes one off, so the checks run in the
// fifth Update after the rebuild. A further edit in between starts the count again.
constexpr int kChecksDelayFrames = 6;
const engine::Color kSelected(0.25f, 0.75f, 1.0f, 1);
const engine::Color kHandle(1.0f, 0.85f, 0.2f, 1);
const engine::Color kRoute(0.35f, 0.85f, 1, 0.75f);
const engine::Color kPath(0.3f, 1.0f, 0.45f, 1);

Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }
// Yaw 0 looks along +z and 90 along +x, hence sine for x and cosine for z. YawOf is the inverse
// and answers within -180 to 180: (1, 0) gives 90, (-1, 0) gives -90.
Vec2 Facing(float yawDeg) { return {std::sin(yawDeg * kPi / 180), std::cos(yawDeg * kPi / 180)}; }
float YawOf(Vec2 d) { return std::atan2(d.x, d.y) * 180 / kPi; }

// What the game's title calls the level of `file` while it is played from
// here: the number of a "level_N" file ("31"), else the file's name with
// spaces for its underscores ("new level").
std::string ShownAs(const std::filesystem::path& file) {
  // "level_007" becomes "7", since the number conversion drops leading zeros. "level_31b" is not
  // all digits and becomes "level 31b". The limit of nine digits keeps std::stoll from overflowing
  // and throwing.
  std::string stem = file.stem().string();
  const std::string prefix = "level_";
  const std::string rest = stem.rfind(prefix, 0) == 0 ? stem.substr(prefix.size()) : std::string();
  if (!rest.empty() && rest.size() <= 9 && std::all_of(rest.begin(), rest.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
      }))
    return std::to_string(std::stoll(rest));
  std::replace(stem.begin(), stem.end(), '_', ' ');
  return stem;
}

}  // namespace

// Defined here, where the types behind the unique pointers are complete, as destroying them
// requires.
EditorView::EditorView() = default;
EditorView::~EditorView() = default;

// The interface is built before the file is opened, because Open puts off its work while there is
// no palette. A path given before this point waits in file_ and is opened by the last line.
void EditorView::Awake() {
  engine::Time::SetTimeScale(0);  // the level stands still while it is edited
  engine::Object* cam = engine::Object::Create("Editor Camera", &GameObject());
  cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color(0.09f, 0.10f, 0.12f, 1);
  camera_ = cam->AddComponent<EditorCamera>();
  stage_ = engine::Object::Create("Level", &GameObject())->AddComponent<EditorStage>();
  overlay_ = engine::Object::Create("Overlay", &GameObject())->AddComponent<ViewOverlay>();
  BuildInterface();
  // Found now, from the real data folder (playing switches it).
  botProgram_ = WinCheck::DefaultProgram();
  if (!file_.empty()) Open(file_);
}

// The time scale outlives this component, so it is set back to running; otherwise whatever comes
// after the editor would stand still.
void EditorView::OnDestroy() {
  play_.reset();
  engine::Time::SetTimeScale(1);
}

// Ends with a document in place even when the file cannot be read: an empty level stands in and
// the status tells why. The level itself is not spawned here; Changed marks it dirty and the next
// Update does the work.
void EditorView::Open(const std::filesystem::path& file) {
  file_ = file;
  if (!palette_) return;  // opened once awake
  try {
    doc_ = EditorDocument::Open(file);
  } catch (const std::exception& e) {
    doc_ = EditorDocument::FromText("{\"levelType\": \"main\", \"items\": []}", file.filename().string());
    SetStatus(std::string("Could not open: ") + e.what());
  }
  // Undo, redo and edits do not rebuild the level themselves. They reach the view through this
  // listener.
  doc_->onChanged.AddListener(*this, [this] { Changed(); });
  // The inspector's logic works on the document it was built with, so a newly opened document
  // needs a new one. It also shares snap_, which the toolbar changes.
  items_ = std::make_unique<ItemInspector>(*doc_, *inspector_, snap_);
  items_->onReport = [this](const EditResult& r, const char* what) { Report(r, what); };
  std::vector<std::string> names;
  for (const Palette::Entry& e : Palette::Read()) names.push_back(e.name);
  palette_->SetTemplates(std::move(names));
  selection_.clear();
  // Makes FitLevel frame the new level, even if the view was moved by hand in the last one.
  framed_ = false;
  Changed();
}

// --- the interface -------------------------------------------------------

void EditorView::BuildInterface() {
  ui_ = engine::Object::Create("Editor UI", &GameObject());
  W::MakeCanvas(*ui_, 50);
  toolbar_ = &W::Panel(*ui_, "Toolbar", W::kPanelColor);
  struct Tool {
    const char* label;
    void (EditorView::*fn)();
  };
  // The order matters: BuildInterface and Update find buttons by their place in this table (Undo
  // 1, Redo 2, Snap 8, Turn 9). Undo, Redo and Save return bool and do not fit the member
  // pointer's type, so they carry null and are told apart by label in the click handler.
  static const Tool kTools[] = {
      {"Play", &EditorView::Play},        {"Undo", nullptr},           {"Redo", nullptr},
      {"Save", nullptr},                  {"Copy", &EditorView::Copy}, {"Paste", &EditorView::Paste},
      {"Delete", &EditorView::DeleteSelection}, {"Top view", &EditorView::ToggleTopDown},
      {"Snap", &EditorView::CycleSnap},   {"Turn", &EditorView::CycleTurnSnap},
      {"Can it be won?", &EditorView::RunWinCheck}};
  for (const Tool& t : kTools) {
    const std::string label = t.label;
    auto fn = t.fn;
    engine::Button& b = W::Button(*toolbar_, label, [this, fn, label] {
      if (fn) (this->*fn)();
      else if (label == "Undo") Undo();
      else if (label == "Redo") Redo();
      else if (label == "Save") Save();
    });
    b.GameObject().SetName("Tool " + label);
  }
  snapLabel_ = toolbar_->GetTransform().Children()[8]->GameObject().GetComponentInChildren<engine::Text>();
  turnLabel_ = toolbar_->GetTransform().Children()[9]->GameObject().GetComponentInChildren<engine::Text>();
  // Title and status must stay the last two children of the toolbar: LayOut takes everything
  // before them as buttons.
  engine::Object* title = engine::Object::Create("Title", toolbar_);
  title_ = &W::Label(*title, "", 20);
  engine::Object* status = engine::Object::Create("Status", toolbar_);
  status_Text_ = &W::Label(*status, "", 17, engine::Text::Alignment::MiddleLeft, engine::Color(1, 0.92f, 0.6f, 1));

  paletteBox_ = &W::Panel(*ui_, "Palette", W::kPanelColor);
  palette_ = engine::Object::Create("Templates", paletteBox_)->AddComponent<PaletteView>();
  W::Fill(palette_->GameObject(), engine::Vec4(0, 0, 0, 0));
  // Picking places nothing. PointerPressed asks the palette for the picked name at the next press
  // on the ground.
  palette_->onPick = [this](const std::string& name) {
    SetStatus(name.empty() ? std::string() : "Tap the ground to place " + name);
  };

  inspectorBox_ = &W::Panel(*ui_, "Inspector", W::kPanelColor);
  inspector_ = engine::Object::Create("Fields", inspectorBox_)->AddComponent<InspectorView>();
  W::Fill(inspector_->GameObject(), engine::Vec4(0, 6, 0, 6));
  // These callbacks look items_ up when they fire, not now, so they go on working after Open has
  // replaced it.
  inspector_->onCommit = [this](const std::string& p, const std::string& t) { return items_->Commit(p, t); };
  inspector_->onToggle = [this](const std::string& p) { items_->Toggle(p); };
  inspector_->onStep = [this](const std::string& p, int d) { items_->Step(p, d); };
  inspector_->onAdd = [this](const std::string& p) { items_->AddTo(p); };
  inspector_->onRemove = [this](const std::string& p) { items_->RemoveFrom(p); };

  checksBox_ = &W::Panel(*ui_, "Checks", W::kPanelColor);
  checks_ = engine::Object::Create("Lines", checksBox_)->AddComponent<ChecksPanel>();
  W::Fill(checks_->GameObject());
  // A problem of the whole level carries -1, and a line may be older than the document because the
  // checks lag behind the edits. Both are turned away before the index is used.
  checks_->onSelect = [this](long long item) {
    if (item < 0 || static_cast<size_t>(item) >= doc_->Count()) return;
    Select({static_cast<size_t>(item)});
    ShowItem(static_cast<size_t>(item));
  };

  reportBox_ = &W::Panel(*ui_, "Report", engine::Color(0.06f, 0.10f, 0.08f, 0.94f));
  report_ = engine::Object::Create("Lines", reportBox_)->AddComponent<WinReportPanel>();
  W::Fill(report_->GameObject());
  // Closing the report also takes the green path off the level, since DrawOverlay draws it as long
  // as stealthPath_ has points.
  report_->onClose = [this] {
    reportBox_->SetActive(false);
    stealthPath_.clear();
  };
  reportBox_->SetActive(false);

  // The hint has a canvas of its own, outside ui_, because Play switches ui_ off at the moment the
  // hint has to appear.
  playHint_ = engine::Object::Create("Play hint", &GameObject());
  W::MakeCanvas(*playHint_, 60);
  {
    engine::Object& plate = W::Panel(*playHint_, "Hint", engine::Color(0, 0, 0, 0.55f));
    W::Place(plate, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(440, 36), Vec2(0, 6));
    W::Label(plate, "Playing from the editor: Escape comes back", 19, engine::Text::Alignment::MiddleCenter);
  }
  playHint_->SetActive(false);

  warning_ = &W::Panel(*ui_, "Close warning", engine::Color(0.35f, 0.12f, 0.10f, 0.97f));
  W::Place(*warning_, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(660, 170), Vec2(0, 0));
  W::Label(*warning_,
           "The level has unsaved changes.\nClose again to throw them away, Ctrl+S to save,\nor tap here to go on editing.",
           24, engine::Text::Alignment::MiddleCenter);
  // The whole warning panel is one button. Tapping it lowers the flag as well, so the next attempt
  // to close warns again.
  auto* keep = warning_->AddComponent<engine::Button>();
  keep->onClick.AddListener(*keep, [this] {
    warning_->SetActive(false);
    warnedClose_ = false;
  });
  warning_->SetActive(false);
}

// Places the panels in canvas units from the bottom left corner and leaves in freeArea_ what they
// do not cover, as left, bottom, width and height. It needs the canvas laid out first and does
// nothing while its width is still zero. FitLevel and ShowItem rely on freeArea_ being current.
void EditorView::LayOut() {
  const Vec2 size = engine::UiRect::Of(*ui_).Size();
  if (size.x <= 0) return;
  landscape_ = size.x >= size.y;
  const float toolRows = landscape_ ? 1 : 2;
  // One row of buttons gives 46 + 34 + 8 = 88 units, two rows give 134.
  const float toolHeight = 46 * toolRows + 34 + 8;  // buttons, then title and status
  auto place = [](engine::Object& o, float left, float bottom, float width, float height) {
    auto& r = engine::UiRect::Of(o);
    r.anchorMin = r.anchorMax = Vec2(0, 0);
    r.pivot = Vec2(0, 0);
    r.sizeDelta = Vec2(width, height);
    r.anchoredPosition = Vec2(left, bottom);
  };
  place(*toolbar_, 0, size.y - toolHeight, size.x, toolHeight);
  // The toolbar's buttons in rows, the title and status under them.
  {
    const auto& children = toolbar_->GetTransform().Children();
    // With eleven buttons an upright screen gets ceil(11 / 2) = 6 in the first row and 5 in the
    // second; a wide one gets a single row.
    const size_t buttons = children.size() - 2;
    const size_t perRow = static_cast<size_t>(std::ceil(static_cast<float>(buttons) / toolRows));
    // Each button as wide as its label asks, the row filling the bar.
    for (size_t first = 0; first < buttons; first += perRow) {
      const size_t last = std::min(buttons, first + perRow);
      float letters = 0;
      // The 4 added to the letter count stands for the button's margins, so short labels are not
      // squeezed: "Undo" weighs 8, "Can it be won?" 18. The snap and turn labels change with their
      // setting, so the widths are worked out anew each time.
      auto weight = [&](size_t i) {
        const auto* label = children[i]->GameObject().GetComponentInChildren<engine::Text>();
        return static_cast<float>(label ? label->text.size() : 4) + 4;
      };
      for (size_t i = first; i < last; ++i) letters += weight(i);
      float x = 4;
      const float row = static_cast<float>(first / perRow);
      for (size_t i = first; i < last; ++i) {
        const float width = (size.x - 8) * weight(i) / letters;
        // The lowest row starts at 40 for either count of rows: 88 - 4 - 44 = 40 for one, 134 - 4
        // - 88 - 2 = 40 for two. That clears the title and status, which reach from 4 to 36.
        place(children[i]->GameObject(), x, toolHeight - 4 - 44 * (row + 1) - 2 * row, width - 4, 42);
        x += width;
      }
    }
    place(children[buttons]->GameObject(), 4, 4, size.x * 0.45f, 32);
    place(children[buttons + 1]->GameObject(), size.x * 0.45f, 4, size.x * 0.55f - 4, 32);
  }
  const float top = size.y - toolHeight;
  const bool showInspector = inspector_->IsShown();
  if (landscape_) {
    const float paletteWidth = 2 * PaletteView::kCell + 12, inspectorWidth = 380;
    const float checksHeight = ChecksHeight();
    place(*paletteBox_, 0, 0, paletteWidth, top);
    inspectorBox_->SetActive(showInspector);
    place(*inspectorBox_, size.x - inspectorWidth, 0, inspectorWidth, top);
    // The checks, the report and the free area end at the inspector's left edge while it is shown,
    // and at the screen's edge otherwise.
    const float right = showInspector ? size.x - inspectorWidth : size.x;
    place(*checksBox_, paletteWidth + 6, 0, right - paletteWidth - 12, checksHeight);
    place(*reportBox_, right - 470, top - 200, 464, 194);
    freeArea_ = engine::Vec4(paletteWidth, checksHeight, right - paletteWidth, top - checksHeight);
  } else {
    const float paletteHeight = 2 * PaletteView::kCell + 16, checksHeight = ChecksHeight();
    place(*paletteBox_, 0, 0, size.x, paletteHeight);
    place(*checksBox_, 0, paletteHeight + 4, size.x, checksHeight);
    const float bottom = paletteHeight + checksHeight + 8;
    inspectorBox_->SetActive(showInspector);
    // Upright, the inspector lies over the lower part of the level, which
    // keeps the upper part in view.
    const float inspectorHeight = std::min(top - bottom - 4, size.y * 0.36f);
    place(*inspectorBox_, 0, bottom, size.x, inspectorHeight);
    place(*reportBox_, 4, top - 200, 464, 194);
    // Only the inspector's share is taken off here; the palette and the checks are already counted
    // in bottom.
    const float covered = showInspector ? inspectorHeight + 4 : 0;
    freeArea_ = engine::Vec4(0, bottom + covered, size.x, top - bottom - covered);
  }
}

// Three lines give 40 + 26 * 3 = 118. Lines beyond kMaxShown together take the room of one more
// row, so a long list cannot push the level out of view.
float EditorView::ChecksHeight() const {
  const size_t lines = std::min(checks_->Lines().size(), ChecksPanel::kMaxShown + 1);
  return 40 + 26 * static_cast<float>(lines);
}

// Turns the view to the item when it is not in the part the panels leave.
void EditorView::ShowItem(size_t item) {
  LayOut();  // the inspector may have just come
  if (FitLevel()) return;  // the whole level comes into view once the pointer is up
  const Vec3 p = doc_->At(item).Position();
  const Vec2 at = camera_->ScreenPoint(p);
  // The panels are placed in canvas units while the camera answers in screen pixels; the scale
  // factor brings the free area over to pixels.
  const float k = ui_->GetComponent<engine::Canvas>()->ScaleFactor();
  const engine::Vec4 free = freeArea_ * k;
  if (at.x >= free.x && at.y >= free.y && at.x <= free.x + free.z && at.y <= free.y + free.w) return;
  // The focus sits at the screen's middle; the free part's middle is off it.
  Vec3 middle;
  const Vec2 centre(free.x + free.z * 0.5f, free.y + free.w * 0.5f);
  if (!camera_->GroundPoint(centre, middle)) return;
  // Moves the focus by the gap between the item and the ground now under the free part's middle.
  // With the item at x 10 and that middle over x 7, the focus goes 3 to the right. FitLevel then
  // takes the view as moved and leaves it alone when panels change.
  camera_->focus += Vec2(p.x - middle.x, p.z - middle.z);
  camera_->Apply();
  LogView();
}

engine::Vec4 EditorView::FreeArea() const { return freeArea_ * ui_->GetComponent<engine::Canvas>()->ScaleFactor(); }

// The level fills what the panels leave: once they have their places, and
// again when the inspector comes or goes or the screen changes, as long as
// the view is where the last fitting put it (not moved by hand since). True
// when a fitting is due but waits for the pointer to be let go.
bool EditorView::FitLevel() {
  // Without room between the panels there is nothing to fit into; framed_ stays as it was, so the
  // fitting is tried again later.
  if (freeArea_.z <= 0 || freeArea_.w <= 0) return false;
  const Vec2 size = engine::UiRect::Of(*ui_).Size();
  const bool withInspector = inspector_->IsShown();
  if (framed_) {
    // Exact comparison is right here: the fitted values are plain copies of the camera's, so a
    // difference means that something has changed them since.
    const bool moved = camera_->focus != fittedFocus_ || camera_->worldWidth != fittedWidth_;
    const bool panelsChanged = withInspector != fittedWithInspector_ || size != fittedSize_;
    if (moved || !panelsChanged) return false;
    // Moving the camera in the middle of a press would slide the ground under the pointer and
    // spoil the drag.
    if (Input::PointerHeld()) return true;
  }
  Vec2 lo, hi;
  // An empty level leaves the camera where it stands but still counts as framed, so the first item
  // placed does not make the view jump.
  if (stage_->Extent(camera_->Cam(), lo, hi)) camera_->Frame(lo, hi, FreeArea());
  framed_ = true;
  fittedWithInspector_ = withInspector;
  fittedSize_ = size;
  fittedFocus_ = camera_->focus;
  fittedWidth_ = camera_->worldWidth;
  LogView();
  return false;
}

// Where the view stands, for scripts that drive the window.
void EditorView::LogView() const {
  // Written after a fitting and after ShowItem shifts the view; the key and pointer code that pans
  // and zooms does not log.
  char view[96];
  std::snprintf(view, sizeof view, "Editor: the view is centred on (%g, %g), %g units across", camera_->focus.x,
                camera_->focus.y, camera_->worldWidth);
  engine::Log::Info(view);
}

// The text goes to the log at once, but onto the screen only when Update copies it to the label.
// Update stops before that during play, so a message set then shows after the return. An empty
// text clears the line without logging.
void EditorView::SetStatus(std::string text) {
  status_ = std::move(text);
  if (!status_.empty()) engine::Log::Info("Editor: " + status_);
}

// The result converts to true on success. On failure its message is shown, without the file's
// name, in place of the success text.
void EditorView::Report(const EditResult& result, const char* what) {
  if (result) {
    SetStatus(what);
  } else {
    SetStatus(ItemInspector::WithoutFileName(*doc_, result.message));
  }
}


// --- the document --------------------------------------------------------

void EditorView::Changed() {
  // Just a flag, so several edits within one frame cost one rebuild. Until that rebuild the stage
  // still holds the items from before the edit, while the document already has the new ones.
  levelDirty_ = true;
  // What an undo took away is no longer selected.
  std::erase_if(selection_, [this](size_t i) { return i >= doc_->Count(); });
  // A change after the warning means there is something new to lose, so the next close has to warn
  // again.
  warnedClose_ = false;
  if (warning_) warning_->SetActive(false);
}

// Called from Update and, when an edit is still waiting, from Play. The inspector is refreshed as
// well, because an edit or an undo may have changed the values it shows.
void EditorView::RebuildLevel() {
  levelDirty_ = false;
  stage_->Rebuild(doc_->Text());
  checksDue_ = kChecksDelayFrames;
  RefreshInspector();
}

// The level tool's refusals and what breaks the level; run once the edits
// have settled for a few frames (they spawn the level and build its
// navigation in a Runtime of their own).
void EditorView::RefreshChecks() {
  std::vector<ChecksPanel::Line> lines;
  for (const LevelProblem& p : LevelChecks::Run(*doc_)) {
    std::string text = ItemInspector::WithoutFileName(*doc_, p.message);
    // Problems of one item get its template and id in front, such as SurveillanceCamera "a",
    // followed by the message. Those of the whole level keep the bare text.
    if (p.item >= 0 && p.item < static_cast<long long>(doc_->Count())) {
      const EditorItem& item = doc_->At(static_cast<size_t>(p.item));
      text = item.TemplateName() + (item.Id().empty() ? "" : " \"" + item.Id() + "\"") + ", " + text;
    }
    lines.push_back({text, p.item, p.kind == LevelProblem::Kind::Refused});
  }
  checks_->SetLines(std::move(lines));
}

// Keeps the selection sorted, free of doubles and within the document, which the rest of the view
// counts on when it calls At. Sorting comes first because std::unique drops only neighbours: with
// four items, {4, 1, 4} becomes {1, 4, 4}, then {1, 4}, then {1}.
void EditorView::Select(std::vector<size_t> items) {
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  std::erase_if(items, [this](size_t i) { return i >= doc_->Count(); });
  selection_ = std::move(items);
  RefreshInspector();
}

void EditorView::RefreshInspector() {
  // There is no inspector logic before the first Open.
  if (items_) items_->Show(selection_);
}

// --- commands ------------------------------------------------------------

bool EditorView::Save() {
  std::string error;
  if (!doc_->Save(file_, &error)) {
    SetStatus("Not saved: " + error);
    return false;
  }
  SetStatus("Saved " + file_.filename().string());
#ifdef __EMSCRIPTEN__
  // In a page the file is in the page's store; the page also offers it as
  // a download, so the level can be taken out of the browser.
  const std::string name = file_.filename().string();
  const std::string text = doc_->Text();
  // Module.offerLevel is optional: a page without it still has the file in its store. The strings
  // are read from memory during the call, so the two locals have to live until it returns.
  EM_ASM({ if (Module.offerLevel) Module.offerLevel(UTF8ToString($0), UTF8ToString($1)); }, name.c_str(), text.c_str());
#endif
  return true;
}

// True means the window may close. The first request with unsaved changes is refused and shows the
// warning, the second goes through. Saving, a new edit or a tap on the warning ends that state.
bool EditorView::RequestClose() {
  if (!doc_ || !doc_->IsDirty() || warnedClose_) return true;
  warnedClose_ = true;
  warning_->SetActive(true);
  SetStatus("Unsaved changes: close again to throw them away");
  return false;
}

bool EditorView::Undo() {
  // The label is read before the step is taken; afterwards the history would name the step before
  // it.
  const std::string label = doc_->History().UndoLabel();
  const bool done = doc_->Undo();
  SetStatus(done ? "Undone: " + label : "Nothing to undo");
  return done;
}

bool EditorView::Redo() {
  // Read first for the same reason as in Undo.
  const std::string label = doc_->History().RedoLabel();
  const bool done = doc_->Redo();
  SetStatus(done ? "Redone: " + label : "Nothing to redo");
  return done;
}

void EditorView::Copy() {
  // Copying with nothing selected empties the clipboard too. The paste count starts again, so the
  // first paste lands close to the originals.
  clipboard_.clear();
  for (size_t i : selection_) clipboard_.push_back(doc_->At(i));
  pasteCount_ = 0;
  SetStatus(clipboard_.empty() ? "Nothing selected to copy" : "Copied " + std::to_string(clipboard_.size()));
}

void EditorView::Paste() {
  if (clipboard_.empty()) return;
  ++pasteCount_;
  std::vector<size_t> inserted;
  // Successive pastes step further away, so they do not pile up. A step of 0.25 is raised to 0.5
  // and gives 1, then 2 units; a step of 1 gives 2, then 4. The floor of 0.5 also keeps the copies
  // apart when snapping is off.
  const float offset = std::max(snap_.positionStep, 0.5f) * static_cast<float>(pasteCount_) * 2;  // beside the copied ones
  const EditResult r = ItemEdits::Paste(*doc_, clipboard_, Vec3(offset, 0, -offset), &inserted);
  Report(r, "Pasted");
  if (r) Select(inserted);
}

void EditorView::DeleteSelection() {
  if (selection_.empty()) return;
  const EditResult r = ItemEdits::Delete(*doc_, selection_);
  Report(r, "Deleted");
  // The selection holds positions, and after a deletion the same positions name other items, so it
  // is emptied rather than left for Changed to trim.
  if (r) Select({});
}

void EditorView::ToggleTopDown() {
  camera_->topDown = !camera_->topDown;
  SetStatus(camera_->topDown ? "Top-down view" : "Game view");
}

void EditorView::CycleSnap() {
  // Zero means no snapping. Comparing floats exactly works because the step is set from this same
  // table. A step not found leaves k at 5 and goes on from 6 % 5 = 1, the second entry.
  static const float kSteps[] = {0.25f, 0.5f, 1.0f, 0.1f, 0.0f};
  size_t k = 0;
  while (k < std::size(kSteps) && kSteps[k] != snap_.positionStep) ++k;
  snap_.positionStep = kSteps[(k + 1) % std::size(kSteps)];
  SetStatus(snap_.positionStep > 0 ? "Grid snap " + PayloadValues::Text(snap_.positionStep) : "No grid snap");
}

void EditorView::CycleTurnSnap() {
  // Same cycle as CycleSnap, in degrees: 15, 45, 90, 5, then free.
  static const float kSteps[] = {15.0f, 45.0f, 90.0f, 5.0f, 0.0f};
  size_t k = 0;
  while (k < std::size(kSteps) && kSteps[k] != snap_.rotationStep) ++k;
  snap_.rotationStep = kSteps[(k + 1) % std::size(kSteps)];
  SetStatus(snap_.rotationStep > 0 ? "Turn snap " + PayloadValues::Text(snap_.rotationStep) + "\u00B0" : "No turn snap");
}

// Used for places and for distances moved alike; the height is passed as 0 and dropped again.
Vec2 EditorView::Snap(Vec2 p) const { return Flat(snap_.Position(Vec3(p.x, 0, p.y))); }

float EditorView::SnapTurn(float degrees) const { return snap_.Yaw(degrees); }

// --- play ----------------------------------------------------------------

bool EditorView::IsPlaying() const { return play_ && play_->IsPlaying(); }

// Hands the compiled bytes of the current level to the game. The order matters: rebuild what is
// stale, refuse a level with problems, take the bytes, empty the stage, and only then start.
void EditorView::Play() {
  if (IsPlaying()) return;
  // Without this an edit made in the same frame would be missing from the game, and the problems
  // tested below would be those of the level before it.
  if (levelDirty_) RebuildLevel();
  if (!stage_->Problems().empty()) {
    SetStatus("The level has problems the game would refuse: see the checks");
    return;
  }
  if (!play_) play_ = std::make_unique<PlaySession>(GetRuntime());
  const std::vector<uint8_t> level = stage_->LevelFile();
  // The game's player and items come with the game: the editor's go first.
  stage_->Clear();
  std::string error;
  if (!play_->Start(level, ShownAs(file_), error)) {
    SetStatus("Cannot play: " + error);
    // The stage has been emptied by now, so a failed start must ask for a rebuild or the editor
    // would show no level.
    levelDirty_ = true;
    return;
  }
  // From here the game has the screen and the keys; PollPlay undoes these four switches.
  ui_->SetActive(false);
  playHint_->SetActive(true);
  camera_->GameObject().SetActive(false);
  overlay_->GameObject().SetActive(false);
  SetStatus("Playing: Escape comes back to the editor");
}

// Only begins the return. rebuildAfterPlay_ keeps Update and LateUpdate away from the editor until
// PollPlay sees that the game scene is gone.
void EditorView::StopPlaying() {
  if (!play_) return;
  play_->Stop();
  rebuildAfterPlay_ = true;
}

// Runs first in Update, both to notice the end of a game and to finish the return from one, which
// may take several frames.
void EditorView::PollPlay() {
  if (rebuildAfterPlay_) {
    // Once the game scene is gone: the editor as it was.
    if (play_->GameSceneLoaded()) return;
    rebuildAfterPlay_ = false;
    // Editing relies on a time scale of zero, as set in Awake, and the game's scene may not be
    // left as the active one.
    engine::Time::SetTimeScale(0);
    GetRuntime().SetActiveScene(GameObject().GetScene());
    ui_->SetActive(true);
    playHint_->SetActive(false);
    camera_->GameObject().SetActive(true);
    overlay_->GameObject().SetActive(true);
    // Play emptied the stage, so the level has to be spawned again even though the document did
    // not change.
    levelDirty_ = true;
    return;
  }
  if (!IsPlaying()) return;
  switch (play_->Poll()) {
    case PlaySession::State::Won:
      StopPlaying();
      SetStatus("Played: the level was won");
      break;
    case PlaySession::State::Lost:
      StopPlaying();
      SetStatus("Played: the player died");
      break;
    case PlaySession::State::Failed:
      StopPlaying();
      SetStatus("The game could not build the level");
      break;
    default:
      // Escape counts only while the game is still undecided; a win, a loss or a failure in the
      // same frame goes first.
      if (Input::KeyDown(EditorKeys::Escape)) {
        StopPlaying();
        SetStatus("Back to editing");
      }
      break;
  }
}

// --- "Can it be won?" ----------------------------------------------------

void EditorView::RunWinCheck() {
  // One check at a time: pressing the button during a run changes nothing. A finished check is
  // replaced by a new one.
  if (winCheck_ && winCheck_->GetState() == WinCheck::State::Running) return;
  winCheck_ = std::make_unique<WinCheck>();
  stealthPath_.clear();
  reportBox_->SetActive(true);
  std::string error;
  if (!winCheck_->Start(*doc_, &error, botProgram_)) {
    // The reason takes the place of the result lines. Dropping the check afterwards leaves
    // PollWinCheck nothing to ask.
    report_->SetReport("Can it be won? It cannot be played", {{error, false}});
    SetStatus("Not checked: " + error);
    winCheck_.reset();
    return;
  }
  report_->SetReport("Can it be won? The automated player is playing...", {});
  // The level can be edited while the check runs. This stamp lets PollWinCheck tell whether the
  // result still belongs to the document as it is.
  checkedStamp_ = doc_->History().StepStamp();
  SetStatus("Playing the level on both routes in the background");
}

// Reports once: a finished check is kept, but its state is no longer Running, so later frames
// leave at the first test.
void EditorView::PollWinCheck() {
  if (!winCheck_ || winCheck_->GetState() != WinCheck::State::Running) return;
  const WinCheck::State state = winCheck_->Poll();
  if (state == WinCheck::State::Running) return;
  if (state == WinCheck::State::Failed) {
    report_->SetReport("Can it be won? The check failed", {{winCheck_->Error(), false}});
    return;
  }
  std::vector<WinReportPanel::Line> lines;
  for (const WinCheck::RouteResult& r : winCheck_->Results()) {
    char text[160];
    std::snprintf(text, sizeof text, "%s: %s in %.1f s, %s, health %.0f", r.route.c_str(), r.won ? "won" : "lost",
                  r.seconds, r.alarm ? "alarm raised" : "no alarm", r.health);
    // The flag marks a good line. A stealth route that was won with the alarm raised does not
    // count as good, though it was won.
    lines.push_back({text, r.won && !(r.route == "stealth" && r.alarm)});
    if (!r.note.empty()) lines.push_back({"   " + r.note, r.won});
    // Kept for DrawOverlay, which draws it until the report is closed or a new check starts.
    if (r.route == "stealth") stealthPath_ = r.path;
  }
  if (!stealthPath_.empty()) lines.push_back({"The stealth route's path is drawn in green", true});
  if (doc_->History().StepStamp() != checkedStamp_) lines.push_back({"(the level was changed while it was played)", false});
  bool seen = false;
  for (const WinCheck::RouteResult& r : winCheck_->Results()) seen = seen || (r.route == "stealth" && r.alarm);
  // A route that cannot be won decides the title first. An alarm on the stealth route only weakens
  // a yes.
  const char* title = !winCheck_->Winnable() ? "Can it be won? Not on every route"
                      : seen                 ? "Can it be won? Yes, but the stealth route was seen"
                                             : "Can it be won? Yes, on both routes";
  report_->SetReport(title, std::move(lines));
  SetStatus("The automated player has played the level");
}

// --- the frame -----------------------------------------------------------

void EditorView::Update() {
  if (!doc_) return;
  // Laid out here too, for the screen as it is: a headless run draws
  // nothing (so the renderer lays out nothing), yet takes touches.
  ui_->GetComponent<engine::Canvas>()->Layout(engine::Screen::Width(), engine::Screen::Height());
  PollPlay();
  if (IsPlaying() || rebuildAfterPlay_) return;
  if (levelDirty_) RebuildLevel();
  PollWinCheck();
  // During a drag the count is held at 1, so the checks wait for the release and run in the next
  // Update. If the release edited the level, RebuildLevel has set the full delay again by then.
  if (checksDue_ > 0 && --checksDue_ == 0 && drag_ == DragKind::None) RefreshChecks();
  else if (checksDue_ == 0 && drag_ != DragKind::None) checksDue_ = 1;
  LayOut();
  FitLevel();
  // While a field is being typed in, keys such as t, minus or Delete belong to the text and must
  // not change the level.
  if (!inspector_->IsTyping()) HandleKeys();
  HandlePointer();
  title_->text = file_.filename().string() + (doc_->IsDirty() ? "  (changed)" : "");
  // Undo and Redo are lit only when there is a step to take.
  const auto& tools = toolbar_->GetTransform().Children();
  tools[1]->GameObject().GetComponent<engine::Button>()->interactable = doc_->History().CanUndo();
  tools[2]->GameObject().GetComponent<engine::Button>()->interactable = doc_->History().CanRedo();
  // The longer or shorter label also changes the button's width in the next LayOut.
  snapLabel_->text = snap_.positionStep > 0 ? "Snap " + PayloadValues::Text(snap_.positionStep) : "No snap";
  turnLabel_->text = snap_.rotationStep > 0 ? "Turn " + PayloadValues::Text(snap_.rotationStep) + "\u00B0" : "Free turn";
  status_Text_->text = status_;
}

void EditorView::HandleKeys() {
  const bool ctrl = EditorKeys::Ctrl(), shift = EditorKeys::Shift();
  for (int key : Input::KeysDown()) {
    if (ctrl && key == 'z') {
      shift ? Redo() : Undo();
    } else if (ctrl && key == 'y') {
      Redo();
    } else if (ctrl && key == 's') {
      Save();
    } else if (ctrl && key == 'c') {
      Copy();
    } else if (ctrl && key == 'v') {
      Paste();
    } else if (ctrl && key == 'a') {
      std::vector<size_t> all(doc_->Count());
      for (size_t i = 0; i < all.size(); ++i) all[i] = i;
      Select(std::move(all));
    } else if (key == EditorKeys::Delete || key == EditorKeys::Backspace) {
      DeleteSelection();
    } else if (key == EditorKeys::F5) {
      Play();
      // Leaves at once, so that the remaining keys and the arrows do not act on an editor that may
      // just have been switched off.
      return;
    } else if (key == EditorKeys::Escape) {
      // Drops the picked template as well as the selection, so the next tap on the ground places
      // nothing.
      palette_->Drop();
      Select({});
    } else if (!ctrl && key == 't') {
      ToggleTopDown();
    } else if (!ctrl && (key == '=' || key == '+')) {
      // A smaller width means a closer view: 20 units become 16, and minus brings them back to 20.
      // The plain = is accepted because it shares a key with + on many keyboards.
      camera_->worldWidth /= 1.25f;
    } else if (!ctrl && key == '-') {
      camera_->worldWidth *= 1.25f;
    }
  }
  // The arrows pan by a share of the view each second (real time: the
  // level's time stands).
  const float pan = camera_->worldWidth * 0.8f * engine::Time::UnscaledDeltaTime();
  if (Input::KeyHeld(EditorKeys::Left)) camera_->focus.x -= pan;
  if (Input::KeyHeld(EditorKeys::Right)) camera_->focus.x += pan;
  if (Input::KeyHeld(EditorKeys::Up)) camera_->focus.y += pan;
  if (Input::KeyHeld(EditorKeys::Down)) camera_->focus.y -= pan;
}

// Leaves out as it was when the camera finds no ground under the point; PointerReleased counts on
// this.
bool EditorView::Ground(Vec2 screen, Vec2& out) const {
  Vec3 p;
  if (!camera_->GroundPoint(screen, p)) return false;
  out = Flat(p);
  return true;
}

void EditorView::HandlePointer() {
  auto& ui = GetRuntime().GetSystem<engine::UiInput>();
  const Vec2 p = Input::PointerPosition();
  // The interface is asked only about the press. A drag that began on the level goes on over the
  // panels and ends wherever it is let go.
  if (Input::PointerDown()) {
    // A press on the interface is the interface's.
    if (ui.Raycast(p)) {
      drag_ = DragKind::None;
    } else {
      PointerPressed(p);
    }
  } else if (Input::PointerHeld() && drag_ != DragKind::None) {
    PointerDragged(p);
  }
  // Not an else branch: a press and its release can arrive in the same frame, and the tap must
  // still be finished.
  if (Input::PointerUp() && drag_ != DragKind::None) PointerReleased(p);
  // No zoom during a press, since a drag measures from the ground point it started on. The power
  // makes equal turns of the wheel back and forth cancel out.
  if (!Input::PointerHeld() && Input::WheelDelta() != 0 && !ui.Raycast(p))
    camera_->ZoomAt(p, std::pow(1.15f, -Input::WheelDelta()));
}

bool EditorView::ItemAt(Vec2 ground, size_t& item) const {
  constexpr float kSlack = 0.15f;
  float best = std::numeric_limits<float>::infinity();
  bool found = false;
  for (size_t i = doc_->Count(); i-- > 0;) {
    Vec2 lo, hi;
    if (!stage_->Footprint(i, camera_->Cam(), lo, hi)) {
      // Items that draw nothing are taken at their place.
      const Vec2 at = Flat(doc_->At(i).Position());
      lo = at - Vec2(0.4f), hi = at + Vec2(0.4f);
    }
    if (ground.x < lo.x - kSlack || ground.x > hi.x + kSlack || ground.y < lo.y - kSlack || ground.y > hi.y + kSlack)
      continue;
    const float area = (hi.x - lo.x + kSlack) * (hi.y - lo.y + kSlack);
    if (area < best) best = area, item = i, found = true;
  }
  return found;
}

// The handles that take a press, nearest the top first: the selected
// item's turn and scale knobs, every route's points and facings (a route is
// edited wherever it lies), the selected camera's sweep steps.
std::vector<EditorView::Handle> EditorView::Handles() const {
  // Worked out anew on each call from the document and the stage, so the places follow the latest
  // edit. A handle's index is the point or sweep step within its item, and 0 for turn and scale.
  std::vector<Handle> out;
  if (selection_.size() == 1) {
    const size_t i = selection_[0];
    const EditorItem& item = doc_->At(i);
    const Vec2 at = Flat(item.Position());
    Vec2 lo, hi;
    if (!stage_->Footprint(i, camera_->Cam(), lo, hi)) lo = at - Vec2(0.4f), hi = at + Vec2(0.4f);
    // Holds the knob between 0.8 and 2 units away: a 1 by 1 item would give 0.49 and gets 0.8, a 4
    // by 4 one gets 1.98, a 10 by 10 one is held at 2.
    const float radius = std::max(0.8f, std::min(2.0f, glm::length(hi - lo) * 0.35f));
    // A route is its points: it has no turn or scale of its own to show.
    if (item.TemplateName() != "Waypoints") {
      out.push_back({DragKind::Turn, i, 0, at + Facing(item.Yaw()) * radius});
      out.push_back({DragKind::Scale, i, 0, hi + Vec2(0.25f)});
    }
    if (item.TemplateName() == "SurveillanceCamera") {
      const Json payload = ItemEdits::EffectivePayload(*doc_, i);
      // A payload without sweep steps gives 0, and the camera then shows just its turn and scale
      // handles.
      const size_t n = payload.is_object() && payload.contains("degree") ? payload["degree"].size() : 0;
      for (size_t k = 0; k < n; ++k)
        out.push_back({DragKind::SweepStep, i, k, at + Facing(item.Yaw() + PayloadValues::Float(payload, "degree", k)) * 3.0f});
    }
  }
  for (size_t i = 0; i < doc_->Count(); ++i) {
    if (doc_->At(i).TemplateName() != "Waypoints") continue;
    const Json payload = ItemEdits::EffectivePayload(*doc_, i);
    if (!payload.is_object() || !payload.contains("points")) continue;
    const bool selected = std::find(selection_.begin(), selection_.end(), i) != selection_.end();
    for (size_t k = 0; k < payload["points"].size(); ++k) {
      const Vec2 p = Flat(PayloadValues::Point(payload["points"][k]));
      out.push_back({DragKind::RoutePoint, i, k, p});
      // Facings are offered only for selected routes; the points of the others can still be taken.
      if (selected) out.push_back({DragKind::RouteFacing, i, k, p + Facing(PayloadValues::Float(payload, "rotationInDegree", k)) * 0.7f});
    }
  }
  return out;
}

// Finds a knob only when exactly one item is selected and it is not a route. Otherwise it returns
// false and leaves at unchanged.
bool EditorView::TurnKnob(Vec2& at) const {
  for (const Handle& h : Handles())
    if (h.kind == DragKind::Turn) {
      at = h.at;
      return true;
    }
  return false;
}

// Decides what the press begins, the first match winning: placing a picked template, panning with
// the space key, taking a handle, taking an item, and last a selection box. A press that misses
// the ground begins nothing.
void EditorView::PointerPressed(Vec2 screen) {
  pressScreen_ = screen;
  drag_ = DragKind::None;
  if (!Ground(screen, pressGround_)) return;
  dragGround_ = pressGround_;
  // A template picked in the palette goes where the ground was tapped.
  if (!palette_->Picked().empty()) {
    size_t inserted = 0;
    const Vec2 at = Snap(pressGround_);
    const std::string name = palette_->Picked();
    const EditResult r = ItemEdits::Place(*doc_, name, Vec3(at.x, 0, at.y), 0, &inserted);
    Report(r, ("Placed " + name).c_str());
    if (r) {
      Select({inserted});
      // Selecting may bring up the inspector, which can cover the new item, hence the look at the
      // view afterwards.
      ShowItem(inserted);
      if (!EditorKeys::Shift()) palette_->Drop();  // Shift keeps placing
    }
    return;
  }
  if (Input::KeyHeld(' ')) {
    drag_ = DragKind::Pan;
    // The pan is measured against the focus at the press, not against the last frame's.
    panFocus_ = camera_->focus;
    return;
  }
  // The nearest handle within reach on the screen.
  float best = kPickPixels;
  // The distance is taken in pixels, so the reach feels the same at any zoom. Starting from
  // kPickPixels makes that the limit, and the handle is stored as it stood at the press.
  for (const Handle& h : Handles()) {
    const float d = glm::length(camera_->ScreenPoint(Vec3(h.at.x, 0, h.at.y)) - screen);
    if (d <= best) best = d, handle_ = h, drag_ = h.kind;
  }
  if (drag_ != DragKind::None) {
    // Points of an unselected route can be taken too, and doing so selects the route. Selecting
    // does not change the document, so the stored item number stays good.
    if (drag_ == DragKind::RoutePoint || drag_ == DragKind::RouteFacing) {
      if (std::find(selection_.begin(), selection_.end(), handle_.item) == selection_.end()) Select({handle_.item});
    }
    return;
  }
  size_t item = 0;
  // Remembered for the release, where a box adds to the selection or replaces it, whatever Shift
  // does in the meantime.
  pressAdds_ = EditorKeys::Shift();
  if (ItemAt(pressGround_, item)) {
    const bool selected = std::find(selection_.begin(), selection_.end(), item) != selection_.end();
    if (pressAdds_) {
      std::vector<size_t> s = selection_;
      if (selected) std::erase(s, item);
      else s.push_back(item);
      Select(std::move(s));
    } else if (!selected) {
      // An item that is already selected keeps the whole selection, so that several items can be
      // dragged by one of them.
      Select({item});
    }
    // A Shift press that has just taken the item out of the selection starts no drag. Otherwise it
    // stays Pending until the pointer has moved far enough.
    drag_ = std::find(selection_.begin(), selection_.end(), item) != selection_.end() ? DragKind::Pending
                                                                                        : DragKind::None;
    return;
  }
  if (!pressAdds_) Select({});
  drag_ = DragKind::Box;
}

// Moves only the spawned objects, not the document. The offset is added to the document's position
// each time, so repeated calls do not add up and a zero offset puts the items back.
void EditorView::PreviewMove(Vec3 delta) {
  for (size_t i : selection_)
    if (engine::Object* o = stage_->ItemObject(i))
      o->GetTransform().SetLocalPosition(doc_->At(i).Position() + delta);
}

void EditorView::PointerDragged(Vec2 screen) {
  Vec2 g;
  // Off the ground the drag simply keeps its last good point.
  if (!Ground(screen, g)) return;
  dragGround_ = g;
  switch (drag_) {
    case DragKind::Pending:
      // Once past the 5 pixels the drag stays a move, even if the pointer comes back to where it
      // began.
      if (glm::length(screen - pressScreen_) >= kDragPixels) drag_ = DragKind::Move;
      [[fallthrough]];
    case DragKind::Move: {
      if (drag_ != DragKind::Move) break;
      // The distance is snapped, not the place, so items keep their spacing to each other and any
      // offset from the grid.
      const Vec2 d = Snap(g - pressGround_);
      PreviewMove(Vec3(d.x, 0, d.y));
      break;
    }
    case DragKind::Pan: {
      // The ground under the press stays under the finger.
      camera_->focus = panFocus_;
      camera_->Apply();
      Vec2 now;
      if (Ground(screen, now)) camera_->focus = panFocus_ + (pressGround_ - now);
      break;
    }
    // The other drags need just dragGround_, from which the overlay draws their preview.
    default:
      break;
  }
}

// Turns the finished drag into at most one edit of the document. The kind is saved and drag_
// cleared first, so the drag counts as over whatever happens below.
void EditorView::PointerReleased(Vec2 screen) {
  const DragKind kind = drag_;
  drag_ = DragKind::None;
  Vec2 g = dragGround_;
  // When the pointer is let go off the ground, g keeps the last point the drag had.
  Ground(screen, g);
  switch (kind) {
    case DragKind::Move: {
      const Vec2 d = Snap(g - pressGround_);
      if (d.x != 0 || d.y != 0) {
        Report(ItemEdits::Move(*doc_, selection_, Vec3(d.x, 0, d.y)), "Moved");
      } else {
        // The distance snapped to nothing: no edit is made, and the previewed objects go back to
        // their places.
        PreviewMove(Vec3(0));
      }
      break;
    }
    case DragKind::Pending:
      // A tap: the item stays in view, whatever panel came with it.
      if (selection_.size() == 1) ShowItem(selection_[0]);
      break;
    case DragKind::Box: {
      const Vec2 lo = glm::min(pressGround_, g), hi = glm::max(pressGround_, g);
      std::vector<size_t> s = pressAdds_ ? selection_ : std::vector<size_t>();
      // A shorter way is a tap on empty ground, which clears the selection, or keeps it with
      // Shift. A box takes items by their position, not by what they draw.
      if (glm::length(screen - pressScreen_) >= kDragPixels) {
        for (size_t i = 0; i < doc_->Count(); ++i) {
          const Vec2 at = Flat(doc_->At(i).Position());
          if (at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y) s.push_back(i);
        }
      }
      Select(std::move(s));
      break;
    }
    case DragKind::Turn: {
      const Vec2 d = g - Flat(doc_->At(handle_.item).Position());
      // With the item at (2, 2) and the pointer at (5, 2), the direction is (3, 0) and the yaw 90.
      // Too close to the item there is no direction to read, so nothing is changed.
      if (glm::length(d) > 1e-3f) Report(ItemEdits::SetYaw(*doc_, handle_.item, SnapTurn(YawOf(d))), "Turned");
      break;
    }
    case DragKind::Scale: {
      const EditorItem& item = doc_->At(handle_.item);
      const Vec2 at = Flat(item.Position());
      // The factor is how much farther from the item the pointer is than the handle was: from 2 to
      // 3 units gives 1.5. A scale of 1.1 becomes 1.65 and is rounded to 1.75.
      const float before = glm::length(handle_.at - at), after = glm::length(g - at);
      if (before > 1e-3f && std::fabs(after - before) > 1e-3f) {
        float factor = after / before;
        Vec3 s = item.Scale() * factor;
        // Rounds to quarters and stops at 0.25, so no axis can shrink to nothing. The axes round
        // separately, so uneven scales may shift a little against each other.
        auto snap = [](float v) { return std::max(0.25f, std::round(v / 0.25f) * 0.25f); };
        s = Vec3(snap(s.x), snap(s.y), snap(s.z));
        Report(ItemEdits::SetScale(*doc_, handle_.item, s), "Scaled");
      }
      break;
    }
    case DragKind::RoutePoint: {
      const Vec2 p = Snap(g);
      // Letting go where the snapped place equals the old one makes no edit.
      if (glm::length(p - handle_.at) > 1e-4f)
        Report(ItemEdits::SetRoutePoint(*doc_, handle_.item, handle_.index, Vec3(p.x, 0, p.y)), "Point moved");
      break;
    }
    case DragKind::RouteFacing: {
      const Json payload = ItemEdits::EffectivePayload(*doc_, handle_.item);
      // Measured from the route's point: the handle itself sits 0.7 ahead of it.
      const Vec2 p = Flat(PayloadValues::Point(payload["points"][handle_.index]));
      if (glm::length(g - p) > 1e-3f)
        Report(ItemEdits::SetRouteFacing(*doc_, handle_.item, handle_.index, SnapTurn(YawOf(g - p))), "Facing set");
      break;
    }
    case DragKind::SweepStep: {
      const EditorItem& item = doc_->At(handle_.item);
      const Vec2 d = g - Flat(item.Position());
      if (glm::length(d) > 1e-3f) {
        const Json payload = ItemEdits::EffectivePayload(*doc_, handle_.item);
        // Sweep steps are stored relative to the camera's own yaw. With the pointer at 160 and a
        // yaw of -80 the difference is 240, which the next line turns into -120, the shorter way
        // round.
        float degree = SnapTurn(YawOf(d) - item.Yaw());
        if (degree > 180) degree -= 360;
        // The edit sets the step's three values together, so the two durations are read back and
        // passed on unchanged.
        Report(ItemEdits::SetSweepStep(*doc_, handle_.item, handle_.index,
                                       {degree, PayloadValues::Float(payload, "turnDuration", handle_.index),
                                        PayloadValues::Float(payload, "waitDuration", handle_.index)}),
               "Sweep set");
      }
      break;
    }
    default:
      break;
  }
}

// --- drawing -------------------------------------------------------------

void EditorView::LateUpdate() {
  // Same guard as Update: during play and the return from it, the stage is empty and the overlay
  // is switched off.
  if (!doc_ || IsPlaying() || rebuildAfterPlay_) return;
  DrawOverlay();
}

void EditorView::DrawRoute(size_t item, bool selected) {
  const Json payload = ItemEdits::EffectivePayload(*doc_, item);
  if (!payload.is_object() || !payload.contains("points")) return;
  const Json& points = payload["points"];
  const size_t n = points.size();
  // Widths follow the view, so lines look equally thick at any zoom: with 20 units across, w is
  // 0.05.
  const float w = camera_->worldWidth / 400;
  for (size_t k = 0; k < n; ++k) {
    // The remainder joins the last point to the first, closing the loop. A single point is its own
    // next one and gets no arrow.
    Vec2 p = Flat(PayloadValues::Point(points[k])), q = Flat(PayloadValues::Point(points[(k + 1) % n]));
    if (drag_ == DragKind::RoutePoint && handle_.item == item) {
      // The dragged point is swapped in both as the start of its own arrow and as the end of the
      // one before, so the two arrows stay joined.
      if (handle_.index == k) p = Snap(dragGround_);
      if (handle_.index == (k + 1) % n) q = Snap(dragGround_);
    }
    if (n > 1) overlay_->Arrow(p, q, w * (selected ? 2.5f : 1.2f), kRoute);
    overlay_->Dot(p, w * (selected ? 12 : 7), selected ? kHandle : kRoute);
    if (selected) {
      float facing = PayloadValues::Float(payload, "rotationInDegree", k);
      if (drag_ == DragKind::RouteFacing && handle_.item == item && handle_.index == k) facing = YawOf(dragGround_ - p);
      overlay_->Arrow(p, p + Facing(facing) * 0.7f, w * 2, engine::Color(1, 0.6f, 0.2f, 1));
      // The wait at the point: a ring that grows with it.
      const float wait = PayloadValues::Float(payload, "waitDuration", k);
      // A wait of 2 gives a radius of 0.41; from 5 on it stays at 0.65, so long waits do not cover
      // the route.
      if (wait > 0) overlay_->Ring(p, 0.25f + std::min(wait, 5.0f) * 0.08f, w * 1.5f, engine::Color(1, 1, 1, 0.7f), 14);
    }
  }
}

void EditorView::DrawSweep(size_t item) {
  const EditorItem& it = doc_->At(item);
  const Json payload = ItemEdits::EffectivePayload(*doc_, item);
  if (!payload.is_object() || !payload.contains("degree")) return;
  const Vec2 at = Flat(it.Position());
  const float w = camera_->worldWidth / 400;
  for (size_t k = 0; k < payload["degree"].size(); ++k) {
    float degree = it.Yaw() + PayloadValues::Float(payload, "degree", k);
    if (drag_ == DragKind::SweepStep && handle_.item == item && handle_.index == k) degree = YawOf(dragGround_ - at);
    // The length of 3 has to match the one in Handles, or the dots would not lie where a press
    // takes them.
    overlay_->Arrow(at, at + Facing(degree) * 3.0f, w * 2, engine::Color(1, 0.35f, 0.3f, 1));
    overlay_->Dot(at + Facing(degree) * 3.0f, w * 9, kHandle);
  }
}

// Draws everything anew between Begin and End, from the document, the selection and the drag as
// they stand, so nothing has to be taken away when a drag ends.
void EditorView::DrawOverlay() {
  overlay_->Begin();
  const float w = camera_->worldWidth / 400;
  // The grid over what the camera sees: the snap's lines when they are far
  // enough apart, every unit brighter.
  {
    Vec2 a, b, c, d;
    const int pw = camera_->Cam().PixelWidth(), ph = camera_->Cam().PixelHeight();
    // The grid is left out when a corner of the screen does not meet the ground, for then its
    // extent has no bound. The corners need not form an upright rectangle, hence the smallest and
    // largest of the four.
    if (Ground(Vec2(0, 0), a) && Ground(Vec2(pw, 0), b) && Ground(Vec2(0, ph), c) && Ground(Vec2(pw, ph), d)) {
      const Vec2 lo = glm::min(glm::min(a, b), glm::min(c, d)), hi = glm::max(glm::max(a, b), glm::max(c, d));
      // The snap's lines once they are at least 12 pixels apart, else
      // whole units (or coarser).
      const float pixelsPerUnit = static_cast<float>(pw) / camera_->worldWidth;
      // At 1280 pixels for 40 units a unit takes 32: a step of 0.25 would give 8 pixels, so whole
      // units are drawn. For 400 units across, a unit takes 3.2 pixels and the step doubles to 4,
      // giving 12.8.
      float step = snap_.positionStep > 0 ? snap_.positionStep : 1;
      if (step * pixelsPerUnit < 12) step = 1;
      while (step * pixelsPerUnit < 12) step *= 2;
      for (float x = std::floor(lo.x / step) * step; x <= hi.x; x += step) {
        // The tolerance takes up the rounding that adds up as x grows by step.
        const bool major = std::fabs(x - std::round(x)) < 1e-3f;
        overlay_->GridLine(Vec2(x, lo.y), Vec2(x, hi.y), w * (major ? 1.0f : 0.6f),
                           engine::Color(1, 1, 1, major ? 0.13f : 0.05f));
      }
      for (float z = std::floor(lo.y / step) * step; z <= hi.y; z += step) {
        const bool major = std::fabs(z - std::round(z)) < 1e-3f;
        overlay_->GridLine(Vec2(lo.x, z), Vec2(hi.x, z), w * (major ? 1.0f : 0.6f),
                           engine::Color(1, 1, 1, major ? 0.13f : 0.05f));
      }
    }
  }
  for (size_t i = 0; i < doc_->Count(); ++i) {
    const bool selected = std::find(selection_.begin(), selection_.end(), i) != selection_.end();
    if (doc_->At(i).TemplateName() == "Waypoints") DrawRoute(i, selected);
  }
  for (size_t i : selection_) {
    Vec2 lo, hi;
    const Vec2 at = Flat(doc_->At(i).Position());
    // The same 0.4 as in ItemAt and Handles, so the box shows the area that a press takes.
    if (!stage_->Footprint(i, camera_->Cam(), lo, hi)) lo = at - Vec2(0.4f), hi = at + Vec2(0.4f);
    if (drag_ == DragKind::Move) {
      const Vec2 d = Snap(dragGround_ - pressGround_);
      lo += d, hi += d;
    }
    overlay_->Box(lo - Vec2(0.08f), hi + Vec2(0.08f), w * 2, kSelected);
    if (doc_->At(i).TemplateName() == "SurveillanceCamera" && selection_.size() == 1) DrawSweep(i);
  }
  if (selection_.size() == 1 && drag_ != DragKind::Move) {
    for (const Handle& h : Handles()) {
      if (h.kind == DragKind::Turn) {
        const Vec2 at = Flat(doc_->At(h.item).Position());
        Vec2 knob = h.at;
        // The knob follows the pointer's direction but keeps its distance, so it stays on the
        // ring. The turn snap is applied at the release, not in this preview.
        if (drag_ == DragKind::Turn) knob = at + Facing(YawOf(dragGround_ - at)) * glm::length(h.at - at);
        overlay_->Ring(at, glm::length(h.at - at), w * 1.5f, engine::Color(1, 0.85f, 0.2f, 0.6f), 32);
        overlay_->Line(at, knob, w * 1.5f, kHandle);
        overlay_->Dot(knob, w * 10, kHandle);
      } else if (h.kind == DragKind::Scale) {
        // While scaling, the dot sits under the pointer, whose distance from the item will set the
        // factor.
        overlay_->Dot(drag_ == DragKind::Scale ? dragGround_ : h.at, w * 10, engine::Color(0.4f, 1, 0.6f, 1));
      }
    }
  }
  if (drag_ == DragKind::Box) overlay_->Box(pressGround_, dragGround_, w * 1.5f, engine::Color(1, 1, 1, 0.8f));
  // The stealth route's planned path.
  for (size_t k = 1; k < stealthPath_.size(); ++k) overlay_->Line(stealthPath_[k - 1], stealthPath_[k], w * 3, kPath, 0.06f);
  // Where a picked template would go.
  if (!palette_->Picked().empty()) {
    Vec2 g;
    // Snapped as PointerPressed does it, so the ring marks the very spot where the item will
    // stand.
    if (Ground(Input::PointerPosition(), g)) overlay_->Ring(Snap(g), 0.35f, w * 2, kHandle, 16);
  }
  overlay_->End();
}

}  // namespace Ombrel::Editor
