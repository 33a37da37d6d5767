#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/Storage.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "support/Harness.h"
#include "templates/GameTemplates.h"

namespace {

// A camera that catches the player, or a beam he crosses, raises an alarm
// that ends at once when no enemy lives. So every shipped level keeps an
// enemy past each camera and laser (nearer the door, where the player has
// not been yet when that device sees him): the alarm always brings a fight.
TEST(ShippedLevels, EveryCameraAndLaserHasAnEnemyPastIt) {
  namespace fs = std::filesystem;
  const fs::path folder = engine::Storage::DataFolder() / "Levels/main";
  int levels = 0, devices = 0;
  for (int n = 1; fs::exists(folder / ("level_" + std::to_string(n) + ".txt")); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    ++levels;
    testing_support::Harness h;
    Ombrel::RegisterGameTemplates();
    const auto bytes = engine::Storage::ReadAllBytes(folder / ("level_" + std::to_string(n) + ".txt"));
    ASSERT_TRUE(bytes);
    auto& stage = *h.Rt().CreateObject("Stage")->AddComponent<Plexa::Stage>();
    const nlohmann::json source = nlohmann::json::parse(
        Plexa::LevelSource::Dump(*bytes, "level_" + std::to_string(n), stage, Plexa::ItemInstantiator::Func()));
    std::vector<float> enemies;
    struct Device {
      std::string name;
      float z;
    };
    std::vector<Device> watchers;
    for (const auto& item : source["items"]) {
      const std::string t = item["template"];
      const float z = item.contains("position") ? item["position"][2].get<float>() : 0.0f;
      if (t == "GuardMelee" || t == "GuardRange" || t == "Dog" || t == "Dog2") enemies.push_back(z);
      if (t == "Laser" || t == "LaserTriple" || t == "SurveillanceCamera")
        watchers.push_back({t + " " + item.value("id", std::string()), z});
    }
    for (const Device& d : watchers) {
      ++devices;
      bool past = false;
      for (float z : enemies) past |= z > d.z;
      EXPECT_TRUE(past) << d.name << " at z " << d.z << " has no enemy past it";
    }
  }
  EXPECT_GT(levels, 0);
  EXPECT_GT(devices, 0);
}

}  // namespace
