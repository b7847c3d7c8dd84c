// Two instances of the game on one game folder lose no clear: saves take turns under a lock, each puts
// its own change into the record as it stands at that moment, and an instance that starts removes only the
// temporary files whose writer is gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend.h"
#include "play/progress_file.h"
#include "progress_folder.h"
#include "run_headless.h"
#include "support/frame_no.h"

namespace {

namespace fs = std::filesystem;

// Two real processes of the game, started at once on one folder, each clearing a stage through its
// replay: both clears are in the record. Their replays are long, so each reads the record at its stage's
// start well before the other saves, which is when a save of the whole record would lose the first clear.
TEST(ProgressInstancesTest, TwoInstancesClearingAtOnceKeepBothClears) {
  GameFolderCopy folder;
  StartedHeadless first = StartHeadless(folder.Path(), ReplayArgs(2));
  StartedHeadless second = StartHeadless(folder.Path(), ReplayArgs(13));
  HeadlessRun a = FinishHeadless(first), b = FinishHeadless(second);
  EXPECT_EQ(a.exitCode, 0) << a.errors;
  EXPECT_EQ(b.exitCode, 0) << b.errors;
  EXPECT_EQ(a.errors.find("not saved"), std::string::npos) << a.errors;
  EXPECT_EQ(b.errors.find("not saved"), std::string::npos) << b.errors;
  int32_t expected[STAGE_COUNT] = {};
  expected[1] = expected[12] = 1;
  EXPECT_EQ(ReadFileText(folder.File(g_ProgressFileName)), ProgressRecord(expected));
}

// A temporary file whose writer is still at work (it holds the file's lock) is kept by an instance that
// starts meanwhile; one whose writer is gone is removed, and so is the first once its writer lets go.
TEST(ProgressInstancesTest, AnInstanceStartingKeepsATemporaryFileItsWriterStillHolds) {
  GameFolderCopy folder;
  const std::string base = folder.File(g_ProgressFileName);
  const std::string held = base + ".tmpHeLd01", stale = base + ".tmpStAlE1";
  std::ofstream(held) << " 1";
  std::ofstream(stale) << " 1";
  int fd = open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  HeadlessRun run = RunHeadless(folder.Path(), {"--frames", "1", "--set", FrameNoText(kNoScene)});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(fs::exists(held));
  EXPECT_FALSE(fs::exists(stale));
  close(fd);
  run = RunHeadless(folder.Path(), {"--frames", "1", "--set", FrameNoText(kNoScene)});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(fs::exists(held));
}

using ProgressMergeTest = ProgressFolderTest;

// The game's own writer, stopped half-way through its temporary file (a file size limit, and a signal
// handler that never returns), holds it: a clean-up leaves it until the writer is gone.
TEST_F(ProgressMergeTest, AWriterHoldsItsTemporaryFileUntilItIsDone) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    static int s_Ready = ready[1];
    signal(SIGXFSZ, [](int) {
      char c = 1;
      (void)!write(s_Ready, &c, 1);
      for (;;) pause();
    });
    rlimit limit = {30, 30};
    setrlimit(RLIMIT_FSIZE, &limit);
    const int32_t entries[STAGE_COUNT] = {1};
    WriteProgressFile(entries);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  close(ready[1]);
  auto temporaries = [] {
    int n = 0;
    for (const auto& entry : fs::directory_iterator("text/menu"))
      n += entry.path().filename().string().starts_with("clearC.txt.tmp");
    return n;
  };
  ASSERT_EQ(temporaries(), 1);
  RemoveStaleProgressFiles();
  EXPECT_EQ(temporaries(), 1) << "the temporary file of a writer at work was removed";
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  RemoveStaleProgressFiles();
  EXPECT_EQ(temporaries(), 0);
}

// A save puts only what changed since this run read the record into the record as it stands: what
// another instance saved meanwhile (a reset, then a clear of stage 5) stays, and a change that could not
// be saved goes with the next save.
TEST_F(ProgressMergeTest, ASaveAppliesItsOwnChangeToTheRecordAsItStands) {
  std::ofstream(g_ProgressFileName) << " 1 1";
  int32_t flags[STAGE_COUNT], known[STAGE_COUNT];
  ASSERT_TRUE(ReadProgressFile(flags));
  for (int i = 0; i < STAGE_COUNT; ++i) known[i] = flags[i];
  int32_t other[STAGE_COUNT] = {};
  other[4] = 1;
  ASSERT_TRUE(WriteProgressFile(other));

  flags[2] = 1;
  ASSERT_TRUE(SaveProgressChanges(flags, known));
  int32_t expected[STAGE_COUNT] = {};
  expected[2] = expected[4] = 1;
  EXPECT_EQ(ReadFileText(g_ProgressFileName), ProgressRecord(expected));

  // A write that fails as on a full disk: the next save carries its change too.
  static constexpr FileBackend kFullDisk = {[](const char*, const void*, size_t) {
    errno = ENOSPC;
    return false;
  }};
  flags[6] = 1;
  InstallFileBackend(&kFullDisk);
  EXPECT_FALSE(SaveProgressChanges(flags, known));
  InstallFileBackend(nullptr);
  flags[7] = 1;
  ASSERT_TRUE(SaveProgressChanges(flags, known));
  expected[6] = expected[7] = 1;
  EXPECT_EQ(ReadFileText(g_ProgressFileName), ProgressRecord(expected));
}

}  // namespace
