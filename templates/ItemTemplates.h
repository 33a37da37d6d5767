#pragma once

namespace Ombrel {

// The level geometry templates, registered with the current Runtime:
//   "Items/Ground"          a tiled floor with its slab and boundary walls
//   "Items/WallHorizontal"  a wall along x: face, shadow, blocking box
//   "Items/WallVertical"    a wall along z: front, roof, shadow, blocking box
void RegisterItemTemplates();

}  // namespace Ombrel
