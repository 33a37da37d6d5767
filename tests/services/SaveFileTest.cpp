#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/RunFailure.h"
#include "engine/storage/Storage.h"
#include "progression/AesEcb.h"
#include "progression/Base64.h"
#include "services/ServicesFixture.h"

namespace fs = std::filesystem;
using Mirel::SecurePrefs;
using Vey::VeyController;
using SaveProblem = VeyController::SaveProblem;

namespace {

class SaveFileTest : public services_test::ServicesFixture {
 protected:
  std::vector<SaveProblem> problems;
  int saves = 0;

  // The controller with a record of what the player would be told and of
  // every save it writes.
  VeyController* Watched(VeyController* c) {
    c->onSaveProblem.AddListener([this](SaveProblem p) { problems.push_back(p); });
    c->onBeforeSaveProgress.AddListener([this] { ++saves; });
    return c;
  }
  std::vector<fs::path> KeptAside() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder->Path()))
      if (e.path().filename().string().starts_with("save.dat.unreadable-")) out.push_back(e.path());
    return out;
  }
  // The save file as the store reads it, under the test's keys.
  int64_t SavedLong(const std::string& key) {
    const auto bytes = engine::Storage::ReadAllBytes(SaveFile());
    if (!bytes) return -1;
    const auto entries = SecurePrefs::DeserializeToDictionary(*bytes);
    const auto it = entries.find(key);
    return it == entries.end() || !it->second ? -1 : std::stoll(*it->second);
  }
};

// A save whose outer layer reads but one entry does not (one damaged block,
// or another file key that passes the padding check) is kept aside whole,
// the store starts fresh, the player is told once and the game starts.
TEST_F(SaveFileTest, ASaveWithAnUnreadableEntryIsKeptAsideAndTheGameStarts) {
  Start();
  SecurePrefs::SetString("user_segment_class", "class_c");
  SecurePrefs::SetLong("level_main_completed", 7);
  h->Rt().SendApplicationPause(true);
  const std::vector<uint8_t> good = *engine::Storage::ReadAllBytes(SaveFile());

  // One block of the deciphered text replaced by other bytes, enciphered again.
  std::vector<uint8_t> plain = Vey::AesEcb(fileKey).Decrypt(good);
  for (size_t i = 16; i < 32; ++i) plain[i] = static_cast<uint8_t>('!' + i);
  const std::vector<uint8_t> damaged = Vey::AesEcb(fileKey).Encrypt(plain);
  ASSERT_TRUE(engine::Storage::WriteAllBytes(SaveFile(), damaged.data(), damaged.size()));

  bool gameStarted = false;
  engine::Template t{"Test/Vey", "VeyController", [&](engine::Object& root) {
                       auto* c = root.AddComponent<VeyController>();
                       c->securePrefsKey = key;
                       c->securePrefsSerializeKey = fileKey;
                       Watched(c);
                       c->onSecurePrefsInitialized.AddListener([&] {
                         gameStarted = true;
                         EXPECT_TRUE(c->KeptUnreadableSaveAside());
                       });
                     }};
  h.reset();
  log.Clear();
  NewRun();
  h->Rt().Instantiate(t);
  EXPECT_TRUE(gameStarted);
  EXPECT_FALSE(h->Rt().GetSystem<engine::RunFailure>().HasFailed());
  EXPECT_EQ(problems, std::vector<SaveProblem>{SaveProblem::UnreadableKeptAside});
  EXPECT_NE(Errors().find("cannot be read"), std::string::npos) << Errors();
  EXPECT_EQ(SecurePrefs::GetLong("level_main_completed"), 0);  // fresh
  const auto aside = KeptAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(*engine::Storage::ReadAllBytes(aside[0]), damaged);
  h->Frames(2);
  EXPECT_EQ(problems.size(), 1u);  // once
}

TEST_F(SaveFileTest, AFileUnderAnotherFileKeyIsKeptAsideAndStillReadsWithItsOwn) {
  Start();
  SecurePrefs::SetLong("level_main_completed", 9);
  h->Rt().SendApplicationPause(true);
  const std::vector<uint8_t> original = *engine::Storage::ReadAllBytes(SaveFile());
  // A file key under which the file deciphers with valid padding.
  std::string wrong;
  for (int n = 0; n < 100000 && wrong.empty(); ++n) {
    const std::string k = "other key " + std::to_string(1000000 + n).substr(1);  // 16 bytes
    try {
      Vey::AesEcb(k).Decrypt(original);
      wrong = k;
    } catch (const std::exception&) {
    }
  }
  ASSERT_FALSE(wrong.empty());
  fileKey = wrong;
  EXPECT_TRUE(Restart()->KeptUnreadableSaveAside());
  EXPECT_NE(Errors().find("cannot be read"), std::string::npos) << Errors();
  h->Rt().SendApplicationPause(true);  // the exit save writes a fresh file
  const auto aside = KeptAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(*engine::Storage::ReadAllBytes(aside[0]), original);
  SecurePrefs::Init(key, services_test::kFileKey);
  EXPECT_EQ(SecurePrefs::DeserializeToDictionary(original).at("level_main_completed"), "9");
}

// Progress reaches the disk soon after it changes, not only at a pause:
// at the end of the frame of a change after a quiet time, and at most once
// per MinSecondsBetweenSaves while changes keep coming.
TEST_F(SaveFileTest, EveryChangeIsSavedSoonAfterAndSavesAreSpacedOut) {
  Watched(Start());
  h->Frames(1);  // what the start-up stored
  EXPECT_EQ(saves, 1);
  h->Seconds(1);
  EXPECT_EQ(saves, 1);  // nothing changed since

  SecurePrefs::SetLong("level_main_completed", 1);
  h->Frames(1);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(SavedLong("level_main_completed"), 1);

  // Coins every frame for two seconds: a save every half second or so.
  for (int frame = 0; frame < 120; ++frame) {
    SecurePrefs::AddLong("coins", 1);
    h->Frames(1);
  }
  EXPECT_GE(saves, 2 + 3);
  EXPECT_LE(saves, 2 + 5);
  h->Seconds(1);
  EXPECT_EQ(SavedLong("coins"), 120);
  const int settled = saves;
  SecurePrefs::SetLong("coins", 120);  // the same value: no change, no save
  h->Seconds(1);
  EXPECT_EQ(saves, settled);
}

// A save that cannot be written (a full disk, here a folder in the file's
// place) is logged, told to the player once, and tried again at the next
// save; after a good save a new failure is told again.
TEST_F(SaveFileTest, AFailedSaveIsToldOnceAndTriedAgainAtTheNextSave) {
  Watched(Start());
  h->Frames(1);
  fs::remove(SaveFile());
  fs::create_directories(SaveFile());
  for (int i = 1; i <= 3; ++i) {
    SecurePrefs::SetLong("level_main_completed", i);
    h->Seconds(1);
  }
  h->Rt().SendApplicationPause(true);
  h->Rt().SendApplicationPause(false);
  EXPECT_EQ(problems, std::vector<SaveProblem>{SaveProblem::NotSaved});
  EXPECT_NE(Errors().find("Error while saving data: "), std::string::npos);

  fs::remove_all(SaveFile());
  SecurePrefs::SetLong("level_main_completed", 4);
  h->Seconds(1);
  EXPECT_EQ(SavedLong("level_main_completed"), 4);
  fs::remove(SaveFile());
  fs::create_directories(SaveFile());
  SecurePrefs::SetLong("level_main_completed", 5);
  h->Seconds(1);
  EXPECT_EQ(problems, (std::vector<SaveProblem>{SaveProblem::NotSaved, SaveProblem::NotSaved}));
}

// A start-up step that throws (here the game's start, on the store being
// open) ends the run as failed instead of leaving it without a game.
TEST_F(SaveFileTest, AStartUpThatThrowsIsARunFailure) {
  engine::Template t{"Test/Vey", "VeyController", [&](engine::Object& root) {
                       auto* c = root.AddComponent<VeyController>();
                       c->securePrefsKey = key;
                       c->securePrefsSerializeKey = fileKey;
                       c->onSecurePrefsInitialized.AddListener([] { throw std::runtime_error("no level"); });
                     }};
  h->Rt().Instantiate(t);
  const auto& failure = h->Rt().GetSystem<engine::RunFailure>();
  EXPECT_TRUE(failure.HasFailed());
  EXPECT_NE(failure.Reason().find("no level"), std::string::npos);
}

}  // namespace
