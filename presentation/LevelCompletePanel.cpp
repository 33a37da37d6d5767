/*
 * Show resets the count and starts the pop-in; Update then advances the elapsed time and passes
 * the share reached to Write, which touches the label only when the number changes.
 */
#include "presentation/LevelCompletePanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweener.h"
#include "framework/AudioManager.h"
#include "framework/LocalizedText.h"

namespace Ombrel {

void LevelCompletePanel::Show(int64_t coins) {
  coins_ = std::max<int64_t>(coins, 0);
  elapsed_ = 0;
  // No clamped total equals -1, so Write(0) below gets past its guard and replaces the number left
  // by an earlier showing.
  counted_ = -1;
  GameObject().SetActive(true);
  if (clip) Mirel::AudioManager::Instance()->Play(clip);
  Write(0);
  engine::Tweener::Scale(GetTransform(), engine::Vec3(1), 0.25f)
      ->From(engine::Vec3(0.6f))
      ->SetEase(engine::Ease::OutBack, 2)
      ->SetLink(&GameObject());
}

bool LevelCompletePanel::IsShown() const { return GameObject().ActiveSelf(); }

void LevelCompletePanel::Update() {
  if (counted_ == coins_) return;
  elapsed_ += engine::Time::DeltaTime();
  const float t = countSeconds > 0 ? std::min(elapsed_ / countSeconds, 1.0f) : 1.0f;
  // With 50 coins, half of countSeconds gives 25; t ends at 1, which lands on the total and stops
  // the count.
  Write(static_cast<int64_t>(std::llround(static_cast<double>(coins_) * t)));
}

void LevelCompletePanel::Write(int64_t value) {
  if (value == counted_) return;
  counted_ = value;
  if (Mirel::LocalizedText* label = coinsLabel.Get()) label->SetData("number", std::to_string(value));
}

}  // namespace Ombrel
