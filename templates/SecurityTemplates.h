#pragma once

namespace Ombrel {

// The security device templates, each registered only if its path is free:
//   "Items/Laser"               one beam from a post on the floor
//   "Items/LaserTriple"         three parallel beams 1.2 units apart (at
//                               x = -1.2, 0 and 1.2), one post each
//   "Items/SurveillanceCamera"  a wall camera with its view cone
// Every device faces +z: place it on the floor just in front of a wall's
// face, turned away from the wall.
void RegisterSecurityTemplates();

}  // namespace Ombrel
