#include "templates/ItemTemplates.h"

#include <cmath>
#include <memory>

#include "actors/Global.h"
#include "actors/Waypoints.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavModifier.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Grass.h"
#include "items/Ground.h"
#include "items/Shadow.h"
#include "items/WallHorizontal.h"
#include "items/WallVertical.h"
#include "stage/Item.h"

namespace Ombrel {
namespace {

using engine::Object;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Drawn height of a wall face, and the width of a wall's end face and roof.
constexpr float kFaceHeight = 1.7467532f;
constexpr float kWallThickness = 1.0f;
// Tilt of the wall faces about x, leaning back from the camera: their top
// edge lies 0.851266 behind their foot.
const float kFaceTiltDegrees = std::asin(0.851266f / kFaceHeight) * engine::math::Rad2Deg;
// Height of the blocking boxes: above every actor's eyes.
constexpr float kWallColliderHeight = 2.0f;
constexpr float kShadowLift = 0.01f;

// The wall pictures as the items draw them: faces at the wall's height, their
// pivots on the edge the wall grows from (bottom centre).
struct WallSprites {
  std::shared_ptr<Sprite> face, front, roof, shadow, shadowFromEnd;
};

const WallSprites& Walls() {
  static WallSprites s;
  if (s.face) return s;
  const auto face = GameTextures::WallFace();
  const Sprite::Rect fr = face->PixelRect();
  const float ppu = fr.height / kFaceHeight;
  const Vec2 bottom(0.5f, 0.0f);
  s.face = std::make_shared<Sprite>(face->GetTexture(), fr, bottom, ppu, face->Border());
  s.face->name = "wall face";
  // The end of a wall: the middle of the face, one wall thickness wide.
  const float endWidth = kWallThickness * ppu;
  const Sprite::Rect er{fr.x + (fr.width - endWidth) * 0.5f, fr.y, endWidth, fr.height};
  s.front = std::make_shared<Sprite>(face->GetTexture(), er, bottom, ppu, Vec4(0, face->Border().y, 0, face->Border().w));
  s.front->name = "wall end";
  const auto roof = GameTextures::Roof();
  s.roof = std::make_shared<Sprite>(roof->GetTexture(), roof->PixelRect(), bottom,
                                    roof->PixelRect().width / kWallThickness, roof->Border());
  s.roof->name = "wall roof";
  const auto shadow = GameTextures::Shadow();
  s.shadow = shadow;
  s.shadowFromEnd =
      std::make_shared<Sprite>(shadow->GetTexture(), shadow->PixelRect(), bottom, shadow->PixelsPerUnit(), shadow->Border());
  s.shadowFromEnd->name = "wall shadow";
  return s;
}

SpriteRenderer* AddSprite(Object& parent, const char* name, const std::shared_ptr<Sprite>& sprite, const Vec3& pos,
                          float tiltX, Vec2 size, int sortingLayer) {
  Object* o = Object::Create(name, &parent);
  o->GetTransform().SetLocalPositionAndRotation(pos, engine::math::Euler(tiltX, 0, 0));
  auto* r = o->AddComponent<SpriteRenderer>();
  r->drawMode = SpriteRenderer::DrawMode::Sliced;
  r->SetSprite(sprite);
  r->SetSize(size);
  r->sortingLayer = sortingLayer;
  return r;
}

SpriteRenderer* AddShadow(Object& parent, const std::shared_ptr<Sprite>& sprite, const Vec3& pos, Vec2 size) {
  SpriteRenderer* r = AddSprite(parent, "Shadow", sprite, pos, 90, size, engine::sorting::Shadow);
  r->drawMode = SpriteRenderer::DrawMode::Shade;  // the shadow picture, without sampling it
  r->color = engine::Color(0, 0, 0, Global::ShadowAlpha);
  return r;
}

// Level geometry: on the "Default" layer, an obstacle for the navigation
// build (its top is no floor to walk on).
engine::BoxCollider* AddBlockingBox(Object& o, const Vec3& size, const Vec3& centre) {
  o.SetLayer(engine::Layers::Default);
  o.AddComponent<engine::NavModifier>()->notWalkable = true;
  auto* box = o.AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(centre);
  return box;
}

void BuildGround(Object& o) {
  o.SetLayer(engine::Layers::Default);
  o.AddComponent<engine::MeshFilter>();
  o.AddComponent<engine::MeshRenderer>();
  auto* ground = o.AddComponent<Items::Ground>();
  auto material = engine::Material::Create(engine::Color(1, 1, 1, 1), GameTextures::FloorTile());
  material->name = "floor";
  ground->material = std::move(material);
  ground->tileSize = 1;
  ground->wallHeight = 5;
  ground->groundCollider = o.AddComponent<engine::BoxCollider>();
  static const char* const kSides[4] = {"WallLowX", "WallHighZ", "WallHighX", "WallLowZ"};
  for (const char* side : kSides) {
    Object* wall = Object::Create(side, &o);
    ground->wallColliders.push_back(AddBlockingBox(*wall, Vec3(1), Vec3(0)));
  }
}

void BuildWallHorizontal(Object& o) {
  // The face stands on the front edge of the blocking box, leaning back.
  auto* wall = o.AddComponent<Items::WallHorizontal>();
  wall->boxCollider = AddBlockingBox(o, Vec3(1, kWallColliderHeight, kWallThickness),
                                     Vec3(0, kWallColliderHeight * 0.5f, 0));
  const WallSprites& s = Walls();
  wall->spriteRenderer = AddSprite(o, "Face", s.face, Vec3(0, 0, -kWallThickness * 0.5f), kFaceTiltDegrees,
                                   Vec2(1, kFaceHeight), engine::sorting::Default);
  wall->spriteRenderer->opaque = true;  // the wall pictures are opaque to their edges
  wall->spriteRendererShadow = AddShadow(o, s.shadow, Vec3(0, kShadowLift, 0), Vec2(1, kFaceHeight));
  wall->shadowProjectionSize = 0.45f;
}

void BuildWallVertical(Object& o) {
  // The end face stands at z = 0 and the wall runs back along +z.
  auto* wall = o.AddComponent<Items::WallVertical>();
  wall->boxCollider = AddBlockingBox(o, Vec3(kWallThickness, kWallColliderHeight, 1),
                                     Vec3(0, kWallColliderHeight * 0.5f, 0.5f));
  const WallSprites& s = Walls();
  wall->spriteRendererFront = AddSprite(o, "Front", s.front, Vec3(0), kFaceTiltDegrees,
                                        s.front->NaturalSize(), engine::sorting::Default);
  // Lies flat (its up runs along +z); moved onto the face's top edge.
  wall->spriteRendererRoof = AddSprite(o, "Roof", s.roof, Vec3(0), 90, Vec2(kWallThickness, 1),
                                       engine::sorting::Default);
  wall->spriteRendererFront->opaque = wall->spriteRendererRoof->opaque = true;
  wall->spriteRendererShadow = AddShadow(o, s.shadowFromEnd, Vec3(0.25f, kShadowLift, -0.35f),
                                         Vec2(kWallThickness + 0.45f, 1));
}

// A patch of grass lying on the floor, centred on the item, under the
// shadows; the blades repeat over the drawn size.
void BuildGrass(Object& o) {
  auto* grass = o.AddComponent<Items::Grass>();
  Object* face = Object::Create("Sprite", &o);
  face->GetTransform().SetLocalPositionAndRotation(Vec3(0, 0.005f, 0), engine::math::Euler(90, 0, 0));
  auto* r = face->AddComponent<SpriteRenderer>();
  r->SetSprite(GameTextures::Grass());
  r->drawMode = SpriteRenderer::DrawMode::Tiled;
  r->sortingLayer = engine::sorting::Floor;
  r->sortingOrder = 1;
  grass->spriteRenderer = r;
}

// A soft patch of shade on the floor, one unit square, centred on the item;
// the record's scale sizes it (x across, z along the level).
void BuildShadowPatch(Object& o) {
  o.AddComponent<Plexa::Item>();
  Object* face = Object::Create("Sprite", &o);
  face->GetTransform().SetLocalPositionAndRotation(Vec3(0, kShadowLift, 0), engine::math::Euler(90, 0, 0));
  auto* r = face->AddComponent<SpriteRenderer>();
  r->SetSprite(GameTextures::Shadow());
  r->drawMode = SpriteRenderer::DrawMode::Shade;  // the shadow picture, without sampling it
  r->SetSize(Vec2(1, 1));
  r->sortingLayer = engine::sorting::Shadow;
  face->AddComponent<Shadow>();  // tints the white blob when the level runs
}

// A patrol route: nothing to see in the game; with the designers' switch on,
// a thin line along the route.
void BuildWaypoints(Object& o) {
  auto* route = o.AddComponent<Items::Waypoints>();
  Object* line = Object::Create("Route", &o);
  auto* lr = line->AddComponent<engine::LineRenderer>();
  lr->SetSprite(GameTextures::White().get());
  lr->startWidth = lr->endWidth = 0.08f;
  lr->startColor = engine::Color(0.35f, 0.85f, 1.0f, 0.9f);
  lr->endColor = engine::Color(0.35f, 0.85f, 1.0f, 0.5f);
  lr->sortingLayer = engine::sorting::Cone;
  lr->visible = false;
  route->routeLine = lr;
}

}  // namespace

void RegisterItemTemplates() {
  engine::Resources::Register("Items/Grass", BuildGrass);
  engine::Resources::Register("Items/Shadow", BuildShadowPatch);
  engine::Resources::Register("Items/Ground", BuildGround);
  engine::Resources::Register("Items/WallHorizontal", BuildWallHorizontal);
  engine::Resources::Register("Items/WallVertical", BuildWallVertical);
  engine::Resources::Register("Items/Waypoints", BuildWaypoints);
}

}  // namespace Ombrel
