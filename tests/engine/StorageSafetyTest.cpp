#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

// An environment variable set (or unset) for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class StorageSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ombrel-safety-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    engine::Storage::SetPersistentFolder({});
    fs::remove_all(dir_);
  }
  static std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
  fs::path dir_;
};

TEST_F(StorageSafetyTest, WithoutHomeTheAccountsHomeIsUsedNeverASharedFolder) {
  const ScopedEnv noHome("HOME", nullptr), noXdg("XDG_DATA_HOME", nullptr), badTmp("TMPDIR", "/nonexistent/tmp");
  engine::Storage::SetPersistentFolder({});
  const fs::path folder = engine::Storage::PersistentFolder();
  const passwd* pw = ::getpwuid(::geteuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(folder, fs::path(pw->pw_dir) / ".local" / "share" / "ombrel");
  // A relative XDG_DATA_HOME is no folder by the rule and is passed over.
  const ScopedEnv relativeXdg("XDG_DATA_HOME", "relative/data");
  engine::Storage::SetPersistentFolder({});
  EXPECT_EQ(engine::Storage::PersistentFolder(), folder);
}

// The folder is made 0700 (an existing one is closed to others), and one
// that belongs to another user is refused: the run goes on without saving.
TEST_F(StorageSafetyTest, ThePersistentFolderIsPrivateOrRefused) {
  const fs::path mine = dir_ / "mine";
  engine::Storage::SetPersistentFolder(mine);
  ASSERT_EQ(engine::Storage::PersistentFolder(), mine);
  struct stat st {};
  ASSERT_EQ(::stat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const fs::path open = dir_ / "open";
  fs::create_directories(open);
  fs::permissions(open, fs::perms::all);
  engine::Storage::SetPersistentFolder(open);
  ASSERT_EQ(engine::Storage::PersistentFolder(), open);
  ASSERT_EQ(::stat(open.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  const fs::path theirs = dir_ / "theirs";
  fs::create_directories(theirs);
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  engine::LogCapture log;
  engine::Storage::SetPersistentFolder(theirs);
  EXPECT_EQ(engine::Storage::PersistentFolder(), fs::path());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "belongs to another user")) << log.Count(engine::LogLevel::Error);
  EXPECT_FALSE(engine::Preferences::Save());  // nowhere to save, and no throw
}

// A link planted where a temporary file used to go is never followed, and
// the file written is the writer's (others may read it, as any file).
TEST_F(StorageSafetyTest, WritesNeverFollowAPlantedLinkAndArePrivate) {
  const fs::path victim = dir_ / "victim";
  ASSERT_TRUE(engine::Storage::WriteAllText(victim, "keep me"));
  const fs::path file = dir_ / "save.dat";
  fs::create_symlink(victim, file.string() + ".tmp");
  ASSERT_TRUE(engine::Storage::WriteAllText(file, "new save"));
  EXPECT_EQ(*engine::Storage::ReadAllText(victim), "keep me");
  EXPECT_EQ(*engine::Storage::ReadAllText(file), "new save");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_FALSE(engine::Storage::WriteAllText({}, "x"));
}

// Several writers of one file at once (three copies of the game) each write
// through a temporary file of their own: the file always reads whole as
// one writer's last text.
TEST_F(StorageSafetyTest, ConcurrentWritersNeverShareATemporaryFile) {
  const fs::path file = dir_ / "save.dat";
  std::vector<pid_t> children;
  for (int w = 0; w < 3; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const std::string text(4096, static_cast<char>('a' + w));
      for (int i = 0; i < 200; ++i)
        if (!engine::Storage::WriteAllText(file, text)) ::_exit(1);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  const std::string back = *engine::Storage::ReadAllText(file);
  ASSERT_EQ(back.size(), 4096u);
  EXPECT_EQ(back.find_first_not_of(back[0]), std::string::npos);
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path(), file);  // no temporary left
}

// What an interrupted write left is removed once it is old enough not to be
// a write running now; other files stay.
TEST_F(StorageSafetyTest, TemporaryFilesLeftByInterruptedWritesAreRemoved) {
  const fs::path file = dir_ / "save.dat";
  ASSERT_TRUE(engine::Storage::WriteAllText(file, "save"));
  for (const char* name : {"save.dat.tmp-old111", "save.dat.tmp-new222", "prefs.json.tmp-old333", "save.dat.bak"})
    ASSERT_TRUE(engine::Storage::WriteAllText(dir_ / name, "x"));
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  fs::last_write_time(dir_ / "save.dat.tmp-old111", old);
  fs::last_write_time(dir_ / "prefs.json.tmp-old333", old);
  EXPECT_EQ(engine::Storage::RemoveLeftTemporaries(file), 1);
  EXPECT_FALSE(fs::exists(dir_ / "save.dat.tmp-old111"));
  for (const char* kept : {"save.dat", "save.dat.tmp-new222", "prefs.json.tmp-old333", "save.dat.bak"})
    EXPECT_TRUE(fs::exists(dir_ / kept)) << kept;
}

TEST_F(StorageSafetyTest, TheJsonReaderRefusesDeepOrLargeTextsBeforeParsing) {
  const engine::JsonLimits limits{1000, 8};
  const struct {
    const char* what;
    std::string text;
    bool refused;
  } cases[] = {
      {"nested to the limit", Nested(8), false},
      {"nested one past it", Nested(9), true},
      {"brackets inside a string", "[\"" + std::string(50, '[') + "\"]", false},
      {"an escaped quote does not end the string", "[\"\\\"" + std::string(50, '{') + "\"]", false},
      {"nested 20,000 deep, unbalanced", std::string(20000, '['), true},
      {"larger than allowed", "\"" + std::string(1000, 'x') + "\"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.refused) {
      EXPECT_THROW(engine::JsonReader::Parse(c.text, limits), engine::JsonLimitError);
      std::string error;
      EXPECT_FALSE(engine::JsonReader::TryParse(c.text, &error, limits));
      EXPECT_FALSE(error.empty());
    } else {
      EXPECT_NO_THROW(engine::JsonReader::Parse(c.text, limits));
    }
  }
  EXPECT_THROW(engine::JsonReader::Parse("{\"a\":", limits), nlohmann::json::exception);
  EXPECT_EQ(engine::JsonReader::ParseOrdered("{\"b\":1,\"a\":2}").begin().key(), "b");
}

// Deeply nested preferences are refused with a warning, and what is saved
// is compact: a file never grows by an indent per level.
TEST_F(StorageSafetyTest, DeepPreferencesAreIgnoredAndSavesAreCompact) {
  engine::Storage::SetPersistentFolder(dir_ / "user");
  for (const int depth : {20000, 80000}) {
    SCOPED_TRACE(depth);
    ASSERT_TRUE(engine::Storage::WriteAllText(engine::Preferences::FilePath(), "{\"a\":" + Nested(depth) + "}"));
    engine::LogCapture log;
    engine::Preferences::Load();
    EXPECT_FALSE(engine::Preferences::HasKey("a"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nested deeper"));
    engine::Preferences::SetString("k", "v");
    ASSERT_TRUE(engine::Preferences::Save());
    EXPECT_EQ(*engine::Storage::ReadAllText(engine::Preferences::FilePath()), "{\"k\":\"v\"}");
  }
}

}  // namespace
