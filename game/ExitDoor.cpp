#include "game/ExitDoor.h"

#include "game/MainFlow.h"
#include "items/Door.h"
#include "presentation/DoorArrow.h"

namespace Ombrel {

void ExitDoor::Take(Flows::MainFlow& flow, Items::Door& door) {
  flow.door = &door;
  door.OnEnter().AddListener(flow, [&flow] { flow.CompleteLevel(); });
}

void ExitDoor::Ready(Flows::MainFlow& flow) {
  if (Items::Door* d = flow.door.Get()) d->Lock();
  if (DoorArrow* arrow = flow.doorArrow.Get()) arrow->door = flow.door;
}

void ExitDoor::Follow(Flows::MainFlow& flow, bool cleared) {
  Items::Door* d = flow.door.Get();
  if (!d) return;
  if (cleared)
    d->Unlock();
  else
    d->Lock();
}

}  // namespace Ombrel
