/*
 * Waits out one physics step, then hands the surface the current level's stored navigation bytes,
 * or none, and reports through `built` whether a mesh came of it.
 */
#include "game/NavigationBuild.h"

#include "engine/nav/NavSurface.h"
#include "engine/storage/Storage.h"
#include "game/AppController.h"
#include "game/GameController.h"
#include "progression/Chapter.h"

namespace Ombrel {

engine::Routine NavigationBuild::Run(engine::Ref<engine::NavSurface> surfaceRef, bool& built) {
  co_await engine::WaitFixedStep();
  // Resolved only after the wait, since the surface may go away during it; `built` then keeps its
  // earlier value.
  engine::NavSurface* surface = surfaceRef.Get();
  if (!surface) co_return;
  surface->baked.clear();
  if (AppController::HasInstance())
    if (const Vey::Chapter* chapter = AppController::Instance()->mainChapter.get())
      if (const GameController* game = GameController::Instance())
        if (auto bytes = engine::Storage::ReadAllBytes(chapter->NavigationDataPath(game->CurrentLevel())))
          surface->baked = std::move(*bytes);
  built = surface->BuildNavMesh();
}

}  // namespace Ombrel
