/*
 * Checks the layout, drawing and touch handling of interface elements on small canvases built in
 * code. A helper owns a Harness and one root canvas and adds rectangles to it, and a second one
 * extends it with a clickable button. Layout tests compare corners in screen pixels counted from
 * the bottom left, drawing tests inspect the vertices and batches left in an emitter or a render
 * list, and touch tests raycast at a point or feed Input and step the Runtime. Tests that read
 * corners or call Populate lay the canvas out beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiInput.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A harness with one root canvas on a screen of the given size. The screen belongs to the process
// and not to the Runtime, so the size is set after the harness has put in its own 540 x 960, and
// the destructor brings those dimensions back for whatever runs next.
struct Ui {
  testing_support::Harness h;
  Object* root = nullptr;
  Canvas* canvas = nullptr;
  Ui(int w = 1000, int hgt = 500) {
    Screen::Set(w, hgt, 0);
    root = h.Rt().CreateObject("Canvas");
    canvas = root->AddComponent<Canvas>();
  }
  ~Ui() { Screen::Set(540, 960, 0); }
  // Anchors are fractions of the parent's rectangle, and `size` is added to the span between them,
  // so it is the full size only where both anchors coincide. Without a parent the object goes
  // under the root canvas.
  Object* Add(const char* name, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size, Vec2 pos, Object* parent = nullptr) {
    Object* o = h.Rt().CreateObject(name, parent ? parent : root);
    auto& r = UiRect::Of(*o);
    r.anchorMin = aMin, r.anchorMax = aMax, r.pivot = pivot, r.sizeDelta = size, r.anchoredPosition = pos;
    return o;
  }
  void Layout() { canvas->Layout(Screen::Width(), Screen::Height()); }
  UiInput& In() { return h.Rt().GetSystem<UiInput>(); }
};

// Bottom-left and top-right corners in screen pixels.
std::pair<Vec2, Vec2> Corners(Object* o) {
  // Corners 0 and 2 lie opposite each other, so these two are enough to describe an upright
  // rectangle.
  Vec3 c[4];
  o->GetComponent<UiRect>()->GetWorldCorners(c);
  return {Vec2(c[0]), Vec2(c[2])};
}

// Worked through for the top band: its anchors span the full width at y = 500, so it is 1000 + 0
// wide and 0 + 120 high. The pivot is on its top edge and lies 60 below the anchors, at 440, which
// puts the bottom at 320.
TEST(UiRect, AnchorsPivotSizeAndPosition) {
  struct Case {
    const char* name;
    Vec2 aMin, aMax, pivot, size, pos;
    Vec2 bl, tr;  // expected corners on a 1000 x 500 screen
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {450, 225}, {550, 275}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 80}, {10, -20}, {10, 400}, {210, 480}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10}, {980, 490}},
      {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, -60}, {0, 320}, {1000, 440}},
      {"bottom right, pivot off centre", {1, 0}, {1, 0}, {1, 0}, {300, 100}, {-50, 25}, {650, 25}, {950, 125}},
  };
  for (const Case& c : cases) {
    Ui ui;
    Object* o = ui.Add(c.name, c.aMin, c.aMax, c.pivot, c.size, c.pos);
    ui.Layout();
    auto [bl, tr] = Corners(o);
    EXPECT_NEAR(bl.x, c.bl.x, 1e-3f) << c.name;
    EXPECT_NEAR(bl.y, c.bl.y, 1e-3f) << c.name;
    EXPECT_NEAR(tr.x, c.tr.x, 1e-3f) << c.name;
    EXPECT_NEAR(tr.y, c.tr.y, 1e-3f) << c.name;
  }
}

TEST(UiRect, NestedRectanglesAndMovedTransformsFollow) {
  Ui ui;
  Object* panel = ui.Add("Panel", {0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 100});
  // The panel covers 100 to 500 across and 100 to 300 up. Anchored from its middle to its right
  // edge with no extra size, the child takes 300 to 500 across and the full height.
  Object* child = ui.Add("Child", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, panel);
  ui.Layout();
  auto [bl, tr] = Corners(child);
  EXPECT_EQ(bl, Vec2(300, 100));
  EXPECT_EQ(tr, Vec2(500, 300));
  // Placing the panel by its world position moves its anchored position.
  panel->GetTransform().SetPosition(Vec3(150, 120, 0));
  // The layout has to take the moved transform as the new position instead of writing the old one
  // back. With anchors and pivot at the corner the anchored position equals the world position,
  // and the child's left edge follows to 150 + 200 = 350.
  ui.Layout();
  EXPECT_EQ(panel->GetComponent<UiRect>()->anchoredPosition, Vec2(150, 120));
  EXPECT_EQ(Corners(child).first, Vec2(350, 120));
  ui.Layout();  // stays put on the next layout
  EXPECT_EQ(Corners(child).first, Vec2(350, 120));
}

TEST(Canvas, ReferenceResolutionScalesTheCanvas) {
  using Mode = engine::Canvas::ScaleMode;
  // A match of 0 takes the width's ratio to the reference, 1 the height's, and values between
  // blend them as powers: 1080 x 960 has ratios 1 and 0.5, and a match of 0.5 gives their
  // geometric mean. Expand on 1080 x 1000 compares with 1920 x 1080, where 1080 / 1920 is smaller
  // than 1000 / 1080.
  struct Case {
    int w, h;
    float match, scale;
    Mode mode = Mode::MatchWidthOrHeight;
  } cases[] = {{1080, 1920, 0, 1}, {540, 960, 0, 0.5f}, {540, 1920, 0, 0.5f}, {540, 1920, 1, 1},
               {1080, 960, 0.5f, std::sqrt(0.5f)},
               // Expand: the smaller ratio, with the reference turned to a lying screen.
               {540, 960, 0, 0.5f, Mode::Expand}, {540, 1920, 0, 0.5f, Mode::Expand},
               {1080, 1000, 0, 1080.0f / 1920, Mode::Expand}, {1280, 720, 0, 720.0f / 1080, Mode::Expand},
               {3840, 1080, 0, 1, Mode::Expand}, {1000, 1000, 0, 1000.0f / 1920, Mode::Expand}};
  for (const Case& c : cases) {
    Ui ui(c.w, c.h);
    ui.canvas->referenceResolution = Vec2(1080, 1920);
    ui.canvas->matchWidthOrHeight = c.match;
    ui.canvas->scaleMode = c.mode;
    Object* o = ui.Add("Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui.Layout();
    EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, 1e-4f);
    // A stretched child still covers the whole screen in pixels.
    auto [bl, tr] = Corners(o);
    EXPECT_NEAR(bl.x, 0, 1e-2f);
    EXPECT_NEAR(tr.x, c.w, 1e-2f);
    EXPECT_NEAR(tr.y, c.h, 1e-2f);
  }
}

// Geometry of an image in its own local space.
std::vector<Vec2> Geometry(Image& img) {
  // The identity matrix leaves the points in local space, and going through the indices gives
  // three points in a row for each triangle. Populate runs anew on every call, so a changed fill
  // shows without another layout.
  DrawEmitter e;
  img.Populate(e, img.Rect().GetRect(), Mat4(1));
  std::vector<Vec2> out;
  for (uint32_t i : e.Indices()) out.push_back(Vec2(e.Vertices()[i].position));
  return out;
}
// Sums half the cross product of two sides for each triangle. The absolute value makes the winding
// irrelevant, and the total is the covered area only while triangles do not overlap. Adding 2 to
// the index, not subtracting it from the unsigned size, keeps an empty list out of the loop.
float Area(const std::vector<Vec2>& tris) {
  float a = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
    a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return a;
}

TEST(Image, FillAmountsCoverTheirShareOfTheRectangle) {
  Ui ui;
  Object* o = ui.Add("Gauge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
  auto* img = o->AddComponent<Image>();
  img->type = Image::Type::Filled;
  ui.Layout();
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
  } cases[] = {
      {Image::FillMethod::Horizontal, Image::Left, 0.5f},  {Image::FillMethod::Horizontal, Image::Right, 0.25f},
      {Image::FillMethod::Vertical, Image::Bottom, 0.7f},  {Image::FillMethod::Radial360, Image::RadialTop, 0.5f},
      {Image::FillMethod::Radial360, Image::RadialBottom, 0.125f}, {Image::FillMethod::Radial360, Image::RadialLeft, 1},
  };
  // The radial amounts are whole eighths of a turn, because only there does the area match the
  // amount: each 45 degree wedge from an axis to a corner holds an eighth of the rectangle. The
  // 0.3 tried further down would not, so that case is checked by angle.
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->SetFillAmount(c.amount);
    EXPECT_NEAR(Area(Geometry(*img)), 200 * 100 * c.amount, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
  }
  // Horizontal from the left: the filled half is the left half.
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = Image::Left;
  img->SetFillAmount(0.5f);
  // The pivot is in the centre, so local x runs from -100 to 100 and the left half ends at 0.
  for (Vec2 p : Geometry(*img)) EXPECT_LE(p.x, 0 + 1e-4f);
  // Radial from the top, clockwise, a quarter: the top-right quadrant.
  img->fillMethod = Image::FillMethod::Radial360;
  img->fillOrigin = Image::RadialTop;
  img->SetFillAmount(0.25f);
  for (Vec2 p : Geometry(*img)) {
    EXPECT_GE(p.x, -1e-3f);
    EXPECT_GE(p.y, -1e-3f);
  }
  img->fillClockwise = false;
  // The same quarter swept the other way from the top lies to the left of the centre.
  for (Vec2 p : Geometry(*img)) EXPECT_LE(p.x, 1e-3f);
  // The sweep follows the angle: 0.3 of a turn from the top ends at 108
  // degrees clockwise in the rectangle's normalised square.
  img->fillClockwise = true;
  img->SetFillAmount(0.3f);
  float widest = 0;
  for (Vec2 p : Geometry(*img)) {
    // Dividing by half the size turns the rectangle into a square from -1 to 1, in which the
    // sweep's angle is measured.
    const Vec2 n = p / Vec2(100, 50);
    // The centre of the fan has no direction, so it is left out.
    if (glm::length(n) < 1e-4f) continue;
    // With x given first, atan2 measures clockwise from the top instead of anticlockwise from the
    // right.
    float a = std::atan2(n.x, n.y) * math::Rad2Deg;
    // Angles past half a turn come out negative and are wrapped to 180 to 360. The tolerance keeps
    // a point on the starting edge, rounded slightly to the left, from turning into 360 and
    // becoming the widest.
    if (a < -1e-3f) a += 360;
    widest = std::max(widest, a);
  }
  EXPECT_NEAR(widest, 108, 1e-2f);
  // Nothing at 0; out-of-range amounts are clamped.
  img->SetFillAmount(0);
  EXPECT_TRUE(Geometry(*img).empty());
  img->SetFillAmount(1.7f);
  EXPECT_EQ(img->FillAmount(), 1);
  img->SetFillAmount(-2);
  EXPECT_EQ(img->FillAmount(), 0);
  // NaN fails every comparison with the limits, so clamping by comparison alone could let it
  // through; it has to end as 0.
  img->SetFillAmount(std::nanf(""));
  EXPECT_EQ(img->FillAmount(), 0);
}

TEST(Image, FillKeepsTheSpriteCoordinatesInStep) {
  Ui ui;
  Object* o = ui.Add("Bar", {0, 0}, {0, 0}, {0, 0}, {100, 10}, {0, 0});
  auto* img = o->AddComponent<Image>();
  auto tex = Texture::Create(64, 64);
  img->sprite = std::make_shared<Sprite>(tex, Sprite::Rect{0, 32, 64, 32});  // top half
  img->type = Image::Type::Filled;
  img->SetFillAmount(0.5f);
  ui.Layout();
  DrawEmitter e;
  img->Populate(e, img->Rect().GetRect(), Mat4(1));
  // The cut edge at x = 50 must show the middle of the sprite, u = 0.5; squeezing the whole
  // picture into the filled part would give 1 there. The sprite begins half way up the texture, so
  // no v may fall below 0.5.
  for (const Vertex& v : e.Vertices()) {
    EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-5f);
    EXPECT_GE(v.uv.y, 0.5f - 1e-5f);
  }
}

TEST(Image, FadesFromItsBottomEdgeToItsTopEdge) {
  Ui ui;
  Object* o = ui.Add("Band", {0, 0}, {0, 0}, {0, 0}, {100, 40}, {0, 0});
  auto* img = o->AddComponent<Image>();
  img->color = Color(1, 0, 0, 0.8f);
  img->topAlpha = 0.25f;
  ui.Layout();
  // The top alpha multiplies the image's own, 0.8 * 0.25 = 0.2. The turned case shows that the
  // fade belongs to the image's own edges and not to whichever edge ends up higher on the screen.
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned" : "upright");
    // Turned half a turn about its centre, its own bottom edge lies on top.
    const Mat4 m = turned ? glm::translate(Mat4(1), Vec3(50, 20, 0)) * glm::mat4_cast(math::Euler(0, 0, 180)) *
                                glm::translate(Mat4(1), Vec3(-50, -20, 0))
                          : Mat4(1);
    DrawEmitter e;
    img->Populate(e, img->Rect().GetRect(), m);
    ASSERT_EQ(e.Vertices().size(), 4u);
    for (const Vertex& v : e.Vertices()) {
      const bool atTop = v.position.y > 20;
      // True for the image's own top edge: the upper vertices when upright, the lower ones when
      // turned.
      EXPECT_NEAR(v.color.a, atTop != turned ? 0.2f : 0.8f, 1e-5f) << v.position.x << ", " << v.position.y;
      EXPECT_EQ(v.color.r, 1.0f);
    }
  }
}

TEST(UiInput, TopmostGraphicInDrawOrderTakesTheTouch) {
  Ui ui;
  Object* back = ui.Add("Back", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  back->AddComponent<Image>();
  Object* a = ui.Add("A", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0});
  a->AddComponent<Image>();
  Object* b = ui.Add("B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {50, 0});
  auto* bImg = b->AddComponent<Image>();
  Object* label = ui.Add("Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, b);
  label->AddComponent<Image>()->raycastTarget = false;  // passes touches through
  // A covers 400 to 600 across and B 500 to 600, so x = 560 lies on both, 420 on A alone, and the
  // point near the corner on the back only.
  UiInput& in = ui.In();
  EXPECT_EQ(&in.Raycast(Vec2(560, 250))->GameObject(), b);  // B is drawn after A
  EXPECT_EQ(&in.Raycast(Vec2(420, 250))->GameObject(), a);
  EXPECT_EQ(&in.Raycast(Vec2(10, 10))->GameObject(), back);
  std::vector<Graphic*> all;
  in.RaycastAll(Vec2(560, 250), all);
  // B, A and the back, topmost first. The label covers B too but is no target, so it is missing
  // from the list.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(&all[1]->GameObject(), a);
  // Moving B before A in the child order puts it underneath.
  b->GetTransform().SetSiblingIndex(1);
  // The order is now Back, B, A, so A is drawn last and takes the point they share.
  EXPECT_EQ(&in.Raycast(Vec2(560, 250))->GameObject(), a);
  // Inactive and disabled graphics take nothing.
  a->SetActive(false);
  EXPECT_EQ(&in.Raycast(Vec2(560, 250))->GameObject(), b);
  // Here the object stays active and only its image is switched off, which is enough to let the
  // touch through to the back.
  bImg->SetEnabled(false);
  EXPECT_EQ(&in.Raycast(Vec2(560, 250))->GameObject(), back);
  back->SetActive(false);
  EXPECT_EQ(in.Raycast(Vec2(560, 250)), nullptr);
}

TEST(RectMask, ClipsTheDrawingAndTheTouchesOfWhatLiesInsideIt) {
  Ui ui;  // 1000 x 500
  // A 400 x 200 viewport in the middle with its own plate; a tall row
  // inside it reaching past both edges; a nested mask narrowing it further.
  Object* view = ui.Add("View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0});
  view->AddComponent<Image>()->color = Color(0, 0, 1, 1);
  view->AddComponent<RectMask>();
  Object* row = ui.Add("Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 400}, {0, 0}, view);
  row->AddComponent<Image>()->color = Color(1, 0, 0, 1);
  Object* inner = ui.Add("Inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {150, 0}, view);
  inner->AddComponent<RectMask>();
  // Stretched over Inner with 200 added each way, this is 400 x 300 around (650, 250). It reaches
  // past both masks, so its visible part is set by them and not by its own rectangle.
  Object* deep = ui.Add("Deep", {0, 0}, {1, 1}, {0.5f, 0.5f}, {200, 200}, {0, 0}, inner);
  deep->AddComponent<Image>()->color = Color(0, 1, 0, 1);
  ui.Layout();

  DrawEmitter out;
  ui.canvas->EmitGraphics(out, RenderPass::Overlay);
  // Which clip each colour's geometry was drawn under.
  auto clipOf = [&](Color c) -> const DrawBatch* {
    // Each image has its own colour, so a vertex colour tells whose batch it is. The first batch
    // with a match is returned as a pointer into `out`, so `out` must stay unchanged while the
    // results are in use.
    for (const DrawBatch& b : out.Batches())
      for (uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount; ++k)
        if (out.Vertices()[out.Indices()[k]].color == c.ToVec4()) return &b;
    return nullptr;
  };
  const DrawBatch* plate = clipOf(Color(0, 0, 1, 1));
  const DrawBatch* rowBatch = clipOf(Color(1, 0, 0, 1));
  const DrawBatch* deepBatch = clipOf(Color(0, 1, 0, 1));
  ASSERT_TRUE(plate && rowBatch && deepBatch);
  EXPECT_FALSE(plate->clipped) << "the mask's own picture is not clipped";
  EXPECT_TRUE(rowBatch->clipped);
  // The clip is given as x, y, width and height in screen pixels: the 400 x 200 viewport centred
  // on (500, 250) starts at (300, 150).
  EXPECT_EQ(rowBatch->clip, Vec4(300, 150, 400, 200));
  // The nested mask: 200 x 100 around (650, 250), cut at the outer one's right edge (700).
  EXPECT_TRUE(deepBatch->clipped);
  // Inner runs from 550 to 750 across, and the outer edge at 700 leaves 150 of its 200.
  EXPECT_EQ(deepBatch->clip, Vec4(550, 200, 150, 100));

  auto hit = [&](Vec2 p) -> Object* {
    Graphic* g = ui.In().Raycast(p);
    return g ? &g->GameObject() : nullptr;
  };
  EXPECT_EQ(hit(Vec2(500, 300)), row);  // inside the viewport
  EXPECT_EQ(hit(Vec2(500, 400)), nullptr) << "the row's part above the viewport";
  EXPECT_EQ(hit(Vec2(690, 250)), deep);
  // Deep's own rectangle covers this point as well, but y = 180 is below Inner's lower edge at
  // 200, so the nested mask takes it out of reach.
  EXPECT_EQ(hit(Vec2(680, 180)), view) << "outside the row, on the plate";
  // Inner itself reaches to 750, so here it is the outer mask that stops the touch.
  EXPECT_EQ(hit(Vec2(720, 250)), nullptr) << "the nested part past the outer mask";
}

TEST(UiInput, CanvasWithHigherSortingOrderIsOnTop) {
  Ui ui;
  Object* under = ui.Add("Under", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  under->AddComponent<Image>();
  Object* top = ui.h.Rt().CreateObject("Popup");
  auto* popupCanvas = top->AddComponent<Canvas>();
  popupCanvas->sortingOrder = 10;
  Object* p = ui.h.Rt().CreateObject("Panel", top);
  UiRect::Of(*p).Stretch();
  p->AddComponent<Image>();
  ui.canvas->sortingOrder = 0;
  EXPECT_EQ(&ui.In().Raycast(Vec2(500, 250))->GameObject(), p);
  // The popup was created later, so falling behind now shows that the sorting order decides and
  // not the order of creation.
  popupCanvas->sortingOrder = -1;
  EXPECT_EQ(&ui.In().Raycast(Vec2(500, 250))->GameObject(), under);
}

// A Ui with a 200 x 100 button in the middle of the screen, which covers 400 to 600 across and 200
// to 300 up. The listener counts clicks, so a test can tell one click from none or two.
struct ButtonUi : Ui {
  Button* button = nullptr;
  int clicks = 0;
  ButtonUi() {
    Object* b = Add("Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
    b->AddComponent<Image>();
    button = b->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    Object* label = Add("Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, b);
    label->AddComponent<Image>();  // a child graphic: touches reach the button through it
  }
  // Press and release go into separate steps so the interface sees the button held in between.
  // Edges are cleared after each step by hand; Harness::Frame clears them before stepping and
  // would drop the press just fed in. The pointer moves to `up` first, so the release happens
  // there.
  void Tap(Vec2 down, Vec2 up) {
    Input::OnPointerPress(down);
    h.Rt().Step(h.FrameSeconds());
    Input::BeginFrame();
    Input::OnPointerMove(up);
    Input::OnPointerRelease(up);
    h.Rt().Step(h.FrameSeconds());
    Input::BeginFrame();
  }
};

TEST(Button, ClickNeedsPressAndReleaseOverIt) {
  ButtonUi ui;
  ui.Tap(Vec2(500, 250), Vec2(520, 260));
  EXPECT_EQ(ui.clicks, 1);
  ui.Tap(Vec2(500, 250), Vec2(900, 450));  // released elsewhere
  EXPECT_EQ(ui.clicks, 1);
  ui.Tap(Vec2(900, 450), Vec2(500, 250));  // pressed elsewhere
  EXPECT_EQ(ui.clicks, 1);
  ui.button->interactable = false;
  ui.Tap(Vec2(500, 250), Vec2(500, 250));
  EXPECT_EQ(ui.clicks, 1);
  // Clicking from code obeys `interactable` as well: the refused call returns false and leaves the
  // count alone.
  EXPECT_FALSE(ui.button->Click());
  ui.button->interactable = true;
  EXPECT_TRUE(ui.button->Click());
  EXPECT_EQ(ui.clicks, 2);
}

TEST(Button, TargetGraphicShowsTheState) {
  ButtonUi ui;
  Graphic* g = ui.button->targetGraphic.Get();
  ASSERT_NE(g, nullptr);
  Input::OnPointerPress(Vec2(500, 250));
  ui.h.Rt().Step(ui.h.FrameSeconds());
  ui.h.Rt().Step(ui.h.FrameSeconds());  // the tint follows after the frame's updates
  EXPECT_EQ(g->tint, ui.button->pressedColor);
  // Clears the press edge before the release is fed in, so the next step sees the release alone.
  Input::BeginFrame();
  Input::OnPointerRelease(Vec2(500, 250));
  ui.h.Rt().Step(ui.h.FrameSeconds());
  Input::BeginFrame();
  ui.h.Rt().Step(ui.h.FrameSeconds());
  EXPECT_EQ(g->tint, ui.button->normalColor);
  ui.button->interactable = false;
  // No input is waiting here, so Frame with its clearing at the start can be used.
  ui.h.Frame();
  EXPECT_EQ(g->tint, ui.button->disabledColor);
  // The tint multiplies the graphic's own colour component by component when it is drawn, and
  // `color` itself stays as it was set.
  EXPECT_EQ(g->DrawColor(), g->color.ToVec4() * ui.button->disabledColor.ToVec4());
}

TEST(Button, InvisibleFullScreenBlockerSwallowsTouches) {
  ButtonUi ui;
  Object* blocker = ui.Add("Blocker", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* g = blocker->AddComponent<RawImage>();
  // Zero alpha hides the graphic but leaves it a target for touches. Added after the button, it
  // lies on top and covers the whole screen.
  g->color = Color(1, 1, 1, 0);  // draws nothing
  ui.Tap(Vec2(500, 250), Vec2(500, 250));
  EXPECT_EQ(ui.clicks, 0);
  EXPECT_TRUE(ui.In().IsPointerOverUi());
  // It draws nothing at all.
  auto& rs = ui.h.Rt().GetSystem<RenderSystem>();
  rs.Render(1000, 500);
  // The two counted are the images of the button and its label; the blocker is left out of the
  // drawing.
  EXPECT_EQ(rs.Stats().uiGraphics, 2);
  // With the blocker gone the same tap reaches the button, so it was the blocker that had held it
  // back.
  blocker->SetActive(false);
  ui.Tap(Vec2(500, 250), Vec2(500, 250));
  EXPECT_EQ(ui.clicks, 1);
}

}  // namespace

namespace {

// Filling cuts the sliced picture instead of stretching it. At x = 6 the picture must be at 6 / 32
// of its width, as in the full bar; one stretched over all 400 units would show 6 / 400 there. The
// cut itself falls at half of 400, so no vertex lies past 200.
TEST(Image, SlicedSpriteFillsAsItsSlicedPictureCut) {
  Ui ui;
  Object* o = ui.Add("Bar", {0, 0}, {0, 0}, {0, 0}, {400, 40}, {0, 0});
  auto* img = o->AddComponent<Image>();
  img->sprite = Sprite::Create(Texture::Create(32, 16), 100, Vec4(6, 6, 6, 6));
  img->type = Image::Type::Filled;
  img->SetFillAmount(0.5f);
  ui.Layout();
  DrawEmitter e;
  img->Populate(e, img->Rect().GetRect(), Mat4(1));
  float maxX = 0;
  for (const Vertex& v : e.Vertices()) {
    maxX = std::max(maxX, v.position.x);
    // The left border keeps its 6 pixels and its part of the picture.
    if (std::abs(v.position.x - 6) < 1e-4f) {
      EXPECT_NEAR(v.uv.x, 6.0f / 32, 1e-5f);
    }
  }
  EXPECT_NEAR(maxX, 200, 1e-4f);
}

// Renders a scaled world canvas through the RenderSystem and reads the world list. Layout is not
// called here, so the rendering has to place the rectangles itself.
TEST(Canvas, WorldSpaceCanvasDrawsWithTheWorldsTransparentThings) {
  testing_support::Harness h;
  Object* camObj = h.Rt().CreateObject("Camera");
  camObj->GetTransform().SetPosition(Vec3(0, 0, -10));
  camObj->AddComponent<Camera>();
  // A health bar: 1.2 x 0.2 world units above an actor at (3, 2.5, 0).
  Object* bar = h.Rt().CreateObject("HealthBar");
  bar->GetTransform().SetPosition(Vec3(3, 2.5f, 0));
  // One canvas unit becomes a hundredth of a world unit, so the 120 x 20 rectangle measures 1.2 x
  // 0.2.
  bar->GetTransform().SetLocalScale(Vec3(0.01f));
  auto* canvas = bar->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::WorldSpace;
  UiRect::Of(*bar).sizeDelta = Vec2(120, 20);
  Object* fill = h.Rt().CreateObject("Fill", bar);
  UiRect::Of(*fill).Stretch();
  auto* img = fill->AddComponent<Image>();
  img->type = Image::Type::Filled;
  img->SetFillAmount(0.5f);
  auto& rs = h.Rt().GetSystem<RenderSystem>();
  rs.Render(540, 960);
  EXPECT_EQ(rs.Stats().uiGraphics, 1);
  // A world canvas leaves the overlay empty, and its quad goes into the transparent pass of the
  // world list.
  EXPECT_TRUE(rs.LastOverlayList().Vertices().empty());
  const auto& v = rs.LastWorldList().Vertices();
  ASSERT_EQ(v.size(), 4u);
  ASSERT_EQ(rs.LastWorldList().Batches().front().pass, RenderPass::Transparent);
  // The limits start far outside any position here, so the first vertex replaces both.
  Vec2 mn(1e9f), mx(-1e9f);
  for (const Vertex& x : v) mn = glm::min(mn, Vec2(x.position)), mx = glm::max(mx, Vec2(x.position));
  // The bar is centred on (3, 2.5), so it would span 2.4 to 3.6 across when full and spans 2.4 to
  // 2.6 up; half the width ends at the centre.
  EXPECT_NEAR(mn.x, 2.4f, 1e-4f);
  EXPECT_NEAR(mx.x, 3.0f, 1e-4f);  // half filled from the left
  EXPECT_NEAR(mn.y, 2.4f, 1e-4f);
  EXPECT_NEAR(mx.y, 2.6f, 1e-4f);
}

}  // namespace
