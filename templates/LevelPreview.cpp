/*
 * Draws one level to a pixel buffer in two passes over the same spawned scene. A Runtime made for
 * the call loads the level and steps once with zero time; the first pass then collects vertices
 * through a very wide camera to measure the extent, and the second renders through the same camera
 * fitted to that extent. Failures leave as exceptions that carry the level's name.
 */
#include "templates/LevelPreview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "actors/Waypoints.h"
#include "engine/app/Window.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/RenderSystem.h"
#include "stage/ItemInstantiator.h"
#include "stage/Stage.h"
#include "templates/GameTemplates.h"

namespace Ombrel {
namespace {

constexpr float kCameraHeight = 60;

// Puts the routes switch and the screen size back as they were.
class Restore {
 public:
  // The copies are taken when the object is built, so it must exist before Render changes the
  // switch.
  Restore() : routes_(Items::Waypoints::showRoutes), w_(engine::Screen::Width()), h_(engine::Screen::Height()),
              dpi_(engine::Screen::Dpi()) {}
  ~Restore() {
    Items::Waypoints::showRoutes = routes_;
    engine::Screen::Set(w_, h_, dpi_);
  }

 private:
  bool routes_;
  int w_, h_;
  float dpi_;
};

engine::Camera* TopCamera(engine::Runtime& rt) {
  engine::Object* o = rt.CreateObject("Preview Camera");
  auto* camera = o->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->nearClip = 0.1f;
  // With the camera at height 60 looking down, a far clip of 120 reaches world y = -60, so floors
  // and anything sunk below them stay in view.
  camera->farClip = kCameraHeight * 2;
  camera->backgroundColor = engine::Color(0.08f, 0.09f, 0.11f, 1);
  return camera;
}

}  // namespace

LevelPreview::Picture LevelPreview::Render(const std::vector<uint8_t>& level, const std::string& name,
                                           engine::Window& window, const Options& options) {
  // Declared before the Runtime, so it is destroyed after it: the old values return once the stage
  // is gone, and also when an exception leaves this function.
  Restore restore;
  Items::Waypoints::showRoutes = true;
  engine::Runtime rt;
  RegisterGameTemplates();
  if (options.registerTemplates) options.registerTemplates();
  auto* stage = rt.CreateObject("Stage")->AddComponent<Plexa::Stage>();
  try {
    stage->Deserialize(level, Plexa::ItemInstantiator::Func());
  } catch (const std::exception& e) {
    throw std::runtime_error(name + ": " + e.what());
  }
  stage->Ready();
  // One frame: starts, tints, cones drawn as in play; nothing moves yet.
  rt.Step(0);

  // The extent: every vertex a camera far above sees.
  engine::Camera* camera = TopCamera(rt);
  camera->orthographicSize = 1e4f;
  camera->SetTargetSize(1, 1);
  camera->GetTransform().SetPositionAndRotation(engine::Vec3(0, kCameraHeight, 0), engine::math::Euler(90, 0, 0));
  auto& renderer = rt.GetSystem<engine::RenderSystem>();
  engine::DrawEmitter all;
  renderer.BuildWorld(*camera, all);
  constexpr float inf = std::numeric_limits<float>::infinity();
  engine::Vec2 lo(inf, inf), hi(-inf, -inf);
  for (const engine::Vertex& v : all.Vertices()) {
    lo = glm::min(lo, engine::Vec2(v.position.x, v.position.z));
    hi = glm::max(hi, engine::Vec2(v.position.x, v.position.z));
  }
  // With no vertices lo stays at +infinity and hi at -infinity, so the comparison fails here,
  // before the infinite size could reach the scale below.
  if (!(lo.x <= hi.x && lo.y <= hi.y)) throw std::runtime_error(name + ": the level draws nothing");
  lo -= engine::Vec2(options.margin);
  hi += engine::Vec2(options.margin);
  const engine::Vec2 size = hi - lo;

  float ppu = options.pixelsPerUnit;
  // The smallest scale wins, so both sides fit. An extent of 200 by 50 units with the default
  // options gives min(24, 10.24, 40.96) = 10.24, hence 2048 by 512 pixels.
  ppu = std::min({ppu, options.maxWidth / size.x, options.maxHeight / size.y});
  Picture pic;
  pic.width = std::max(1, static_cast<int>(std::lround(size.x * ppu)));
  pic.height = std::max(1, static_cast<int>(std::lround(size.y * ppu)));
  int dw = 0, dh = 0;
  window.DrawableSize(dw, dh);
  if (dw < pic.width || dh < pic.height)
    throw std::runtime_error(name + ": the window is smaller than the picture");
  // The rectangle shown keeps the pixels square.
  const engine::Vec2 centre = (lo + hi) * 0.5f;
  // Taken from the rounded pixel counts, not from size: 10.03 units at 24 per unit round to 241
  // pixels, which show about 10.04 units.
  const engine::Vec2 shown(pic.width / ppu, pic.height / ppu);
  pic.min = centre - shown * 0.5f;
  pic.max = centre + shown * 0.5f;

  // The orthographic size is half the height shown; the width follows from the target's
  // proportions.
  camera->orthographicSize = shown.y * 0.5f;
  camera->SetTargetSize(pic.width, pic.height);
  camera->GetTransform().SetPosition(engine::Vec3(centre.x, kCameraHeight, centre.y));
  renderer.Render(pic.width, pic.height);
  if (!renderer.HasGl()) throw std::runtime_error(name + ": there is no GL context to draw with");
  renderer.Finish();
  if (!window.ReadPixels(pic.width, pic.height, pic.rgba))
    throw std::runtime_error(name + ": the picture could not be read back");
  return pic;
}

}  // namespace Ombrel
