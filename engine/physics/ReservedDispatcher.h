#pragma once
#include <btBulletDynamicsCommon.h>

namespace engine {

// The physics library's collision dispatcher with room made up front for
// kManifolds contact manifolds alive at once (touching pairs and the
// queries' own), so a step or a query with more of them than ever before
// does not allocate.
class ReservedDispatcher : public btCollisionDispatcher {
 public:
  static constexpr int kManifolds = 1024;

  explicit ReservedDispatcher(btCollisionConfiguration* config);
};

}  // namespace engine
