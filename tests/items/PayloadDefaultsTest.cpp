// Every item with settings reads its payload the one way: starting from the
// settings its template gave it, so a partial payload changes only the keys
// it has. The templates here are the real ones; a setting given to the item
// after it is built and before its payload is read stands in for a template
// that sets it.
#include <functional>
#include <string>

#include "ItemsFixture.h"
#include "actors/Guard.h"
#include "engine/render/LineRenderer.h"
#include "items/Chest.h"
#include "items/Grass.h"
#include "items/Ground.h"
#include "items/Laser.h"
#include "items/WallHorizontal.h"
#include "items/WallVertical.h"
#include "templates/ActorTemplates.h"
#include "templates/EnemyTemplates.h"
#include "templates/ObjectiveTemplates.h"
#include "templates/SecurityTemplates.h"

namespace items_test {
namespace {

using Ombrel::Items::Chest;
using Ombrel::Items::Grass;
using Ombrel::Items::Ground;
using Ombrel::Actors::Guard;
using Ombrel::Items::Laser;
using Ombrel::Items::WallHorizontal;
using Ombrel::Items::WallVertical;

class PayloadDefaultsTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    Ombrel::RegisterActorTemplates();
    Ombrel::RegisterEnemyTemplates();
    Ombrel::RegisterObjectiveTemplates();
    Ombrel::RegisterSecurityTemplates();
  }
  // The item of template `name`, built but with no payload read yet.
  Plexa::Item* Built(const std::string& name) {
    const engine::Template* t = engine::Resources::Load("Items/" + name);
    EXPECT_NE(t, nullptr) << name;
    return t ? h.Rt().Instantiate(*t, &stage->GameObject())->GetComponent<Plexa::Item>() : nullptr;
  }
};

TEST_F(PayloadDefaultsTest, TemplateSettingsSurviveAPartialPayload) {
  struct Case {
    const char* name;
    std::function<void(Plexa::Item&)> templateSets;
    const char* payload;
    std::function<void(Plexa::Item&)> check;
  };
  const Case cases[] = {
      {"Chest",
       [](Plexa::Item& i) {
         auto& d = dynamic_cast<Chest&>(i).data;
         d.coinsSpawned = 5;
         d.interactableData.interactCount = 3;
       },
       R"({"coinsGained":7,"interactableData":{"interactDuration":4}})",
       [](Plexa::Item& i) {
         const auto& d = dynamic_cast<Chest&>(i).data;
         EXPECT_EQ(d.coinsSpawned, 5);
         EXPECT_EQ(d.coinsGained, 7);
         EXPECT_EQ(d.interactableData.interactCount, 3);  // nested records keep theirs too
         EXPECT_FLOAT_EQ(d.interactableData.interactDuration, 4);
       }},
      {"Chest", [](Plexa::Item& i) { dynamic_cast<Chest&>(i).data.coinsSpawned = 5; }, "",
       [](Plexa::Item& i) { EXPECT_EQ(dynamic_cast<Chest&>(i).data.coinsSpawned, 5); }},
      {"GuardMelee", [](Plexa::Item& i) { dynamic_cast<Guard&>(i).data.waypointId = "route"; }, "{}",
       [](Plexa::Item& i) { EXPECT_EQ(dynamic_cast<Guard&>(i).data.waypointId, "route"); }},
      {"Ground", [](Plexa::Item& i) { dynamic_cast<Ground&>(i).data.size = engine::Vec2(4, 6); }, R"({"size":{"y":9}})",
       [](Plexa::Item& i) { EXPECT_EQ(dynamic_cast<Ground&>(i).data.size, engine::Vec2(4, 9)); }},
      {"Grass", [](Plexa::Item& i) { dynamic_cast<Grass&>(i).data.size = engine::Vec2(2, 3); }, R"({"size":{"x":5}})",
       [](Plexa::Item& i) { EXPECT_EQ(dynamic_cast<Grass&>(i).data.size, engine::Vec2(5, 3)); }},
      {"WallHorizontal", [](Plexa::Item& i) { dynamic_cast<WallHorizontal&>(i).data.size = 4; }, "{}",
       [](Plexa::Item& i) { EXPECT_EQ(dynamic_cast<WallHorizontal&>(i).data.size, 4); }},
      {"WallVertical", [](Plexa::Item& i) { dynamic_cast<WallVertical&>(i).data.size = 3; }, R"({"unknown":1})",
       [](Plexa::Item& i) { EXPECT_EQ(dynamic_cast<WallVertical&>(i).data.size, 3); }},
      // Parallel arrays over beams the template laid out: the timing comes
      // from the payload, each beam keeps its line, emitter and hum.
      {"LaserTriple", [](Plexa::Item&) {},
       R"({"startDelay":[1,2,3],"duration":[1,1,1],"interval":[1,1,1],"turnOnLaser":[true,false,true]})",
       [](Plexa::Item& i) {
         const auto& beams = dynamic_cast<Laser&>(i).laserData;
         ASSERT_EQ(beams.size(), 3u);
         for (const Laser::Data& b : beams) {
           EXPECT_TRUE(b.laserLine);
           EXPECT_TRUE(b.laserPoint);
         }
         EXPECT_FLOAT_EQ(beams[2].startDelay, 3);
         EXPECT_FALSE(beams[1].turnOnLaser);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.payload);
    Plexa::Item* item = Built(c.name);
    ASSERT_NE(item, nullptr);
    c.templateSets(*item);
    item->Deserialize(c.payload);
    c.check(*item);
  }
}

// A second read starts from the template's settings again, not from the
// first payload: what the editing tools rely on when a payload is edited.
TEST_F(PayloadDefaultsTest, EachReadStartsFromTheTemplateNotFromTheLastPayload) {
  auto* chest = dynamic_cast<Chest*>(Built("Chest"));
  ASSERT_NE(chest, nullptr);
  chest->data.coinsSpawned = 5;
  chest->Deserialize(R"({"coinsSpawned":9,"coinsGained":7})");
  EXPECT_EQ(chest->data.coinsSpawned, 9);
  chest->Deserialize(R"({"coinsGained":8})");
  EXPECT_EQ(chest->data.coinsSpawned, 5);
  EXPECT_EQ(chest->data.coinsGained, 8);
  EXPECT_THROW(chest->Deserialize(R"({"coinsGained":"many"})"), Plexa::PayloadError);
  EXPECT_EQ(chest->data.coinsGained, 8) << "a bad payload leaves the settings";
}

}  // namespace
}  // namespace items_test
