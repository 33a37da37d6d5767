/*
 * Exercises a linked chain of chapters: counting over the links, finding a chapter by index or
 * pointer, reading level text from disk and building the chain from JSON. The fixture points the
 * global storage at a temporary folder and links a chapter of 10 levels to one of 5, so calls on
 * the first link see 15 levels and calls on the second see 5. Lookups that run off the end report
 * both through their result and through the error log, which is why log lines are captured
 * alongside. File tests write into the folder first and then let the chapter read from it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "progression/Chapter.h"

namespace fs = std::filesystem;

namespace {

// A data folder of its own for each test, put back afterwards.
class ChapterTest : public ::testing::Test {
 protected:
  fs::path dir;
  // Held here for the whole test, so the raw pointers that the tests compare with get() stay
  // valid.
  std::shared_ptr<Vey::Chapter> first, second;
  engine::LogCapture log;

  void SetUp() override {
    engine::Log::SetStderr(false);
    // The process id keeps parallel runs apart, and the test name keeps neighbouring tests apart.
    dir = fs::temp_directory_path() /
          ("chapter_test_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted run can leave a folder of the same name, and its files would upset tests that
    // expect a file to be missing.
    fs::remove_all(dir);
    // Just the folder of "main" is made; the "bonus" chapter has none, which the missing-file test
    // relies on.
    fs::create_directories(dir / "Levels" / "main");
    engine::Storage::SetDataFolder(dir);
    first = std::make_shared<Vey::Chapter>();
    first->name = "First";
    first->levelType = "main";
    first->levelCount = 10;
    second = std::make_shared<Vey::Chapter>();
    second->name = "Second";
    second->levelType = "bonus";
    second->levelCount = 5;
    first->next = second;
  }
  void TearDown() override {
    // The data folder is global, so it is reset before the directory it points at disappears.
    engine::Storage::SetDataFolder({});
    fs::remove_all(dir);
    engine::Log::SetStderr(true);
  }
  // A failed ASSERT_TRUE leaves this helper but not the calling test, which runs on with the
  // failure recorded.
  void Write(const std::string& rel, const std::string& content) {
    ASSERT_TRUE(engine::Storage::WriteAllText(dir / rel, content));
  }
  static std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& l : log.Lines())
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }
};

}  // namespace

TEST_F(ChapterTest, CountsOverTheChain) {
  EXPECT_EQ(first->LevelCount(), 10);
  EXPECT_EQ(first->LevelCountFromAllChapters(), 15);
  EXPECT_EQ(second->LevelCountFromAllChapters(), 5);
  EXPECT_EQ(first->ChapterCount(), 2);
  EXPECT_EQ(second->ChapterCount(), 1);
  EXPECT_EQ(first->GetTotalLevelsBeforeChapter(0), 0);
  EXPECT_EQ(first->GetTotalLevelsBeforeChapter(1), 10);
  // Index 2 is one past the last chapter: the sum is still 10 + 5 = 15, but an error is logged,
  // and its text counts from 1, hence "chapter 3".
  EXPECT_EQ(first->GetTotalLevelsBeforeChapter(2), 15);  // logs: there are only 2
  EXPECT_EQ(first->GetTotalLevelsBeforeChapter(-3), 0);
  EXPECT_EQ(first->GetAllChapters(), (std::vector<const Vey::Chapter*>{first.get(), second.get()}));
  EXPECT_EQ(first->GetChapter(0), first.get());
  EXPECT_EQ(first->GetChapter(1), second.get());
  EXPECT_EQ(first->FindChapterIndex(second.get()), 1);
  EXPECT_EQ(second->FindChapterIndex(second.get()), 0);
  // One message for the whole test also shows that the negative index above logs no error.
  EXPECT_EQ(Errors(), std::vector<std::string>{"There are only 2 chapters, but you tried to access chapter 3"});
}

TEST_F(ChapterTest, ShortChainsLogTheExactErrors) {
  struct Case {
    const char* what;
    // A common number type lets pointer lookups (found or not), sums and indexes share one table.
    std::function<long long()> call;
    long long result;
    std::vector<std::string> errors;
  };
  // Not linked to the chain; its name turns up in the expected message.
  Vey::Chapter named;
  named.name = "Lost";
  // Index 3 is further out than the 2 tolerated above: the sum becomes -1, and the failed walk
  // logs a second error. The last case shows that links run forward, so the second chapter cannot
  // find the first.
  const Case cases[] = {
      {"GetChapter(2)", [&] { return first->GetChapter(2) ? 1LL : 0LL; }, 0,
       {"Chapter 2 ends and cannot access chapter 2"}},
      {"GetChapter(3)", [&] { return first->GetChapter(3) ? 1LL : 0LL; }, 0,
       {"Chapter 2 ends and cannot access chapter 3"}},
      {"GetTotalLevelsBeforeChapter(3)", [&] { return first->GetTotalLevelsBeforeChapter(3); }, -1,
       {"There are only 2 chapters, but you tried to access chapter 4", "Chapter 2 ends and cannot access chapter 2"}},
      {"FindChapterIndex(not in chain)", [&] { return first->FindChapterIndex(&named); }, -1,
       {"Chapter 2 ends and cannot access chapter Lost"}},
      {"FindChapterIndex(first from second)", [&] { return second->FindChapterIndex(first.get()); }, -1,
       {"Chapter 1 ends and cannot access chapter First"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's errors, so the exact comparison below covers one call.
    log.Clear();
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(Errors(), c.errors);
  }
}

TEST_F(ChapterTest, GetLevelLooksForTheVariantFirst) {
  Write("Levels/main/level_3.txt", "base");
  Write("Levels/main/level_3b.txt", "variant b");
  Write("Levels/main/level_12.txt", "twelve");
  EXPECT_EQ(Text(first->GetLevel(3, "")), "base");
  EXPECT_EQ(Text(first->GetLevel(3)), "base");
  EXPECT_EQ(Text(first->GetLevel(3, "b")), "variant b");
  // There is no level_3c.txt, so the lookup falls back to the base file.
  EXPECT_EQ(Text(first->GetLevel(3, "c")), "base");
  EXPECT_EQ(Text(first->GetLevel(12)), "twelve");
  EXPECT_EQ(first->LevelFilePath(12), dir / "Levels" / "main" / "level_12.txt");
  // The number is not checked against the count, and the file is always in
  // this chapter's own folder.
  Write("Levels/main/level_40.txt", "forty");
  EXPECT_EQ(Text(first->GetLevel(40)), "forty");
  // Prefix and postfix come from the asset.
  first->levelPrefix = "stage-";
  first->levelPostfix = ".bin";
  Write("Levels/main/stage-7x.bin", "custom");
  EXPECT_EQ(Text(first->GetLevel(7, "x")), "custom");
}

TEST_F(ChapterTest, MissingLevelFileThrowsWithItsPath) {
  // The fallback goes from variant to base and not the other way, so this file does not satisfy a
  // request for plain level 3.
  Write("Levels/main/level_3b.txt", "only the variant");
  try {
    first->GetLevel(3);
    ADD_FAILURE() << "no error";
  } catch (const engine::FileNotFoundError& e) {
    EXPECT_NE(std::string(e.what()).find("level_3.txt"), std::string::npos) << e.what();
  }
  // Variant and base are both absent here, so the fallback ends in the same error type.
  EXPECT_THROW(second->GetLevel(1, "b"), engine::FileNotFoundError);
}

TEST_F(ChapterTest, ChainIsReadFromItsAsset) {
  Write("chapters.json", R"({"chapters": [{"name": "Main", "levelType": "main", "levelCount": 10},
                                          {"levelType": "bonus", "levelCount": 5, "levelPrefix": "b_"}]})");
  auto chain = Vey::Chapter::LoadChain(dir / "chapters.json");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->name, "Main");
  // The first entry leaves out prefix and postfix, so these are the defaults.
  EXPECT_EQ(chain->levelPrefix, "level_");
  EXPECT_EQ(chain->levelPostfix, ".txt");
  EXPECT_EQ(chain->ChapterCount(), 2);
  EXPECT_EQ(chain->LevelCountFromAllChapters(), 15);
  EXPECT_EQ(chain->GetChapter(1)->levelPrefix, "b_");
  // An entry without a name takes its levelType as the name.
  EXPECT_EQ(chain->GetChapter(1)->name, "bonus");

  // In order: a syntax error, an empty list, a missing levelType, a negative count and a levelType
  // that is not text. They all surface as a runtime_error.
  const char* bad[] = {"not json", R"({"chapters": []})", R"({"chapters": [{"levelCount": 3}]})",
                       R"({"chapters": [{"levelType": "main", "levelCount": -1}]})",
                       R"({"chapters": [{"levelType": 5}]})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    Write("bad.json", text);
    EXPECT_THROW(Vey::Chapter::LoadChain(dir / "bad.json"), std::runtime_error);
  }
  EXPECT_THROW(Vey::Chapter::LoadChain(dir / "missing.json"), std::runtime_error);
}
