/*
 * Turns pointer presses and releases into button clicks from a hook that runs each frame, using
 * hit tests over the overlay canvases. Process asks ButtonAt, which asks Raycast, which takes the
 * front of the list RaycastAll builds. The pressed button is carried from frame to frame in
 * pressed_, while the three vectors are scratch lists refilled by queries.
 */
#include "engine/ui/UiInput.h"

#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {
bool InsideMasks(const Graphic& g, Vec2 p) {
  // Holds a rectangle only once ClipOf returns true, so it is read after that check.
  Vec4 clip;
  if (!RectMask::ClipOf(g.GameObject(), clip)) return true;
  return p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w;
}
}  // namespace

UiInput::UiInput(Runtime& rt) : rt_(rt) {
  hook_ = rt_.AddPhaseHook(FramePhase::Late, FramePriority::UiInput, [this] { Process(); });
}
UiInput::~UiInput() = default;

void UiInput::RaycastAll(Vec2 p, std::vector<Graphic*>& out) {
  out.clear();
  rt_.GetSystem<RenderSystem>().OverlayCanvases(Screen::Width(), Screen::Height(), canvases_);
  targets_.clear();
  for (CanvasDraw* c : canvases_)
    if (const Canvas* canvas = ComponentCast<Canvas>(&c->DrawnComponent())) canvas->RaycastTargets(targets_);
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
    if ((*it)->Contains(p) && InsideMasks(**it, p)) out.push_back(*it);
}

Graphic* UiInput::Raycast(Vec2 p) {
  RaycastAll(p, hits_);
  return hits_.empty() ? nullptr : hits_.front();
}

bool UiInput::IsPointerOverUi() { return Raycast(Input::PointerPosition()) != nullptr; }

Button* UiInput::ButtonAt(Vec2 p) {
  Graphic* g = Raycast(p);
  return g ? g->GameObject().GetComponentInParent<Button>() : nullptr;
}

void UiInput::CancelPress() {
  if (Button* b = pressed_.Get()) b->SetPressed(false);
  pressed_ = nullptr;
}

void UiInput::Process() {
  if (Input::PointerDown()) {
    Button* b = ButtonAt(Input::PointerPosition());
    // The old button is let go before the new one is set, so pressing the same button again still
    // leaves it shown as pressed.
    if (Button* old = pressed_.Get()) old->SetPressed(false);
    pressed_ = (b && b->interactable && b->IsActiveAndEnabled()) ? b : nullptr;
    if (Button* now = pressed_.Get()) now->SetPressed(true);
  }
  // Tested separately from the press, so a press and release within one frame still click.
  if (Input::PointerUp()) {
    Button* down = pressed_.Get();
    // Cleared before Click, so code run by the click finds no press in progress.
    pressed_ = nullptr;
    if (!down) return;
    down->SetPressed(false);
    if (ButtonAt(Input::PointerPosition()) == down) down->Click();
  }
}

}  // namespace engine
