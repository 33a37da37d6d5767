/*
 * Starts the whole game headless and checks how it comes up: from the start-up scene to a ready
 * level, through reloads and retries, and with damaged levels, configuration or saves. The fixture
 * writes a small data folder to a temporary directory, builds a fresh runtime on it and puts a
 * recording flow in the place of the game's own, so that a test can compare the order of the
 * stage's calls. Tests that need another start change the files, call StartRuntime and then Boot,
 * in that order, because the files are read during the boot. The call list is shared by successive
 * flows and has to be cleared by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "actors/Global.h"
#include "engine/app/RunFailure.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/Storage.h"
#include "game/AppController.h"
#include "game/AttributionSdk.h"
#include "game/GameController.h"
#include "game/SocialSdk.h"
#include "presentation/SaveNotice.h"
#include "progression/AesEcb.h"
#include "progression/Chapter.h"
#include "stage/Flow.h"
#include "stage/Item.h"
#include "stage/LevelWriter.h"
#include "stage/Stage.h"
#include "support/Harness.h"
#include "templates/FlowTemplates.h"
#include "templates/GameScenes.h"
#include "templates/GameTemplates.h"

namespace fs = std::filesystem;

namespace {

// Stands at "Flows/main" in this program and records what the stage tells it.
class SpyFlow : public Plexa::Flow {
 public:
  // Static because a flow dies with its game scene while the test still reads what it heard. It
  // runs on across reloads and runtimes until a test clears it.
  inline static std::vector<std::string> calls;
  void OnInitialized() override { calls.push_back("initialized"); }
  void OnItemSpawned(Plexa::Item& item) override { calls.push_back("spawned " + item.Id()); }
  void OnDeserialized() override { calls.push_back("deserialized"); }
  void OnReady() override { calls.push_back("ready"); }
  void OnRetry() override { calls.push_back("retry"); }
};

// One level record: name picks the template "Items/<name>", id is what FindItemByID looks for and
// may be empty.
struct Rec {
  std::string name, id;
};

// Writes the records back to back in the order the level reader expects: name, id, position,
// rotation, scale and a last string. A string costs a length prefix plus its letters, so {"Item",
// "a"} takes 5 + 2 + 12 + 16 + 12 + 1 = 48 bytes. The byte offsets expected by the bad level test
// rest on this sum.
std::vector<uint8_t> Level(const std::vector<Rec>& recs) {
  std::vector<uint8_t> out;
  Plexa::LevelWriter w(out);
  for (const Rec& r : recs) {
    w.WriteString(r.name);
    w.WriteString(r.id);
    w.WriteVec3({0, 0, 0});
    w.WriteQuatXYZW(engine::math::Identity());
    w.WriteVec3({1, 1, 1});
    w.WriteString("");
  }
  return out;
}

// A configuration with which both outside services start. The serialize key must stay equal to the
// one the damaged save test uses to open the save file, and both prefs keys are 16 characters
// long, an AES-128 key.
const char* kConfig =
    R"({"attributionDevKey": "AbCdEfGhIjKlMnOpQrStUv", "storeIdentifier": "com.test.app", "socialAppId": "123",
        "securePrefsKey": "game test key 01", "securePrefsSerializeKey": "game test key 02"})";

class GameStartTest : public ::testing::Test {
 protected:
  fs::path dir;
  // Declared before h, so it is already listening when SetUp starts the first runtime, and it
  // keeps its lines across StartRuntime until Clear is called.
  engine::LogCapture log;
  std::unique_ptr<testing_support::Harness> h;

  void SetUp() override {
    StartRuntime();
    SpyFlow::calls.clear();
    // Process id and test name keep test processes running side by side out of each other's files.
    dir = fs::temp_directory_path() /
          ("game_test_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    engine::Storage::SetDataFolder(dir);
    engine::Storage::SetPersistentFolder(dir / "user");
    Write("Config/app.json", kConfig);
    Write("Chapters/main.json", R"({"chapters": [{"levelType": "main", "levelCount": 2}]})");
    // The third record has an empty id on purpose: it must still be spawned, and shows up as
    // "spawned " in the calls.
    WriteLevel(1, Level({{"PlayerSpawn", "player"}, {"Item", "chest"}, {"Item", ""}}));
    // Level 2 holds the single item "two", so finding that id proves which level was loaded.
    WriteLevel(2, Level({{"Item", "two"}}));
  }
  // A fresh Runtime with the game's templates and scenes; the spy stands in
  // for the game's flow there.
  void StartRuntime() {
    // The old runtime has to be gone before the next is made; assigning over it would have both
    // alive at once while the new one is constructed.
    h.reset();
    h = std::make_unique<testing_support::Harness>();
    Ombrel::RegisterGameTemplates();
    Ombrel::GameScenes::Register(h->Rt());
    // The game's registration comes first and must have succeeded, since the spy takes over the
    // same path.
    ASSERT_TRUE(engine::Resources::Unregister("Flows/main"));
    engine::Resources::Register("Flows/main", [](engine::Object& o) { o.AddComponent<SpyFlow>(); });
    // A template that builds an object without an Item component, for the bad level test.
    engine::Resources::Register("Items/TestNoItem", [](engine::Object&) {});
  }
  void TearDown() override {
    // The runtime goes down while its folders still exist; after that the paths are reset so that
    // the next test does not inherit a deleted directory.
    h.reset();
    engine::Storage::SetDataFolder({});
    engine::Storage::SetPersistentFolder({});
    fs::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    // A failed ASSERT leaves only this helper: the test is marked as failed but runs on.
    ASSERT_TRUE(engine::Storage::WriteAllText(dir / rel, text));
  }
  void WriteLevel(int n, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(engine::Storage::WriteAllBytes(dir / "Levels" / "main" / ("level_" + std::to_string(n) + ".txt"),
                                               bytes.data(), bytes.size()));
  }
  // Loads the start-up scene at once and then runs one frame, within which the game scene must
  // have been loaded and its level built. Files and templates have to be in place before this
  // call.
  void Boot() {
    h->Rt().LoadSceneNow(Ombrel::GameScenes::Startup);
    h->Frame();
  }
  // Counts loaded scenes of that name rather than asking whether one exists, so that a reload
  // leaving two game scenes behind is noticed.
  int GameSceneCount() const {
    int n = 0;
    for (const auto& s : h->Rt().Scenes()) n += s->IsLoaded() && s->Name() == Ombrel::Global::SceneGame;
    return n;
  }
  // Null while there is no game controller. The pointer dies with the game scene, so fetch it
  // again after each reload.
  static Plexa::Stage* CurrentStage() {
    auto* gc = Ombrel::GameController::Instance();
    return gc ? gc->stage.Get() : nullptr;
  }
  std::string ErrorText() const {
    std::string s;
    for (const auto& l : log.Lines())
      if (l.level == engine::LogLevel::Error) s += l.text + "\n";
    return s;
  }
};

}  // namespace

TEST_F(GameStartTest, StartBuildsLevelOneOfMainWithinTheFirstFrame) {
  // Level 2 is selected before the boot, yet level 1 is expected below: the start sets the
  // selection itself.
  Ombrel::GameController::SetGameInfo("main", 2);  // whatever was played before
  Boot();
  ASSERT_EQ(GameSceneCount(), 1);
  auto* gc = Ombrel::GameController::Instance();
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->CurrentLevelType(), "main");
  EXPECT_EQ(gc->CurrentLevel(), 1);
  Plexa::Stage* stage = CurrentStage();
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(stage->IsReady());
  EXPECT_EQ(stage->GetTransform().ChildCount(), 3u);
  EXPECT_EQ(stage->FindItemByID("player")->GameObject().Name(), "PlayerSpawn");
  EXPECT_EQ(SpyFlow::calls, (std::vector<std::string>{"initialized", "spawned player", "spawned chest", "spawned ",
                                                      "deserialized", "ready"}));
  // The flow lives in the game scene; the application controller outlives it.
  const engine::Scene* game = h->Rt().GetSceneByName(Ombrel::Global::SceneGame);
  EXPECT_EQ(stage->Flow()->GameObject().GetScene(), game);
  EXPECT_EQ(h->Rt().ActiveScene(), game);
  EXPECT_EQ(Ombrel::AppController::Instance()->GameObject().GetScene(), h->Rt().PersistentScene());
  EXPECT_TRUE(h->Rt().IsSceneLoaded(Ombrel::GameScenes::Startup));

  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "AppsFlyer! com.test.app"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Facebook!"));
  EXPECT_TRUE(Ombrel::AttributionSdk::IsInitialized());
  EXPECT_EQ(Ombrel::AttributionSdk::DeveloperKey(), "AbCdEfGhIjKlMnOpQrStUv");
  EXPECT_EQ(Ombrel::AttributionSdk::AppId(), "com.test.app");
  EXPECT_EQ(Ombrel::AttributionSdk::CallbackObjectName(), "AppsFlyerTrackerCallbacks");
  EXPECT_EQ(Ombrel::SocialSdk::ActivationCount(), 1);
  EXPECT_FALSE(log.Contains("Failed to Initialize the Facebook SDK"));
  EXPECT_EQ(ErrorText(), "");
}

TEST_F(GameStartTest, EmptyLevelFileStillStarts) {
  // A file of zero bytes is a valid level with no records, unlike an absent file: the flow gets
  // the same calls without any "spawned".
  WriteLevel(1, {});
  Boot();
  Plexa::Stage* stage = CurrentStage();
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(stage->IsReady());
  EXPECT_EQ(stage->GetTransform().ChildCount(), 0u);
  EXPECT_EQ(SpyFlow::calls, (std::vector<std::string>{"initialized", "deserialized", "ready"}));
}

TEST_F(GameStartTest, BadLevelsAreLoggedAndTheProgramRunsOn) {
  std::vector<uint8_t> truncated = Level({{"Item", "a"}, {"Item", "b"}});
  // Two records make 96 bytes, cut to 93. The second one's scale starts at byte 83, so its third
  // float starts at 91 and needs 4 bytes where only 2 are left.
  truncated.resize(truncated.size() - 3);
  std::vector<uint8_t> corrupt = Level({{"Item", "a"}});
  // After the 48 bytes of a good record comes a string length whose first five bytes all have the
  // continuation bit set, so the prefix does not end within the 5 bytes allowed.
  for (uint8_t b : {0xff, 0xff, 0xff, 0xff, 0xff, 0x01}) corrupt.push_back(b);
  struct Case {
    const char* what;
    std::optional<std::vector<uint8_t>> bytes;  // none: no file
    // Each of these parts must occur somewhere in the logged errors.
    std::vector<std::string> inError;
    // Items built before the bad record stay on the stage; they are not rolled back.
    size_t itemsLeft;
  };
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, {"Level main 1", "level_1.txt"}, 0},
      {"truncated file", truncated, {"level_1.txt", "record 1, byte 91", "4 bytes"}, 1},
      {"corrupt prefix", corrupt, {"level_1.txt", "record 1, byte 48", "runs over 5 bytes"}, 1},
      {"unknown template", Level({{"Item", "a"}, {"Treasure", "c"}}), {"level_1.txt", "record 1, byte 48", "'Items/Treasure'"}, 1},
      {"template without an item", Level({{"Item", "a"}, {"TestNoItem", "n"}}),
       {"level_1.txt", "record 1, byte 48", "'Items/TestNoItem' has no Item component"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartRuntime();
    log.Clear();
    SpyFlow::calls.clear();
    // Removes the level written by SetUp or by the previous case; otherwise the case without a
    // file would load that one.
    fs::remove(dir / "Levels" / "main" / "level_1.txt");
    if (c.bytes) WriteLevel(1, *c.bytes);
    Boot();
    const std::string errors = ErrorText();
    for (const std::string& part : c.inError) EXPECT_NE(errors.find(part), std::string::npos) << errors;
    Plexa::Stage* stage = CurrentStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->IsReady());
    EXPECT_EQ(stage->GetTransform().ChildCount(), c.itemsLeft);
    // A level that broke off must not be reported to the flow as deserialized, nor become ready.
    EXPECT_EQ(std::count(SpyFlow::calls.begin(), SpyFlow::calls.end(), "deserialized"), 0);
    h->Frames(30);  // the program goes on
    EXPECT_EQ(GameSceneCount(), 1);
  }
}

TEST_F(GameStartTest, LoadGameRebuildsTheGameSceneCleanlyEveryTime) {
  Boot();
  auto* app = Ombrel::AppController::Instance();
  size_t roots = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // These references turn false once their object is destroyed, so they can be tested after the
    // reload, where plain pointers would dangle.
    engine::Ref<Ombrel::GameController> oldController(Ombrel::GameController::Instance());
    engine::Ref<Plexa::Stage> oldStage(CurrentStage());
    engine::Ref<Plexa::Flow> oldFlow(CurrentStage()->Flow());
    engine::Ref<Plexa::Item> oldItem(CurrentStage()->FindItemByID("player"));
    // Only asks for the reload; the scenes change during the next frame. The app pointer stays
    // valid through the rounds because the application controller lives in the persistent scene.
    app->LoadGame();
    if (round % 2 == 1) app->LoadGame();  // twice in one frame still gives one game scene
    h->Frame();
    EXPECT_FALSE(oldController);
    EXPECT_FALSE(oldStage);
    EXPECT_FALSE(oldFlow);
    EXPECT_FALSE(oldItem);
    ASSERT_EQ(GameSceneCount(), 1);
    ASSERT_NE(CurrentStage(), nullptr);
    EXPECT_TRUE(CurrentStage()->IsReady());
    EXPECT_EQ(CurrentStage()->GetTransform().ChildCount(), 3u);
    size_t now = 0;
    for (const auto& s : h->Rt().Scenes()) now += s->RootObjects().size();
    // The first reload sets the number of root objects that the three later rounds must match.
    if (round == 0) roots = now;
    EXPECT_EQ(now, roots);  // nothing is left behind by the old scenes
    h->Frames(2);
  }
  EXPECT_EQ(ErrorText(), "");
}

TEST_F(GameStartTest, TheFlowHearsOfEachRetryOnceBeforeItsSceneGoes) {
  Boot();
  auto* gc = Ombrel::GameController::Instance();
  SpyFlow::calls.clear();
  gc->Retry();
  gc->Retry();  // one reload
  // Compared before any frame has run: the flow is told inside Retry itself, while its scene still
  // stands, and the second call adds nothing.
  EXPECT_EQ(SpyFlow::calls, std::vector<std::string>{"retry"});
  h->Frame();
  ASSERT_NE(CurrentStage(), nullptr);
  // Counted instead of compared, because the new scene's flow has by now added its own start calls
  // to the list.
  EXPECT_EQ(std::count(SpyFlow::calls.begin(), SpyFlow::calls.end(), "retry"), 1);
  SpyFlow::calls.clear();
  CurrentStage()->OnFailed.Invoke();  // a failed level is retried the same way
  EXPECT_EQ(SpyFlow::calls, std::vector<std::string>{"retry"});
}

TEST_F(GameStartTest, SelectionIsKeptAcrossReloads) {
  Boot();
  // Selected after the boot, which would have set it back to level 1. The running controller keeps
  // its level, and the one built by the reload takes up the new selection.
  Ombrel::GameController::SetGameInfo("main", 2);
  EXPECT_EQ(Ombrel::GameController::Instance()->CurrentLevel(), 1);  // fixed for the scene's life
  Ombrel::AppController::Instance()->LoadGame();
  h->Frame();
  EXPECT_EQ(Ombrel::GameController::Instance()->CurrentLevel(), 2);
  EXPECT_NE(CurrentStage()->FindItemByID("two"), nullptr);
}

TEST_F(GameStartTest, MissingFlowTemplateEndsTheStartBeforeAnyItem) {
  Boot();
  // Neither a flow template nor a level file exists for this type. The error must name the flow,
  // which shows that it is looked up before the level is read.
  Ombrel::GameController::SetGameInfo("nosuch", 1);
  Ombrel::AppController::Instance()->LoadGame();
  h->Frame();
  EXPECT_NE(ErrorText().find("there is no flow template 'Flows/nosuch'"), std::string::npos) << ErrorText();
  ASSERT_NE(CurrentStage(), nullptr);
  EXPECT_EQ(CurrentStage()->GetTransform().ChildCount(), 0u);
  EXPECT_FALSE(CurrentStage()->IsReady());
  // Leaves a valid selection behind instead of a type that has no flow.
  Ombrel::GameController::SetGameInfo("main", 1);
}

TEST_F(GameStartTest, OutsideServicesFollowTheConfiguration) {
  struct Case {
    const char* what;
    // None means that no file is written, so the boot finds no configuration at all.
    std::optional<std::string> config;
    bool attribution;
    const char* appsFlyerLine;
    bool socialFails;
  };
  const Case cases[] = {
      {"no social app id",
       R"({"attributionDevKey": "AbCdEfGhIjKlMnOpQrStUv", "storeIdentifier": "com.test.app"})", true,
       "AppsFlyer! com.test.app", true},
      {"key of the wrong length", R"({"attributionDevKey": "short", "storeIdentifier": "id", "socialAppId": "1"})",
       false, "AppsFlyer! id", false},
      {"no configuration file", std::nullopt, false, "AppsFlyer! ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartRuntime();
    log.Clear();
    fs::remove(dir / "Config" / "app.json");
    if (c.config) Write("Config/app.json", *c.config);
    Boot();
    EXPECT_EQ(Ombrel::AttributionSdk::IsInitialized(), c.attribution);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.appsFlyerLine));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Facebook!"));
    // The failure is logged as information, not as an error, since the game goes on without the
    // service.
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "Failed to Initialize the Facebook SDK"), c.socialFails);
    // The last case expects 0 right after a case that expected 1, so the count has to begin anew
    // with each start.
    EXPECT_EQ(Ombrel::SocialSdk::ActivationCount(), c.socialFails ? 0 : 1);
    // The game starts whatever the outside services do.
    ASSERT_NE(CurrentStage(), nullptr);
    EXPECT_TRUE(CurrentStage()->IsReady());
  }
}

// A save of which one block is damaged: every start still builds the level,
// the file is kept aside, and the player is told once on screen.
TEST_F(GameStartTest, ADamagedSaveStillStartsTheLevelAndTellsThePlayer) {
  Boot();
  // Pausing the application is what writes the save file.
  h->Rt().SendApplicationPause(true);
  const fs::path save = dir / "user" / "save.dat";
  const auto good = engine::Storage::ReadAllBytes(save);
  ASSERT_TRUE(good);
  std::vector<uint8_t> plain = Vey::AesEcb("game test key 02").Decrypt(*good);
  // Makes sure that the bytes overwritten below lie inside the data and that more follows them.
  ASSERT_GT(plain.size(), 48u);
  // Bytes 32 to 47 are exactly the third 16-byte AES block. ECB enciphers each block by itself, so
  // after encrypting again only this block differs from the good file and the length is unchanged.
  for (size_t i = 32; i < 48; ++i) plain[i] = '#';
  const std::vector<uint8_t> damaged = Vey::AesEcb("game test key 02").Encrypt(plain);
  ASSERT_TRUE(engine::Storage::WriteAllBytes(save, damaged.data(), damaged.size()));

  StartRuntime();
  Boot();
  ASSERT_NE(CurrentStage(), nullptr);
  EXPECT_TRUE(CurrentStage()->IsReady());
  // A damaged save is a case the start copes with, not a reason to end the run.
  EXPECT_FALSE(h->Rt().GetSystem<engine::RunFailure>().HasFailed());
  h->Frame();
  auto* notice = h->Rt().FindComponent<Ombrel::SaveNotice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->ShownTextId(), Ombrel::SaveNotice::UnreadableTextId);
  // Exactly one copy under the "unreadable" name: the damaged file is neither lost nor set aside
  // twice.
  int kept = 0;
  for (const auto& e : fs::directory_iterator(dir / "user"))
    kept += e.path().filename().string().starts_with("save.dat.unreadable-");
  EXPECT_EQ(kept, 1);
  h->Seconds(10);
  // The notice goes away by itself within ten seconds; its component stays and can still be asked.
  EXPECT_FALSE(notice->IsShowing());

  // The next start reads the fresh save and tells nothing.
  h->Rt().SendApplicationPause(true);
  StartRuntime();
  Boot();
  h->Frame();
  // The component exists in this start too, so an empty text id, not its absence, means that
  // nothing was told.
  EXPECT_EQ(h->Rt().FindComponent<Ombrel::SaveNotice>()->ShownTextId(), "");
}

// A start-up scene that cannot be built ends the run as failed, with why.
TEST_F(GameStartTest, AStartUpSceneThatCannotBeBuiltIsARunFailure) {
  // The start-up scene needs this template, so taking it away makes the build fail.
  ASSERT_TRUE(engine::Resources::Unregister(Ombrel::GameScenes::ServicesControllerPath));
  // The exception still reaches the caller; the runtime records the failure on the way, and the
  // checks below read it from there.
  EXPECT_THROW(h->Rt().LoadSceneNow(Ombrel::GameScenes::Startup), std::logic_error);  // the runtime logs it
  const auto& failure = h->Rt().GetSystem<engine::RunFailure>();
  EXPECT_TRUE(failure.HasFailed());
  EXPECT_NE(failure.Reason().find("could not be built"), std::string::npos) << failure.Reason();
}
