#include "templates/PresentationTemplates.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "actors/Global.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "presentation/ActorMarkers.h"
#include "presentation/Billboard.h"
#include "presentation/DamageUI.h"
#include "presentation/HealthBar.h"
#include "presentation/HudPlacement.h"
#include "presentation/Indicator.h"
#include "presentation/Overlay.h"
#include "presentation/ScaleAndFollow.h"
#include "presentation/ScreenLayout.h"

namespace Ombrel {

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

constexpr std::string_view kPooledPath = "Pooled/";
constexpr std::string_view kOverlayPath = "Presentation/Overlay";

// Faces the game camera: its x-y plane is parallel to the screen.
engine::Quat FacingScreen() { return engine::math::Euler(Global::CameraRotation); }

// A world-space bar of 1.2 by 0.2 units: a nine-sliced back and a fill that
// is cut from the left by the health fraction.
void BuildHealthBar(Object& root) {
  root.GetTransform().SetRotation(FacingScreen());
  root.GetTransform().SetLocalScale(Vec3(0.01f, 0.01f, 1));
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
  canvas->sortingLayer = engine::sorting::Marker;
  engine::UiRect::Of(root).sizeDelta = Vec2(120, 20);

  auto* bar = root.AddComponent<HealthBar>();
  bar->styles = {{GameTextures::BarBack(), GameTextures::BarFill(0)},
                 {GameTextures::BarBack(), GameTextures::BarFill(1)}};

  Object* back = Object::Create("Background", &root);
  engine::UiRect::Of(*back).Stretch();
  auto* backImage = back->AddComponent<engine::Image>();
  backImage->type = engine::Image::Type::Sliced;
  backImage->raycastTarget = false;
  backImage->sprite = bar->styles[0].spriteBackground;

  Object* fore = Object::Create("Foreground", &root);
  auto& foreRect = engine::UiRect::Of(*fore);
  foreRect.Stretch();
  foreRect.sizeDelta = Vec2(-6, -6);  // inset inside the back's frame
  auto* foreImage = fore->AddComponent<engine::Image>();
  foreImage->type = engine::Image::Type::Filled;
  foreImage->fillMethod = engine::Image::FillMethod::Horizontal;
  foreImage->fillOrigin = engine::Image::Left;
  foreImage->raycastTarget = false;
  foreImage->sprite = bar->styles[0].spriteForeground;

  bar->imageBackground = backImage;
  bar->imageForeground = foreImage;
}

// A ring of 1.3 units lying flat on the floor.
void BuildIndicator(Object& root) {
  root.GetTransform().SetLocalRotation(engine::math::Euler(90, 0, 0));
  root.GetTransform().SetLocalScale(Vec3(1.3f, 1.3f, 1));
  auto* renderer = root.AddComponent<engine::SpriteRenderer>();
  renderer->sortingLayer = engine::sorting::Cone + 1;  // on the floor, over shadows and cones
  auto* indicator = root.AddComponent<Indicator>();
  indicator->styles = {GameTextures::IndicatorRing(0), GameTextures::IndicatorRing(1)};
  indicator->spriteRenderer = renderer;
  renderer->SetSprite(indicator->styles[0]);
}

// A number facing the screen; the hop moves the "Text" child.
void BuildDamageText(Object& root) {
  root.GetTransform().SetRotation(FacingScreen());
  auto* damage = root.AddComponent<DamageUI>();
  Object* textObject = Object::Create("Text", &root);
  auto* text = textObject->AddComponent<engine::WorldText>();
  text->characterSize = 0.45f;
  text->sortingLayer = engine::sorting::Marker;
  text->sortingOrder = 10;  // over the health bars and marks
  damage->text = text;
}

// The red exclamation bubble over an alerted guard: the root follows the
// guard at its own height, the icon faces the screen.
void BuildAlarmed(Object& root) {
  root.GetTransform().SetPosition(Vec3(0, 4.3f, 0));
  root.AddComponent<ScaleAndFollow>();
  Object* icon = Object::Create("Icon", &root);
  icon->GetTransform().SetLocalScale(Vec3(0.9f));
  auto* renderer = icon->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(GameTextures::AlarmedIcon());
  renderer->sortingLayer = engine::sorting::Marker;
  renderer->sortingOrder = 5;
  icon->AddComponent<Billboard>();
}

// One alert band: red, opaque at the screen's edge and clear towards the
// middle, a third of the screen high; alpha 0 while calm. The fade is in
// the corners' colours, so the band samples no picture.
engine::Image* AlertBand(Object& canvas, const char* name, bool top) {
  Object* o = Object::Create(name, &canvas);
  auto& r = engine::UiRect::Of(*o);
  r.anchorMin = Vec2(0, top ? 1.0f : 0.0f);
  r.anchorMax = Vec2(1, top ? 1.0f : 0.0f);
  r.pivot = Vec2(0.5f, 0);
  r.sizeDelta = Vec2(0, 640);
  r.anchoredPosition = Vec2(0, 0);
  if (top) {
    o->GetTransform().SetLocalRotation(engine::math::Euler(0, 0, 180));  // edge up
    // Upright, it hangs from the top bar's lower edge.
    auto* place = o->AddComponent<HudPlacement>();
    HudPlacement::Placement p = HudPlacement::Placement::At(Vec2(0, 1), Vec2(0.5f, 0), Vec2(0, 640), Vec2(0, 0));
    p.anchorMax = Vec2(1, 1);
    place->wide = p;
    p.position = Vec2(0, -ScreenLayout::kTopBarHeight);
    place->upright = p;
  }
  auto* image = o->AddComponent<engine::Image>();
  image->topAlpha = 0;
  image->color = engine::Color(1, 0.08f, 0.06f, 0);
  image->raycastTarget = false;
  return image;
}

void BuildOverlay(Object& root) {
  auto* canvas = root.AddComponent<engine::Canvas>();
  ScreenLayout::ConfigureCanvas(*canvas);
  canvas->sortingOrder = 50;
  auto* overlay = root.AddComponent<Overlay>();
  overlay->imageTopOverlay = AlertBand(root, "ImageTopOverlay", true);
  overlay->imageBotOverlay = AlertBand(root, "ImageBotOverlay", false);
  Object* container = Object::Create("SpawnedObjects", &root);
  auto& rect = engine::UiRect::Of(*container);
  rect.Stretch();
  overlay->spawnedObjectsContainer = &rect;
}

struct PoolSize {
  const char* id;
  int capacity;
};

// Every id the game spawns, in order, with how many copies are made when
// the scene starts.
constexpr PoolSize kGamePools[] = {
    {"health_bar", 12},      {"indicator", 12},         {"damage_text", 8},      {"projectile_1", 8},
    {"aim_1", 4},            {"bullet_hit_player", 4},  {"bullet_hit_enemy", 4}, {"bullet_hit_wall", 4},
    {"alarmed", 8},          {"guard_melee_attack", 2}, {"guard_death_1", 4},    {"countdown_timer", 2},
    {"loot_coin", 24},       {"loot_puff", 2},
};

}  // namespace

void RegisterPresentationTemplates() {
  // The markers these pools hold are shown as the world's cues ask.
  engine::Runtime::Current().GetSystem<ActorMarkers>();
  const std::string pooled(kPooledPath);
  engine::Resources::Register(pooled + "health_bar", BuildHealthBar);
  engine::Resources::Register(pooled + "indicator", BuildIndicator);
  engine::Resources::Register(pooled + "damage_text", BuildDamageText);
  engine::Resources::Register(pooled + "alarmed", BuildAlarmed);
  engine::Resources::Register(kOverlayPath, BuildOverlay);
}

std::vector<Mirel::Spawner::SpawnInfo> GamePoolSpawnInfo() {
  std::vector<Mirel::Spawner::SpawnInfo> out;
  const std::string pooled(kPooledPath);
  for (const PoolSize& p : kGamePools)
    if (const engine::Template* t = engine::Resources::Load(pooled + p.id)) out.push_back({p.id, t, p.capacity});
  return out;
}

Overlay* BuildGameOverlay(engine::Object* parent) {
  const engine::Template* t = engine::Resources::Load(kOverlayPath);
  if (!t) throw std::logic_error("the template '" + std::string(kOverlayPath) + "' is not registered");
  Object* o = engine::Runtime::Current().Instantiate(*t, parent);
  return o->GetComponent<Overlay>();
}

}  // namespace Ombrel
