#pragma once
// The level editor run in a test as a person uses it: its scene in a
// Runtime with the game's templates, a 1280 x 800 screen, and every edit
// made through the pointer and the keys fed into engine::Input, frame by
// frame, as the window feeds them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor/EditorApp.h"
#include "editor/EditorCamera.h"
#include "editor/EditorKeys.h"
#include "editor/EditorView.h"
#include "engine/core/Screen.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "templates/GameScenes.h"
#include "support/Canvases.h"
#include "support/Harness.h"
#include "templates/GameTemplates.h"

class EditorDriver {
 public:
  static constexpr int kWidth = 1280, kHeight = 800;

  // The editor on `file` in a window of that size.
  explicit EditorDriver(const std::filesystem::path& file, int width = kWidth, int height = kHeight)
      : width_(width), height_(height) {
    h_ = std::make_unique<testing_support::Harness>();
    engine::Screen::Set(width_, height_, 96);
    Ombrel::RegisterGameTemplates();
    Ombrel::GameScenes::Register(h_->Rt());
    Ombrel::Editor::EditorApp::RegisterScene(h_->Rt(), file);
    h_->Rt().LoadSceneNow(Ombrel::Editor::EditorApp::SceneName);
    Frames(3);
  }

  engine::Runtime& Rt() { return h_->Rt(); }
  Ombrel::Editor::EditorView& View() { return *h_->Rt().FindComponent<Ombrel::Editor::EditorView>(); }

  // One frame; `events` are the window's events of that frame.
  void Frame(const std::function<void()>& events = {}) {
    const engine::CurrentRuntime current(h_->Rt());
    testing_support::LayOutCanvases(h_->Rt(), width_, height_);
    engine::Input::BeginFrame();
    if (events) events();
    h_->Rt().Step(h_->FrameSeconds());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  void Tap(engine::Vec2 p) {
    Frame([&] {
      engine::Input::OnPointerMove(p);
      engine::Input::OnPointerPress(p);
    });
    Frame([&] { engine::Input::OnPointerRelease(p); });
    Frames(2);  // panels made again
  }
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) {
    Frame([&] {
      engine::Input::OnPointerMove(from);
      engine::Input::OnPointerPress(from);
    });
    for (int i = 1; i <= steps; ++i)
      Frame([&] { engine::Input::OnPointerMove(from + (to - from) * (static_cast<float>(i) / steps)); });
    Frame([&] { engine::Input::OnPointerRelease(to); });
    Frames(2);
  }
  void Key(int key, bool ctrl = false, bool shift = false) {
    using K = Ombrel::Editor::EditorKeys;
    Frame([&] {
      if (ctrl) engine::Input::OnKeyPress(K::LeftCtrl);
      if (shift) engine::Input::OnKeyPress(K::LeftShift);
      engine::Input::OnKeyPress(key);
    });
    Frame([&] {
      engine::Input::OnKeyRelease(key);
      if (shift) engine::Input::OnKeyRelease(K::LeftShift);
      if (ctrl) engine::Input::OnKeyRelease(K::LeftCtrl);
    });
    Frames(2);
  }
  void Type(const std::string& text) {
    for (char c : text) Key(c == '_' ? '-' : c, false, c == '_');
  }

  // The editor's object of that name (an interface element), or none.
  engine::Object* Find(const std::string& name) { return Find(View().GameObject(), name); }
  // Where the middle of a named interface element is on the screen.
  engine::Vec2 Centre(const std::string& name) {
    engine::Object* o = Find(name);
    EXPECT_NE(o, nullptr) << "no interface element '" << name << "'";
    if (!o) return {0, 0};
    engine::Vec3 c[4];
    engine::UiRect::Of(*o).GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
  }
  // Taps it, the inspector first scrolled by the wheel (as a person
  // scrolls it) until it shows.
  void TapButton(const std::string& name) {
    for (int i = 0; i < 30 && Find(name) && Centre(name).y < 40; ++i) {
      const engine::Vec2 over = Centre("Inspector");
      Frame([&] {
        engine::Input::OnPointerMove(over);
        engine::Input::OnWheel(-1);
      });
    }
    Frames(2);
    Tap(Centre(name));
  }

  // Turns the view so the ground point (x, z) is in the middle of the
  // level's part of the screen and gives where it is there.
  engine::Vec2 Aim(float x, float z) {
    auto& cam = View().Camera();
    cam.focus = engine::Vec2(x, z);
    cam.Apply();
    return Ground(x, z);
  }
  // Where the ground point is on the screen as the view stands.
  engine::Vec2 Ground(float x, float z) { return View().Camera().ScreenPoint(engine::Vec3(x, 0, z)); }

  // Picks a template in the palette and taps the ground where it goes.
  void Place(const std::string& templateName, float x, float z) {
    TapButton("Palette " + templateName);
    Tap(Aim(x, z));
  }
  // Taps an inspector field, types into it and presses Return.
  void SetField(const std::string& path, const std::string& text) {
    TapButton("Field " + path);
    Type(text);
    Key(Ombrel::Editor::EditorKeys::Return);
  }

 private:
  static engine::Object* Find(engine::Object& o, const std::string& name) {
    if (o.Name() == name && o.ActiveInHierarchy()) return &o;
    for (engine::Transform* c : o.GetTransform().Children())
      if (engine::Object* f = Find(c->GameObject(), name)) return f;
    return nullptr;
  }
  int width_, height_;
  std::unique_ptr<testing_support::Harness> h_;
};
