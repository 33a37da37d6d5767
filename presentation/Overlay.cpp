/*
 * Runs a looping alpha pulse on two images and takes in spawned objects placed on the overlay. The
 * first ShowAlert builds one sequence that later calls restart; StopAlert kills it, blocks further
 * alerts and fades the images with separate tweens. Objects under the container go back to the
 * spawner in OnDisable, and OnDestroy kills a sequence that still exists.
 */
#include "presentation/Overlay.h"

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "framework/Spawner.h"

namespace Ombrel {

namespace {

// Both callbacks check the image, so a step taken after it is gone reads a default colour and
// writes nothing.
engine::Tweener* FadeAlpha(const engine::Ref<engine::Image>& image, float to, float duration) {
  engine::Tweener* t = engine::Tweener::ToAlpha(
      [image] { return image ? image->color : engine::Color(); },
      [image](const engine::Color& c) {
        if (image) image->color = c;
      },
      to, duration);
  if (engine::Image* img = image.Get()) t->SetLink(&img->GameObject());
  return t;
}

}  // namespace

void Overlay::Awake() { RegisterSceneSingleton(); }

void Overlay::ShowAlert() {
  if (stopped_) return;
  if (engine::Sequence* s = sequence.Get()) {
    s->Restart();
    return;
  }
  engine::Sequence* s = engine::Sequence::Create();
  // Each image's fall starts at 0.25 s, while its rise still runs until 0.5 s; the falls end at
  // 0.25 + 0.5 = 0.75 s, which is the length of one loop.
  s->Insert(0, FadeAlpha(imageTopOverlay, 0.5f, 0.5f))
      ->Insert(0, FadeAlpha(imageBotOverlay, 0.75f, 0.5f))
      ->Insert(0.25f, FadeAlpha(imageTopOverlay, 0, 0.5f))
      ->Insert(0.25f, FadeAlpha(imageBotOverlay, 0, 0.5f));
  s->SetLoops(-1, engine::LoopType::Restart);
  s->SetAutoKill(false);
  sequence = s;
}

void Overlay::StopAlert() {
  engine::Sequence* s = sequence.Get();
  if (!s) return;
  // Set only when a pulse exists, so a StopAlert before the first ShowAlert does not block later
  // alerts.
  stopped_ = true;
  s->Kill();
  for (engine::Ref<engine::Image>* image : {&imageTopOverlay, &imageBotOverlay}) {
    if (!*image) continue;
    engine::Ref<engine::Object> target = &(*image)->GameObject();
    FadeAlpha(*image, 0, kStopFade)->OnComplete([target] {
      if (target) target->SetActive(false);
    });
  }
}

void Overlay::AddSpawnedObject(engine::Object* spawnedObject, const engine::Vec3& position) {
  if (!spawnedObject) return;
  engine::Transform& t = spawnedObject->GetTransform();
  if (engine::UiRect* container = spawnedObjectsContainer.Get()) t.SetParent(&container->GetTransform());
  t.SetPosition(position);
}

void Overlay::OnDisable() {
  engine::UiRect* container = spawnedObjectsContainer.Get();
  Mirel::Spawner* spawner = Mirel::Spawner::Instance();
  if (!container || !spawner) return;
  // Giving an object back detaches it, so walk a copy of the child list.
  snapshot_.clear();
  for (engine::Transform* child : container->GetTransform().Children()) snapshot_.emplace_back(&child->GameObject());
  for (const engine::Ref<engine::Object>& child : snapshot_)
    if (engine::Object* o = child.Get()) spawner->UnSpawn(o);
  snapshot_.clear();
}

void Overlay::OnDestroy() {
  if (engine::Sequence* s = sequence.Get()) s->Kill();
  SceneSingleton::OnDestroy();
}

}  // namespace Ombrel
