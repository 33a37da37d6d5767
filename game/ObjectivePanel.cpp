/*
 * Lays out a centred row of locked markers for the flow's chests and ties each chest's completion
 * back to the flow. The panel keeps no state of its own: the marker list and the unlock index
 * belong to the flow, so Build has to fill the list before UnlockNext can show anything.
 * AnimateText stands apart and works on the text alone.
 */
#include "game/ObjectivePanel.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/MainFlow.h"
#include "items/Chest.h"
#include "items/Interactable.h"
#include "presentation/ChestUI.h"

namespace Ombrel {

void ObjectivePanel::Build(Flows::MainFlow& flow) {
  flow.allChestUI.clear();
  const size_t n = flow.allChest.size();
  // Centres the row on 0: three chests 120 apart give -120, 0 and 120. The check for no chests
  // keeps the unsigned n - 1 from wrapping round.
  const float first = -0.5f * flow.chestUISpacing * static_cast<float>(n > 0 ? n - 1 : 0);
  for (size_t i = 0; i < n; ++i) {
    Items::Chest* chest = flow.allChest[i].Get();
    engine::UiRect* row = flow.containerChestUI.Get();
    if (!chest || !row || !flow.chestUITemplate) continue;
    engine::Object* marker = flow.GetRuntime().Instantiate(*flow.chestUITemplate, &row->GameObject());
    marker->SetActive(true);
    engine::UiRect::Of(*marker).anchoredPosition =
        engine::Vec2(first + flow.chestUISpacing * static_cast<float>(i), 0);
    ChestUI* ui = marker->GetComponent<ChestUI>();
    if (!ui) continue;
    ui->Lock();
    if (Items::Interactable* interactable = chest->GetInteractable())
      interactable->OnComplete().AddListener(flow, [&flow, coins = chest->data.coinsSpawned] { flow.ChestOpened(coins); });
    flow.allChestUI.emplace_back(ui);
  }
}

void ObjectivePanel::UnlockNext(Flows::MainFlow& flow) {
  const int32_t last = static_cast<int32_t>(flow.allChest.size()) - 1;
  if (flow.chestUnlockIndex >= last) return;
  ++flow.chestUnlockIndex;
  // Build leaves out chests it cannot make a marker for, so the list can be shorter than
  // `allChest`; the index still moves on.
  if (flow.chestUnlockIndex < static_cast<int32_t>(flow.allChestUI.size()))
    if (ChestUI* ui = flow.allChestUI[static_cast<size_t>(flow.chestUnlockIndex)].Get()) ui->Unlock();
}

void ObjectivePanel::AnimateText(engine::Text* text) {
  if (!text) return;
  engine::Transform& t = text->GetTransform();
  // Read before the text is hidden, because this scale is what the entrance tween grows back to.
  const engine::Vec3 scale = t.LocalScale();
  const float alpha = text->color.a;
  t.SetLocalScale(engine::Vec3(0));  // hidden for the first second
  engine::Ref<engine::Text> ref(text);
  // The callbacks hold a Ref instead of the raw pointer, so a tween step after the text is gone
  // does nothing.
  auto getColor = [ref] { return ref ? ref->color : engine::Color(); };
  auto setColor = [ref](const engine::Color& c) {
    if (engine::Text* tx = ref.Get()) tx->color = c;
  };
  engine::Sequence::Create()
      ->Insert(1, engine::Tweener::Scale(t, scale, 0.25f)->From(engine::Vec3(0))->SetEase(engine::Ease::OutBack, 3))
      ->Insert(1, engine::Tweener::ToAlpha(getColor, setColor, alpha, 0.25f)->From(0.5f))
      ->Insert(4.25f, engine::Tweener::Scale(t, 0.5f, 0.25f))
      ->Insert(4.25f, engine::Tweener::ToAlpha(getColor, setColor, 0, 0.25f))
      ->SetLink(&text->GameObject());
}

}  // namespace Ombrel
