#pragma once
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class CanvasDraw;
class Renderer;

// What the last frame drew (or, with the null back end, would have drawn).
struct RenderStats {
  int cameras = 0;
  int renderers = 0;    // renderers that gave geometry
  int canvases = 0;
  int uiGraphics = 0;
  int drawCalls = 0;
  int vertices = 0;
  int triangles = 0;
};

// The renderer of one Runtime: keeps the enabled cameras, renderers and
// canvases, and draws every enabled camera's view (in increasing depth) and
// then the screen-space interface. Without a current GL context it uses the
// null back end: everything is gathered and counted, nothing is drawn.
//
// The program wires it into its frame loop with
//   app.SetRenderHook([](engine::Runtime& rt, int w, int h) {
//     rt.GetSystem<engine::RenderSystem>().Render(w, h); });
class RenderSystem : public RuntimeSystem {
 public:
  explicit RenderSystem(Runtime& rt);
  ~RenderSystem() override;

  void Render(int width, int height);
  // Waits until the frame has really been drawn (for timing).
  void Finish() {
    if (backend_) backend_->Finish();
  }
  const RenderStats& Stats() const { return stats_; }
  // Whether the frames are really drawn (a GL context was found).
  bool HasGl() const { return backend_ && !backend_->IsNull(); }
  // Replaces the back end (tests); a null pointer picks again on the next frame.
  void SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }

  Lighting lighting;

  void Register(Renderer* r);
  void Unregister(Renderer* r);
  void Register(Camera* c);
  void Unregister(Camera* c);
  void Register(CanvasDraw* c);
  void Unregister(CanvasDraw* c);
  Camera* MainCamera() const;
  const std::vector<CanvasDraw*>& Canvases() const { return canvases_; }
  // Screen-space canvases in drawing order (first drawn first); lays them
  // out for a screen of the given size.
  void OverlayCanvases(int width, int height, std::vector<CanvasDraw*>& out);

  // The geometry of the last view built (tests read it).
  const DrawEmitter& LastWorldList() const { return world_; }
  const DrawEmitter& LastOverlayList() const { return overlay_; }
  // Gathers what `camera` sees into `out`: opaque first (grouped by
  // texture, the group with the nearest member first, closed meshes
  // together), then transparent sorted by layer, order and distance.
  void BuildWorld(const Camera& camera, DrawEmitter& out);

 private:
  struct Item {
    int kind;  // 0 renderer, 1 world canvas
    void* ptr;
    int layer, order;
    float distance;
    const void* texture;
    bool cull;
    int index;
    float groupDistance;  // opaque: the nearest distance among those of its texture
  };
  [[maybe_unused]] Runtime& rt_;
  std::unique_ptr<RenderBackend> backend_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<CanvasDraw*> canvases_;
  std::vector<Camera*> cameraOrder_;
  std::vector<CanvasDraw*> canvasOrder_;
  std::vector<Item> opaque_, transparent_;
  DrawEmitter world_, overlay_;
  RenderStats stats_;
};

}  // namespace engine
