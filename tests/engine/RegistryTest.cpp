#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "support/Harness.h"

using engine::Layers;
using engine::Physics;
using engine::Resources;
using testing_support::Harness;

namespace {

// Everything a program registers with its Runtime, and every physics setting
// it changes, goes with that Runtime: the next one starts from the defaults.
TEST(RegistryTest, TemplatesScenesAndPhysicsSettingsGoWithTheirRuntime) {
  {
    Harness h;
    Resources::Register("Test/Kept", [](engine::Object&) {});
    h.Rt().RegisterScene("TestScene", [](engine::Scene&) {});
    const int ghost = Layers::Add("Ghost");
    ASSERT_GE(ghost, 0);
    Physics::IgnoreLayerCollision(ghost, Layers::Default);
    Physics::SetGravity(engine::Vec3(0, -1, 0));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_TRUE(Resources::Has("Test/Kept"));
    EXPECT_THROW(Resources::Register("Test/Kept", nullptr), std::logic_error);
    EXPECT_THROW(h.Rt().RegisterScene("TestScene", nullptr), std::logic_error);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Default, ghost));
  }
  Harness h;
  EXPECT_FALSE(Resources::Has("Test/Kept"));
  EXPECT_EQ(Resources::Load("Test/Kept"), nullptr);
  EXPECT_FALSE(h.Rt().HasRegisteredScene("TestScene"));
  EXPECT_FALSE(h.Rt().LoadSceneAdditive("TestScene"));
  EXPECT_EQ(Layers::NameToLayer("Ghost"), -1);
  EXPECT_EQ(Layers::NameToLayer("Actor"), Layers::Actor);
  for (int layer = 0; layer < Layers::kMaxLayers; ++layer)
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::Default, layer)) << layer;
  EXPECT_EQ(Physics::Gravity(), engine::Vec3(0, -9.81f, 0));
  EXPECT_TRUE(Physics::QueriesHitTriggers());
}

// A Runtime made while another runs is current until it goes; then the first
// is current again, with its own registrations.
TEST(RegistryTest, ANestedRuntimeHasItsOwnRegistryAndHandsBack) {
  Harness outer;
  Resources::Register("Test/Outer", [](engine::Object&) {});
  {
    auto inner = std::make_unique<Harness>();
    EXPECT_EQ(&engine::Runtime::Current(), &inner->Rt());
    EXPECT_FALSE(Resources::Has("Test/Outer"));
    Resources::Register("Test/Inner", [](engine::Object&) {});
  }
  EXPECT_EQ(&engine::Runtime::Current(), &outer.Rt());
  EXPECT_TRUE(Resources::Has("Test/Outer"));
  EXPECT_FALSE(Resources::Has("Test/Inner"));
}

// With no Runtime running there is nothing registered, the defaults can be
// read, and changes are refused.
TEST(RegistryTest, WithoutARuntimeReadsSeeTheDefaultsAndChangesThrow) {
  ASSERT_FALSE(engine::Runtime::HasCurrent());
  EXPECT_EQ(Resources::Load("Items/Ground"), nullptr);
  EXPECT_THROW(Resources::Register("Test/Nowhere", [](engine::Object&) {}), std::logic_error);
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), Layers::IgnoreRaycast);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::Actor, Layers::Actor));
  EXPECT_THROW(Layers::Add("Ghost"), std::logic_error);
  EXPECT_THROW(Physics::IgnoreLayerCollision(Layers::Actor, Layers::Actor), std::logic_error);
}

}  // namespace
