/*
 * Keeps the registries of renderers, cameras and canvases and turns them into draw lists once a
 * frame. Render picks a back end if there is none, then for each camera clears, has BuildWorld
 * gather and sort what it sees, and draws that list. The screen-space canvases follow in one list
 * of their own. Registered objects are held as raw pointers, so they must be unregistered before
 * they die. The statistics start from zero in each Render and add up over its cameras.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDraw.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// An index of 0 or more marks the object as registered, so adding it twice does nothing.
template <typename T>
void Add(std::vector<T*>& list, T* x) {
  if (x->registryIndex >= 0) return;
  x->registryIndex = static_cast<int>(list.size());
  list.push_back(x);
}
// Removes in constant time by moving the last entry into the gap: taking index 1 out of four moves
// entry 3 to index 1. The order of the list therefore changes. The check on list[i] ignores an
// object this list doesn't hold.
template <typename T>
void Remove(std::vector<T*>& list, T* x) {
  const int i = x->registryIndex;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != x) return;
  list[i] = list.back();
  list[i]->registryIndex = i;
  list.pop_back();
  // Must come last: when x is itself the last entry, the line that renumbers the moved entry
  // writes to x.
  x->registryIndex = -1;
}
// A layer outside 0 to 31 has no bit in the mask and is let through, which also keeps the shift in
// range.
bool InMask(uint32_t mask, int layer) { return layer < 0 || layer > 31 || (mask >> layer) & 1u; }
}  // namespace

RenderSystem::RenderSystem(Runtime& rt) : rt_(rt) {}
// Objects that outlive the system go back to -1, or Add would take them for registered and skip
// them.
RenderSystem::~RenderSystem() {
  for (Renderer* r : renderers_) r->registryIndex = -1;
  for (Camera* c : cameras_) c->registryIndex = -1;
  for (CanvasDraw* c : canvases_) c->registryIndex = -1;
}

void RenderSystem::Register(Renderer* r) { Add(renderers_, r); }
void RenderSystem::Unregister(Renderer* r) { Remove(renderers_, r); }
void RenderSystem::Register(Camera* c) { Add(cameras_, c); }
void RenderSystem::Unregister(Camera* c) { Remove(cameras_, c); }
void RenderSystem::Register(CanvasDraw* c) { Add(canvases_, c); }
void RenderSystem::Unregister(CanvasDraw* c) { Remove(canvases_, c); }

// The lowest depth wins, and among equals the one earlier in the list; null when no camera is
// registered.
Camera* RenderSystem::MainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_)
    if (!best || c->depth < best->depth) best = c;
  return best;
}

void RenderSystem::OverlayCanvases(int width, int height, std::vector<CanvasDraw*>& out) {
  out.clear();
  for (CanvasDraw* c : canvases_)
    if (c->IsScreenSpace() && c->IsRoot()) out.push_back(c);
  // std::sort doesn't keep equal entries in order, so the registry index settles ties.
  std::sort(out.begin(), out.end(), [](const CanvasDraw* a, const CanvasDraw* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->registryIndex < b->registryIndex;
  });
  for (CanvasDraw* c : out) c->Layout(width, height);
}

void RenderSystem::BuildWorld(const Camera& camera, DrawEmitter& out) {
  out.Clear();
  opaque_.clear();
  transparent_.clear();
  // Room for every renderer and canvas there has ever been at once, so the
  // lists grow with the registries (at a level's build, as pools prewarm)
  // rather than in the frame that first shows them all.
  const size_t most = renderers_.capacity() + canvases_.capacity();
  if (opaque_.capacity() < most) opaque_.reserve(most);
  if (transparent_.capacity() < most) transparent_.reserve(most);
  const Vec3 camPos = camera.GetTransform().Position(), fwd = camera.GetTransform().Forward();
  for (Renderer* r : renderers_) {
    if (!r->visible || !InMask(camera.cullingMask, r->GameObject().Layer())) continue;
    // Depth along the view direction, not straight-line distance; it is negative behind the
    // camera, and such things are still gathered.
    const float d = glm::dot(r->SortPoint() - camPos, fwd);
    if (r->IsTransparent()) {
      transparent_.push_back({0, r, r->sortingLayer, r->sortingOrder, d, nullptr, false, r->registryIndex, d});
    } else {
      auto* mr = ComponentCast<MeshRenderer>(r);
      opaque_.push_back({0, r, 0, 0, d, r->MainTexture(), mr && mr->CullsBackFaces(), r->registryIndex, d});
    }
  }
  // Opaque things draw by texture, the texture with the nearest thing first,
  // so what stands in front (walls, characters) fills the depth buffer
  // before what lies behind it (the floor) and hides it early.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.texture < b.texture; });
  // Gives each texture's run its nearest distance. With A at 9 and 2 and B at 5, A gets 2 and B
  // gets 5, so all of A draws first, even its thing at 9.
  for (size_t from = 0, to = 0; from < opaque_.size(); from = to) {
    float nearest = opaque_[from].distance;
    for (to = from + 1; to < opaque_.size() && opaque_[to].texture == opaque_[from].texture; ++to)
      nearest = std::min(nearest, opaque_[to].distance);
    for (size_t i = from; i < to; ++i) opaque_[i].groupDistance = nearest;
  }
  for (CanvasDraw* c : canvases_) {
    if (c->IsScreenSpace() || !c->IsRoot()) continue;
    Component& drawn = c->DrawnComponent();
    if (!InMask(camera.cullingMask, drawn.GameObject().Layer())) continue;
    // Laid out again for each camera, since the pixel size can differ between them.
    c->Layout(camera.PixelWidth(), camera.PixelHeight());
    const float d = glm::dot(drawn.GetTransform().Position() - camPos, fwd);
    transparent_.push_back({1, c, c->sortingLayer, c->sortingOrder, d, nullptr, false, c->registryIndex, d});
  }
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    if (a.texture != b.texture) {
      if (a.groupDistance != b.groupDistance) return a.groupDistance < b.groupDistance;
      // Two textures can share a nearest distance; comparing the textures then keeps each group in
      // one piece.
      return a.texture < b.texture;
    }
    if (a.cull != b.cull) return a.cull;
    return a.index < b.index;
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;  // farther first
    // Renderers and canvases are numbered separately, so the same index can occur in both; the
    // kind separates them first.
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.index < b.index;
  });
  for (const Item& it : opaque_) {
    const uint32_t before = out.VertexCount();
    // ptr is a void*, so it must be cast back to the type it was stored from, which kind records.
    static_cast<Renderer*>(it.ptr)->Emit(out, camera);
    stats_.renderers += out.VertexCount() != before;
  }
  for (const Item& it : transparent_) {
    const uint32_t before = out.VertexCount();
    if (it.kind == 0) {
      static_cast<Renderer*>(it.ptr)->Emit(out, camera);
      stats_.renderers += out.VertexCount() != before;
    } else {
      stats_.uiGraphics += static_cast<CanvasDraw*>(it.ptr)->EmitGraphics(out, RenderPass::Transparent);
      ++stats_.canvases;
    }
  }
}

void RenderSystem::Render(int width, int height) {
  stats_ = RenderStats{};
  if (width <= 0 || height <= 0) return;
  // The choice is kept for later frames: once the null back end is in place, a GL context made
  // afterwards goes unnoticed until SetBackend is given a null pointer.
  if (!backend_) {
    std::unique_ptr<RenderBackend> gl;
    if (SDL_GL_GetCurrentContext()) {
      auto b = std::make_unique<GlBackend>();
      if (b->Ok()) gl = std::move(b);
    }
    backend_ = gl ? std::move(gl) : std::unique_ptr<RenderBackend>(std::make_unique<NullBackend>());
  }
  Screen::Set(width, height, 0);
  backend_->BeginFrame(width, height);

  // Sorts a copy, because registryIndex must go on matching positions in cameras_.
  cameraOrder_.assign(cameras_.begin(), cameras_.end());
  std::sort(cameraOrder_.begin(), cameraOrder_.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->registryIndex < b->registryIndex;
  });
  if (cameraOrder_.empty()) backend_->Clear(true, true, Color(0, 0, 0, 1));
  // Without a camera BuildWorld doesn't run, and LastWorldList would still show an earlier frame.
  world_.Clear();
  for (Camera* cam : cameraOrder_) {
    ++stats_.cameras;
    // SolidColor clears colour and depth, Nothing clears neither, and any other flag clears depth
    // alone, so this view draws over the previous one.
    backend_->Clear(cam->clearFlags == Camera::Clear::SolidColor, cam->clearFlags != Camera::Clear::Nothing,
                    cam->backgroundColor);
    BuildWorld(*cam, world_);
    stats_.vertices += static_cast<int>(world_.Vertices().size());
    stats_.triangles += static_cast<int>(world_.Indices().size() / 3);
    const Vec4& part = cam->drawnRect;
    const bool clipped = part != Vec4(0, 0, 1, 1);
    const Vec2 size(static_cast<float>(width), static_cast<float>(height));
    // drawnRect is in fractions of the target: (0.5, 0, 0.5, 1) at 800 by 600 becomes (400, 0,
    // 400, 600). The clip is lifted after the draw so the next camera and the overlay get the
    // whole target.
    if (clipped) backend_->ClipDrawing(true, Vec4(Vec2(part.x, part.y) * size, Vec2(part.z, part.w) * size));
    stats_.drawCalls += backend_->Draw(world_, cam->ViewProjection(), cam->GetTransform().Forward(), lighting);
    if (clipped) backend_->ClipDrawing(false, Vec4(0));
  }

  OverlayCanvases(width, height, canvasOrder_);
  overlay_.Clear();
  for (CanvasDraw* c : canvasOrder_) {
    stats_.uiGraphics += c->EmitGraphics(overlay_, RenderPass::Overlay);
    ++stats_.canvases;
  }
  if (!overlay_.Indices().empty()) {
    stats_.vertices += static_cast<int>(overlay_.Vertices().size());
    stats_.triangles += static_cast<int>(overlay_.Indices().size() / 3);
    // One unit is one pixel, with the origin at the bottom left.
    const Mat4 px = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    stats_.drawCalls += backend_->Draw(overlay_, px, Vec3(0, 0, 1), lighting);
  }
}

}  // namespace engine
