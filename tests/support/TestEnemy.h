#pragma once
// A test-only enemy character, standing in for the guards: the humanoid rig
// and its states on a body on the "Actor" layer, an Actor (an enemy, since
// nothing marks it), and a TestEnemy that kills the actor in its own update
// once its health runs out, as the guards do.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Runtime;
}
namespace Ombrel::Items {
class Actor;
}
namespace Plexa {
class Stage;
}

namespace testing_support {

class TestEnemy : public engine::Component {
 public:
  void Update() override;
};

// Made from the template "Tests/Enemy" (registered on first use) at
// `position`, facing `yaw` degrees.
Ombrel::Items::Actor* MakeTestEnemy(engine::Runtime& rt, const engine::Vec3& position, float yaw = 180);
enum class TestRole { Enemy, Ally, Passive };
// The same character as a level item ("Items/TestEnemy", "Items/TestAlly"
// or "Items/TestPassive", registered on first use) spawned by `stage`, so
// the level's flow sees it as it is spawned.
Ombrel::Items::Actor* SpawnTestEnemy(Plexa::Stage& stage, const engine::Vec3& position, float yaw = 180,
                                     TestRole role = TestRole::Enemy);

}  // namespace testing_support
