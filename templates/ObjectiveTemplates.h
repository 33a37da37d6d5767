#pragma once

namespace Ombrel {

// The level's objectives and its exit, each registered only if its path is
// free: "Items/Chest" (a chest with its opening zone, lid, money sign and
// sparkle), "Items/Door" (the exit: frame, bars, blocker, doorway obstacle,
// sign, light), and the pooled pieces "Pooled/countdown_timer" (the progress
// ring), "Pooled/loot_coin" and "Pooled/loot_puff".
void RegisterObjectiveTemplates();

}  // namespace Ombrel
