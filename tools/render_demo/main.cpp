// A test scene for the renderer: a tiled floor, nine-sliced walls with their
// roof and shadow, lit characters, a line, particles, world text, interface
// text and gauges, seen through the game's camera rig.
//   render_demo [--screenshot FILE] [--size WxH] [--headless] [--frames N]
#include <algorithm>
#include <optional>
#include <string>

#include "actors/Global.h"
#include "content/textures/GameTextures.h"
#include "engine/app/Application.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/RigNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/CameraExtension.h"
#include "support/GameDemo.h"

using namespace engine;
using Ombrel::GameTextures;

namespace {

// The position is relative to the parent; with no parent it is a position in the world.
Object* MeshObject(const char* name, std::shared_ptr<Mesh> mesh, Color c, Vec3 pos, Object* parent = nullptr) {
  Object* o = Object::Create(name, parent);
  o->GetTransform().SetLocalPosition(pos);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->material = Material::Create(c);
  return o;
}

// A character: body capsule, head sphere and a nose box to show its heading.
Object* Character(const char* name, Vec3 pos, Color c, float yaw) {
  // Position and yaw go on the root alone. The parts below sit at fixed local offsets, so one
  // rotation turns body, head, nose and shadow together.
  Object* root = Object::Create(name);
  root->GetTransform().SetPosition(pos);
  root->GetTransform().SetRotation(math::Euler(0, yaw, 0));
  MeshObject("Body", Primitives::Capsule(0.35f, 1.3f, 14, 4, true), c, Vec3(0), root);
  MeshObject("Head", Primitives::Sphere(0.26f, 14, 8), Color(0.95f, 0.80f, 0.66f), Vec3(0, 1.5f, 0), root);
  // The 0.26 along local z equals the head's radius, which puts the nose's origin on the front of
  // the head at the same height of 1.5.
  MeshObject("Nose", Primitives::Box(Vec3(0.2f, 0.12f, 0.2f)), Color(0.2f, 0.2f, 0.22f), Vec3(0, 1.5f, 0.26f), root);
  // Its shadow lies on the floor.
  Object* sh = Object::Create("Shadow", root);
  // Raised by 0.01 because the floor lies at y = 0; in the same plane the two surfaces would
  // flicker through each other.
  sh->GetTransform().SetLocalPosition(Vec3(0, 0.01f, 0));
  // A sprite stands upright by default, so a quarter turn about x lays it flat.
  sh->GetTransform().SetLocalRotation(math::Euler(90, 0, 0));
  auto* sr = sh->AddComponent<SpriteRenderer>();
  sr->SetSprite(GameTextures::Shadow());
  sr->drawMode = SpriteRenderer::DrawMode::Sliced;
  sr->SetSize(Vec2(1.0f, 1.0f));
  // Black with the game's shadow alpha, so the sprite darkens the floor instead of painting over
  // it.
  sr->color = Color(0, 0, 0, Ombrel::Global::ShadowAlpha);
  sr->sortingLayer = sorting::Shadow;
  return root;
}

// `pos` is the point on the ground at the middle of the wall's front edge. Face, roof and shadow
// are children placed relative to it, and all take their width from `length`.
void Wall(Vec3 pos, float length) {
  Object* w = Object::Create("WallHorizontal");
  w->GetTransform().SetPosition(pos);
  // Shared by the face's size, the face's offset and the roof's height, so the roof stays on the
  // top edge when the wall's height changes.
  const float h = 1.75f;
  // Face: stands up, tilted back to the camera's pitch so it reads as a wall.
  Object* face = Object::Create("Face", w);
  face->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
  auto* fs = face->AddComponent<SpriteRenderer>();
  fs->SetSprite(GameTextures::WallFace());
  fs->drawMode = SpriteRenderer::DrawMode::Sliced;
  fs->SetSize(Vec2(length, h));
  // The offset is to the sprite's middle: 0.875 up for a height of 1.75, so the face reaches from
  // the ground to 1.75.
  face->GetTransform().SetLocalPosition(Vec3(0, h * 0.5f, 0));
  // Roof lies on top.
  Object* roof = Object::Create("Roof", w);
  // The 0.4 is half the roof's depth of 0.8, so its front edge meets the top of the face and the
  // rest runs away from the camera.
  roof->GetTransform().SetLocalPosition(Vec3(0, h, 0.4f));
  roof->GetTransform().SetLocalRotation(math::Euler(90, 0, 0));
  auto* rs = roof->AddComponent<SpriteRenderer>();
  rs->SetSprite(GameTextures::Roof());
  rs->drawMode = SpriteRenderer::DrawMode::Sliced;
  rs->SetSize(Vec2(length, 0.8f));
  // Shadow in front of the wall.
  Object* sh = Object::Create("Shadow", w);
  // Shifted to the right and towards the camera. For a wall of length 5 the shadow is 5.4 wide and
  // covers x from -2.45 to 2.95 around the wall's middle, so it sticks out 0.45 past the right
  // end. In depth it covers -0.6 to 0.2, which leaves 0.6 showing in front of the face.
  sh->GetTransform().SetLocalPosition(Vec3(0.25f, 0.01f, -0.2f));
  sh->GetTransform().SetLocalRotation(math::Euler(90, 0, 0));
  auto* ss = sh->AddComponent<SpriteRenderer>();
  ss->SetSprite(GameTextures::Shadow());
  ss->drawMode = SpriteRenderer::DrawMode::Sliced;
  ss->SetSize(Vec2(length + 0.4f, 0.8f));
  ss->color = Color(0, 0, 0, Ombrel::Global::ShadowAlpha);
  ss->sortingLayer = sorting::Shadow;
}

void Build(Runtime&) {
  // Floor: a quad mesh whose texture repeats once per world unit.
  demo::Floor(12, 32, Vec3(0, 0, 4));

  // The position is the middle, so this wall covers x from -5 to 0 and the next one 2 to 5, with a
  // gap between them.
  Wall(Vec3(-2.5f, 0, 9), 5);
  Wall(Vec3(3.5f, 0, 12), 3);

  // The player's pointer is kept for the camera to follow. The guards' are dropped, so the cone,
  // aim line and damage number below repeat the first guard's coordinates by hand and must be
  // changed along with it.
  Object* player = Character("Player", Vec3(0, 0, 3), Color(0.25f, 0.55f, 0.95f), 30);
  Character("Guard", Vec3(2.2f, 0, 7), Color(0.85f, 0.3f, 0.25f), 200);
  Character("Guard2", Vec3(-3, 0, 5.5f), Color(0.85f, 0.3f, 0.25f), 120);

  // The guard's view cone on the floor: a fan fading with distance.
  {
    Object* cone = Object::Create("Cone");
    // Same x, z and yaw as the first guard. The height of 0.02 keeps the cone above both the floor
    // at 0 and the shadows at 0.01.
    cone->GetTransform().SetPosition(Vec3(2.2f, 0.02f, 7));
    cone->GetTransform().SetRotation(math::Euler(0, 200, 0));
    auto mesh = Mesh::Create("cone");
    // Vertex 0 is the tip at the guard's feet. The loop adds 17 rim points, which makes 18
    // vertices and 16 triangles.
    std::vector<Vec3> v{Vec3(0)};
    std::vector<Vec2> uv{Vec2(0.5f, 0)};
    std::vector<uint32_t> tri;
    const int n = 16;
    for (int i = 0; i <= n; ++i) {
      // Goes from -30 to 30 degrees in steps of 3.75. At i = 8 the angle is 0 and the point is (0,
      // 0, 4), straight ahead; at i = 16 it is about (2, 0, 3.46).
      const float a = (-30 + 60.0f * i / n) * math::Deg2Rad;
      v.push_back(Vec3(std::sin(a), 0, std::cos(a)) * 4.0f);
      // The second coordinate is 0 at the tip and 1 on the rim, so the texture's fade runs with
      // distance; the first one runs across the cone.
      uv.push_back(Vec2(static_cast<float>(i) / n, 1));
      // Because the tip is vertex 0, rim point i has index i + 1, and each triangle joins the tip,
      // the previous rim point and the new one: i = 1 gives (0, 1, 2), i = 16 gives (0, 16, 17).
      // At i = 0 there is no previous point yet. Going from left to right gives all triangles the
      // same winding.
      if (i > 0) tri.insert(tri.end(), {0u, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1)});
    }
    mesh->SetVertices(v);
    mesh->SetUVs(uv);
    mesh->SetTriangles(tri);
    cone->AddComponent<MeshFilter>()->mesh = mesh;
    auto* mr = cone->AddComponent<MeshRenderer>();
    const auto coneLook = GameTextures::ViewCone();
    mr->material = Material::Create(Color(1, 0.9f, 0.3f, 0.45f), coneLook->GetTexture());
    // The mesh's coordinates run from 0 to 1, but the sprite may fill just a part of its texture.
    // Offset and scale map them onto that part: for a sprite from 0.25 to 0.5, the offset is 0.25
    // and the scale 0.25, so 1 lands on 0.5.
    mr->material->mainTextureOffset = coneLook->UvMin();
    mr->material->mainTextureScale = coneLook->UvMax() - coneLook->UvMin();
    // Unlit, so the scene's lights do not shade the cone; transparent, so the colour's alpha of
    // 0.45 lets the floor show through.
    mr->material->lit = false;
    mr->material->transparent = true;
    mr->sortingLayer = sorting::Cone;
  }

  // An aim line from the player.
  {
    Object* o = Object::Create("AimLine");
    auto* lr = o->AddComponent<LineRenderer>();
    // Comes before the SetPosition calls, which fill the two slots by index.
    lr->SetPositionCount(2);
    // Both ends are 0.8 above the ground points of the player and the first guard. The colour's
    // alpha drops from 0.9 to 0.2 on the way, so the line fades towards its target.
    lr->SetPosition(0, Vec3(0, 0.8f, 3));
    lr->SetPosition(1, Vec3(2.2f, 0.8f, 7));
    lr->startWidth = lr->endWidth = 0.08f;
    lr->startColor = Color(1, 0.2f, 0.2f, 0.9f);
    lr->endColor = Color(1, 0.2f, 0.2f, 0.2f);
  }

  // A burst of sparkles over a coin, run ahead so it is mid-flight.
  {
    Object* o = Object::Create("Burst");
    o->GetTransform().SetPosition(Vec3(-1.5f, 0.6f, 7.5f));
    auto* ps = o->AddComponent<ParticleSystem>();
    // With no looping and no steady rate, the single burst of 60 at time 0 is the sole source of
    // particles.
    ps->settings.loop = false;
    ps->settings.rateOverTime = 0;
    ps->settings.bursts = {{0, 60}};
    ps->settings.shape = ParticleSystem::Shape::Sphere;
    ps->settings.startSpeed = Vec2(4.0f, 7.0f);
    ps->settings.startLifetime = Vec2(0.8f, 1.2f);
    ps->settings.startSize = Vec2(0.35f, 0.6f);
    ps->settings.startColor = Color(1, 0.85f, 0.3f, 1);
    ps->settings.startColorB = Color(1, 1, 0.8f, 1);
    ps->settings.gravity = 3;
    ps->settings.sizeOverLifetimeEnd = 0.3f;
    ps->SetSprite(GameTextures::Sparkle().get());
    // The seed is set before Simulate, so the random choices, and with them the picture, are the
    // same on each run.
    ps->SetSeed(5);
    // 0.3 s is well below the shortest lifetime of 0.8 s, so the whole burst is still in the air.
    ps->Simulate(0.3f, true, true);
    Object* coin = Object::Create("Coin");
    coin->GetTransform().SetPosition(Vec3(-1.5f, 0.3f, 7.5f));
    auto* cs = coin->AddComponent<SpriteRenderer>();
    cs->SetSprite(GameTextures::Coin());
  }

  // A damage number over the guard.
  {
    Object* o = Object::Create("DamageText");
    o->GetTransform().SetPosition(Vec3(2.2f, 2.6f, 7));
    // Turned like the game's camera, so the number faces the view squarely instead of looking
    // squashed from above.
    o->GetTransform().SetRotation(math::Euler(Ombrel::Global::CameraRotation));
    auto* t = o->AddComponent<WorldText>();
    t->text = "15";
    t->characterSize = 0.6f;
    t->color = Color(1, 0.25f, 0.2f, 1);
  }

  // The game camera: a virtual camera behind and above the player, framed
  // by the game's extension, driving the real camera.
  Object* vcamObj = Object::Create("VirtualCamera");
  auto* vcam = vcamObj->AddComponent<VirtualCamera>();
  // Before the extension has its say, a player at (0, 0, 3) puts the camera at (0, 14, -8.7),
  // looking down at about 50 degrees.
  vcam->followOffset = Vec3(0, 14, -11.7f);
  vcamObj->AddComponent<RigNoise>();
  auto* ext = vcamObj->AddComponent<Ombrel::CameraExtension>();
  ext->FollowAndLookAt(&player->GetTransform());
  Object* camObj = Object::Create("Main Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = Color(0.10f, 0.11f, 0.14f, 1);
  camObj->AddComponent<CameraRig>();

  // Interface: a title, a money counter and two gauges, one half full.
  Object* ui = Object::Create("Canvas");
  auto* canvas = ui->AddComponent<Canvas>();
  canvas->referenceResolution = Vec2(1080, 1920);
  // Matching by width alone means the layout is always 1080 units wide: a screen 540 pixels wide
  // halves each size below, whatever its height.
  canvas->matchWidthOrHeight = 0;
  {
    Object* o = Object::Create("Title", ui);
    auto& r = UiRect::Of(*o);
    // Anchored to both top corners, so sizeDelta.x is added to the canvas width: 1080 - 80 = 1000,
    // a margin of 40 on each side. The top edge hangs 60 below the canvas top.
    r.anchorMin = Vec2(0, 1), r.anchorMax = Vec2(1, 1), r.pivot = Vec2(0.5f, 1);
    r.sizeDelta = Vec2(-80, 120), r.anchoredPosition = Vec2(0, -60);
    auto* t = o->AddComponent<Text>();
    t->text = "LEVEL 1";
    t->fontSize = 96;
    t->color = Color(1, 1, 1, 1);
  }
  {
    Object* o = Object::Create("Money", ui);
    auto& r = UiRect::Of(*o);
    // Both anchors are the same corner, so here sizeDelta is the size itself.
    r.anchorMin = r.anchorMax = Vec2(0, 1), r.pivot = Vec2(0, 1);
    r.sizeDelta = Vec2(160, 100), r.anchoredPosition = Vec2(40, -200);
    o->AddComponent<Image>()->sprite = GameTextures::MoneySign();
    Object* label = Object::Create("Amount", o);
    auto& lr = UiRect::Of(*label);
    // Hangs on the middle of the icon's right edge by its own left edge. The icon covers x from 40
    // to 200, so the amount starts at 224 and moves along if the icon is moved.
    lr.anchorMin = lr.anchorMax = Vec2(1, 0.5f), lr.pivot = Vec2(0, 0.5f);
    lr.sizeDelta = Vec2(300, 100), lr.anchoredPosition = Vec2(24, 0);
    auto* t = label->AddComponent<Text>();
    t->text = "1,250";
    t->fontSize = 72;
    t->alignment = Text::Alignment::MiddleLeft;
    t->color = Color(1, 0.9f, 0.4f, 1);
  }
  // Builds a gauge from two images, a background and a child on top that is cut to `amount`. The
  // fill method picks the shape as well: Radial360 gives a 200 x 200 disc, and a different method
  // a 560 x 56 bar.
  auto gauge = [&](const char* name, Vec2 pos, Image::FillMethod method, float amount, Color c) {
    Object* g = Object::Create(name, ui);
    auto& r = UiRect::Of(*g);
    r.anchorMin = r.anchorMax = Vec2(0.5f, 0), r.sizeDelta = Vec2(method == Image::FillMethod::Radial360 ? 200 : 560,
                                                                    method == Image::FillMethod::Radial360 ? 200 : 56);
    r.anchoredPosition = pos;
    auto* back = g->AddComponent<Image>();
    back->sprite = method == Image::FillMethod::Radial360 ? GameTextures::GaugeDisc() : GameTextures::BarBack();
    back->type = method == Image::FillMethod::Radial360 ? Image::Type::Simple : Image::Type::Sliced;
    back->color = method == Image::FillMethod::Radial360 ? Color(0.1f, 0.1f, 0.12f, 0.8f) : Color(1, 1, 1, 1);
    Object* fill = Object::Create("Fill", g);
    // Stretched over the background's rectangle, so the size is set in one place and the two
    // images line up.
    UiRect::Of(*fill).Stretch();
    auto* img = fill->AddComponent<Image>();
    img->sprite = method == Image::FillMethod::Radial360 ? GameTextures::GaugeDisc() : GameTextures::BarFill(1);
    img->type = Image::Type::Filled;
    img->fillMethod = method;
    // The origin is a plain int whose meaning depends on the fill method, so it has to be chosen
    // together with it. At 0.5 the bar is filled from the left to its middle and the disc half way
    // round from the top.
    img->fillOrigin = method == Image::FillMethod::Radial360 ? static_cast<int>(Image::RadialTop) : static_cast<int>(Image::Left);
    img->SetFillAmount(amount);
    img->color = c;
  };
  // A strip of the game's icons down the right edge.
  {
    const std::shared_ptr<Sprite> icons[] = {GameTextures::DoorSign(true), GameTextures::DoorSign(false),
                                             GameTextures::AlarmedIcon(),   GameTextures::IndicatorRing(0),
                                             GameTextures::IndicatorRing(1), GameTextures::Coin()};
    // Counts down from the top edge. With steps of 130 and icons at most 110 high, 20 stay free
    // between neighbours, and the sixth icon sits at -910.
    float y = -260;
    for (const auto& icon : icons) {
      Object* o = Object::Create("Icon", ui);
      auto& r = UiRect::Of(*o);
      r.anchorMin = r.anchorMax = r.pivot = Vec2(1, 1);
      const Vec2 n = icon->NaturalSize();
      // Scales the longer side to 110 and keeps the proportions: a 64 x 128 icon becomes 55 x 110.
      // The natural size must not be zero, as its longer side is the divisor.
      r.sizeDelta = Vec2(110 * n.x / std::max(n.x, n.y), 110 * n.y / std::max(n.x, n.y));
      r.anchoredPosition = Vec2(-30, y);
      o->AddComponent<Image>()->sprite = icon;
      y -= 130;
    }
  }
  gauge("HealthGauge", Vec2(0, 140), Image::FillMethod::Horizontal, 0.5f, Color(1, 1, 1, 1));
  gauge("Countdown", Vec2(0, 360), Image::FillMethod::Radial360, 0.5f, Color(1, 0.8f, 0.25f, 1));
  {
    Object* o = Object::Create("Hint", ui);
    auto& r = UiRect::Of(*o);
    r.anchorMin = Vec2(0, 0), r.anchorMax = Vec2(1, 0), r.pivot = Vec2(0.5f, 0);
    // The anchors span the bottom edge, so a width of 0 means the full canvas width. The text
    // takes the strip from 40 to 100 above the bottom.
    r.sizeDelta = Vec2(0, 60), r.anchoredPosition = Vec2(0, 40);
    auto* t = o->AddComponent<Text>();
    t->text = "Half-filled gauges: bar and radial";
    t->fontSize = 40;
    t->color = Color(0.85f, 0.88f, 0.95f, 0.9f);
  }
}

}  // namespace

// Exits with 2 when the options do not parse, and otherwise with RunScene's result.
int main(int argc, char** argv) {
  const std::optional<AppOptions> options = demo::ParseOptions(argc, argv);
  return options ? demo::RunScene(*options, Build) : 2;
}
