#include <gtest/gtest.h>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "support/Harness.h"

using engine::NavAgent;
using engine::Object;
using engine::Vec3;
using testing_support::Harness;

namespace {

// Sends its agent off from Update in one chosen frame and notes, in every
// LateUpdate, where the object stands.
class Sender : public engine::Component {
 public:
  void Update() override {
    if (++frame == sendInFrame) GetComponent<NavAgent>()->SetDestination(Vec3(0, 0, 8));
  }
  void LateUpdate() override { lateZ = GetTransform().Position().z; }
  int frame = 0;
  int sendInFrame = 3;
  float lateZ = 0;
};

// Agents advance after Update and before LateUpdate: a destination set in
// Update moves the agent in that same frame, and LateUpdate sees it.
TEST(NavFrameTest, ADestinationSetInUpdateMovesTheAgentThatFrame) {
  Harness h;
  Object* floor = Object::Create("Floor");
  floor->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  floor->AddComponent<engine::BoxCollider>()->SetSize(Vec3(20, 1, 20));
  ASSERT_TRUE(Object::Create("Surface")->AddComponent<engine::NavSurface>()->BuildNavMesh());
  Object* walker = Object::Create("Walker");
  walker->GetTransform().SetPosition(Vec3(0, 0, -8));
  walker->AddComponent<NavAgent>();
  auto* sender = walker->AddComponent<Sender>();

  h.Frames(2);
  EXPECT_FLOAT_EQ(sender->lateZ, -8.0f);
  h.Frame();  // the frame that sends it
  EXPECT_GT(sender->lateZ, -8.0f + 1e-4f) << "the agent waited a frame before walking";
  EXPECT_FLOAT_EQ(sender->lateZ, walker->GetTransform().Position().z) << "moved again after LateUpdate";
}

}  // namespace
