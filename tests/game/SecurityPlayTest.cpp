// The shipped level with the blinking laser corridor and the watched room,
// played with the finger: the corridor is passed in a dark phase, a lit
// phase raises the alarm, and the room's camera catches a player who walks
// into its cone.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "PlayFixture.h"
#include "items/Laser.h"
#include "items/SurveillanceCamera.h"

using engine::Vec3;
namespace fs = std::filesystem;

namespace {

class SecurityPlay : public PlayFixture {
 protected:
  static constexpr float kPivotX = 270, kPivotY = 480;
  Ombrel::Items::Laser* lasers = nullptr;
  Ombrel::Items::SurveillanceCamera* camera = nullptr;

  // Plays the shipped level that holds the corridor's lasers as level 1.
  void BootShippedLevel() {
    const fs::path shipped = ShippedLevelWith("corridor_lasers");
    ASSERT_FALSE(shipped.empty()) << "no shipped level has the laser corridor";
    Write("Chapters/main.json", R"({"chapters": [{"levelType": "main", "levelCount": 1}]})");
    fs::create_directories(dir / "Levels/main");
    fs::copy_file(shipped, dir / "Levels/main/level_1.txt", fs::copy_options::overwrite_existing);
    Boot();
    lasers = dynamic_cast<Ombrel::Items::Laser*>(Game()->stage->FindItemByID("corridor_lasers"));
    camera = dynamic_cast<Ombrel::Items::SurveillanceCamera*>(Game()->stage->FindItemByID("room_camera"));
    ASSERT_NE(lasers, nullptr);
    ASSERT_NE(camera, nullptr);
  }
  // The compiled level of the build that holds an item of this id.
  static fs::path ShippedLevelWith(const std::string& id) {
    const fs::path testData = engine::Storage::DataFolder();
    engine::Storage::SetDataFolder({});
    const fs::path levels = engine::Storage::DataFolder() / "Levels/main";
    engine::Storage::SetDataFolder(testData);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(levels, ec)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (bytes.find(id) != std::string::npos) return entry.path();
    }
    return {};
  }

  Vec3 At() const { return Player()->GetTransform().Position(); }
  // Steers with the held finger until the player is within `near` of
  // `target`; false if that takes longer than `seconds`.
  bool SteerTo(const Vec3& target, float near = 0.15f, float seconds = 6) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Vec3 d = target - At();
      d.y = 0;
      if (glm::length(d) < near) return true;
      d = glm::normalize(d);
      HoldAt(kPivotX + d.x * 30, kPivotY + d.z * 30, 1);
    }
    return false;
  }
  // Runs until the corridor's middle beam has switched to `lit`.
  bool WaitForBeams(bool lit, float seconds = 6) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (lasers->IsBeamOn(1) == lit) return true;
      h->Frame();
    }
    return false;
  }
  // Walks up to just short of the corridor's beams and waits there until
  // they have just switched to `lit`.
  void WaitBeforeTheCorridorFor(bool lit) {
    Press(kPivotX, kPivotY);
    ASSERT_TRUE(SteerTo(Vec3(0, 0, 3.4f)));
    Release();
    ASSERT_TRUE(WaitForBeams(!lit));
    ASSERT_TRUE(WaitForBeams(lit));
    EXPECT_FALSE(Game()->IsAlertExecuted());
  }
};

TEST_F(SecurityPlay, CrossingTheCorridorInADarkPhaseRaisesNothingButTheCamerasConeDoes) {
  BootShippedLevel();
  WaitBeforeTheCorridorFor(false);
  Press(kPivotX, kPivotY);
  ASSERT_TRUE(SteerTo(Vec3(0, 0, 8.6f)));
  EXPECT_FALSE(Game()->IsAlertExecuted()) << "crossed in the dark";
  ASSERT_TRUE(SteerTo(Vec3(-3, 0, 10)));
  ASSERT_TRUE(SteerTo(Vec3(-3, 0, 12.5f)));  // through the door into the room
  EXPECT_FALSE(Game()->IsAlertExecuted());
  ASSERT_NE(camera->Sweep(), nullptr);
  // Into the middle of the room, in front of the camera, and wait there.
  SteerTo(Vec3(-1, 0, 18.5f), 0.15f, 4);
  Release();
  for (int i = 0; i < 8 * 60 && !Game()->IsAlertExecuted(); ++i) h->Frame();
  EXPECT_TRUE(Game()->IsAlertExecuted());
  EXPECT_EQ(camera->Sweep(), nullptr) << "the camera saw him and stopped";
  EXPECT_GT(At().z, 12);
  LevelEnemy(Vec3(4, 0, 30));  // someone to fight, or the alert would end at once
  h->Seconds(1.5f);
  ASSERT_TRUE(Game()->IsOnAlert());
  EXPECT_TRUE(lasers->IsSwitchedOff());
}

TEST_F(SecurityPlay, CrossingTheCorridorInALitPhaseRaisesTheAlarm) {
  BootShippedLevel();
  WaitBeforeTheCorridorFor(true);
  Press(kPivotX, kPivotY);
  float raisedAt = -1;
  for (int i = 0; i < 120 && raisedAt < 0; ++i) {
    HoldAt(kPivotX, kPivotY + 30, 1);
    if (Game()->IsAlertExecuted()) raisedAt = At().z;
  }
  Release();
  ASSERT_GT(raisedAt, 0) << "never noticed";
  EXPECT_NEAR(raisedAt, 4.8f, 0.6f) << "raised at the first beam";
  EXPECT_NE(camera->Sweep(), nullptr) << "not the camera";
}

}  // namespace
