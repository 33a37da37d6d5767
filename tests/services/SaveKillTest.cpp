#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/Storage.h"
#include "services/ServicesFixture.h"

namespace fs = std::filesystem;
using Mirel::SecurePrefs;

namespace {

constexpr int kEntries = 400;

class SaveKillTest : public services_test::ServicesFixture {
 protected:
  // Runs in the child: the services controller on the shared folder, saving
  // a new generation of every entry at each pause, until it is killed. Tells
  // the parent once the first save is on the disk.
  [[noreturn]] void SaveForever(pid_t parent, int signalFd) {
    h.reset();
    NewRun();
    Start();
    int64_t gen = SecurePrefs::GetLong("gen");
    bool signalled = false;
    for (;;) {
      ++gen;
      SecurePrefs::SetLong("gen", gen);
      for (int i = 0; i < kEntries; ++i) SecurePrefs::SetLong("entry_" + std::to_string(i), gen);
      h->Rt().SendApplicationPause(true);
      h->Rt().SendApplicationPause(false);
      if (!signalled) {
        const char c = 1;
        if (::write(signalFd, &c, 1) != 1) ::_exit(3);
        signalled = true;
      }
      if (::getppid() != parent) ::_exit(4);  // nobody is watching any more
    }
  }
};

// The game killed at random moments while it saves: every time the save
// file reads back whole, as the previous generation or a later one, and the
// next start opens it without an error.
TEST_F(SaveKillTest, ASaveKilledAtAnyMomentReadsBackWholeOldOrNew) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> delayMicros(0, 6000);
  int64_t lastGen = 0;
  int killedMidWrite = 0;
  // Temporary files a kill left behind (each write has one of its own name).
  auto leftTemporaries = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder->Path()))
      n += e.path().filename().string().starts_with("save.dat.tmp-");
    return n;
  };
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(parent, fds[1]);
    }
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    const bool started = ::poll(&p, 1, 20000) == 1;
    ::close(fds[0]);
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(started) << "the child never saved";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    killedMidWrite = leftTemporaries();

    // Read as the store of a new run reads it: every entry of one generation.
    const engine::Runtime reader;
    SecurePrefs::Init(services_test::kKey, services_test::kFileKey);
    ASSERT_NO_THROW(SecurePrefs::Deserialize(engine::Storage::ReadAllBytesOrThrow(SaveFile())));
    const int64_t gen = SecurePrefs::GetLong("gen");
    EXPECT_GE(gen, lastGen + 1);  // at least the generation saved before the signal
    for (int i = 0; i < kEntries; ++i) ASSERT_EQ(SecurePrefs::GetLong("entry_" + std::to_string(i)), gen) << i;
    lastGen = gen;
  }
  // The next start of the game opens the last save as it stands.
  Restart();
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(SecurePrefs::GetLong("gen"), lastGen);
  RecordProperty("killedWhileWriting", killedMidWrite);
  std::printf("killed while writing: %d of 100\n", killedMidWrite);
}

}  // namespace
