#pragma once
#include <btBulletDynamicsCommon.h>

namespace engine {

// The physics library's contact solver with its working arrays made up
// front, for up to kBodies bodies and kContacts contact points in one
// island, so a step that touches more of them than any step before does not
// allocate.
class ReservedSolver : public btSequentialImpulseConstraintSolver {
 public:
  static constexpr int kBodies = 512;
  static constexpr int kContacts = 2048;

  ReservedSolver();
};

}  // namespace engine
