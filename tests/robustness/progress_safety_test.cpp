// The progress record survives a writer that dies or fails half-way (killed in the middle of its write, a
// full disk, a folder it may not write to) and cannot be turned against anything: the writer goes through
// no planted link, never writes over a record it could not read, and clears away what cut-off writes left.
// The file is always the old record or the new one, whole, never empty or a mix of the two.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "play/progress_file.h"
#include "progress_folder.h"
#include "run_headless.h"
#include "support/frame_no.h"
#include "unprivileged.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kOld[kStageCount] = {1, 1, 0, 1};
constexpr int32_t kNew[kStageCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                       1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

class ProgressSafetyTest : public ProgressFolderTest {
 protected:
  void SetUp() override {
    ProgressFolderTest::SetUp();
    ASSERT_TRUE(WriteProgressFile(kOld));
    ASSERT_EQ(Progress(), ProgressRecord(kOld));
  }
  static std::string Progress() { return ReadFileText(kProgressFileName); }
  // Files left in the folder besides the record itself and the lock file its writers share.
  static int Leftovers() {
    int n = 0;
    for (const auto& entry : fs::directory_iterator("text/menu"))
      n += entry.path().filename() != "clearC.txt" && entry.path().filename() != "clearC.txt.lock";
    return n;
  }
  // Runs the new record's write in a child process with a file size limit: 30 bytes, half the record.
  // With SIGXFSZ at its default the write kills the child there; ignored, the write fails with EFBIG as
  // on a full disk.
  static int WriteInChild(bool killed) {
    pid_t pid = fork();
    if (pid == 0) {
      if (!killed) signal(SIGXFSZ, SIG_IGN);
      rlimit limit = {30, 30};
      setrlimit(RLIMIT_FSIZE, &limit);
      _exit(WriteProgressFile(kNew) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
};

TEST_F(ProgressSafetyTest, AWriterKilledHalfWayLeavesTheOldRecord) {
  int status = WriteInChild(true);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not cut off";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(Progress(), ProgressRecord(kOld));
  int32_t entries[kStageCount];
  ReadProgressFile(entries);
  EXPECT_EQ(entries[2], 0);
  EXPECT_EQ(entries[3], 1);
}

TEST_F(ProgressSafetyTest, AFullDiskFailsTheWriteAndLeavesTheOldRecord) {
  int status = WriteInChild(false);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  EXPECT_EQ(Progress(), ProgressRecord(kOld));
  EXPECT_EQ(Leftovers(), 0) << "the half-written temporary file stayed";
}

// A folder the writer may not write to (its temporary file cannot be made there): the write fails, says
// so, and the old record stays. Run where the folder's permissions stop the writer.
TEST_F(ProgressSafetyTest, AFolderThatCannotBeWrittenFailsTheWriteAndLeavesTheOldRecord) {
  fs::permissions("text/menu", fs::perms::owner_read | fs::perms::owner_exec);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  int result = RunUnprivileged([&] {
    dup2(pipeFds[1], 2);
    // A game run earlier in this process may have left its window service, which keeps the debugger
    // output to itself; without one it goes to stderr.
    InstallWindowBackend(nullptr);
    return WriteProgressFile(kNew) ? 1 : 0;
  });
  close(pipeFds[1]);
  char said[512] = {};
  ssize_t n = read(pipeFds[0], said, sizeof said - 1);
  close(pipeFds[0]);
  fs::permissions("text/menu", fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(result, 0) << "the write reported success";
  EXPECT_GT(n, 0);
  EXPECT_NE(std::string(said).find("text/menu/clearC.txt: the progress could not be saved"), std::string::npos) << said;
  EXPECT_EQ(Progress(), ProgressRecord(kOld));
  EXPECT_EQ(Leftovers(), 0);
}

// Links planted where the writer's temporary file could go, and at the record itself, all pointing at a
// file outside: the write goes through none of them, and the record becomes a file of its own.
TEST_F(ProgressSafetyTest, PlantedLinksAreNeverWrittenThrough) {
  const fs::path outside = dir_ / "outside.txt";
  std::ofstream(outside) << "keep";
  const std::string base = kProgressFileName;
  for (int pid = getpid() - 50; pid <= getpid() + 50; ++pid)
    fs::create_symlink(outside, base + ".tmp" + std::to_string(pid));
  for (const char* suffix : {"XXXXXX", "aaaaaa", "000000", "zZ9zZ9"})
    fs::create_symlink(outside, base + ".tmp" + suffix);
  ASSERT_TRUE(WriteProgressFile(kNew));
  EXPECT_EQ(ReadFileText(outside.string()), "keep");
  EXPECT_EQ(Progress(), ProgressRecord(kNew));

  fs::remove(base);
  fs::create_symlink(outside, base);
  ASSERT_TRUE(WriteProgressFile(kOld));
  EXPECT_EQ(ReadFileText(outside.string()), "keep");
  EXPECT_FALSE(fs::is_symlink(base));
  EXPECT_EQ(Progress(), ProgressRecord(kOld));
}

// What a cut-off write leaves (the temporary files of this and of earlier versions, or links planted in
// their names) is removed; nothing else is, and nothing a link points to.
TEST_F(ProgressSafetyTest, StaleTemporaryFilesAreRemoved) {
  const fs::path outside = dir_ / "outside.txt";
  std::ofstream(outside) << "keep";
  const std::string base = kProgressFileName;
  std::ofstream(base + ".tmp12345") << " 1";
  std::ofstream(base + ".tmpAb3dE9") << " 1 1";
  fs::create_symlink(outside, base + ".tmpQwErTy");
  for (const char* other : {".tmp", ".tmp-1", ".tmp1.bak", ".bak"}) std::ofstream(base + other) << "x";
  std::ofstream("text/menu/clearC2.txt.tmp1") << "0";
  fs::create_directory(base + ".tmp777777");
  RemoveStaleProgressFiles();
  EXPECT_FALSE(fs::exists(base + ".tmp12345"));
  EXPECT_FALSE(fs::exists(base + ".tmpAb3dE9"));
  EXPECT_FALSE(fs::is_symlink(base + ".tmpQwErTy"));
  EXPECT_EQ(ReadFileText(outside.string()), "keep");
  for (const char* other : {".tmp", ".tmp-1", ".tmp1.bak", ".bak"}) EXPECT_TRUE(fs::exists(base + other)) << other;
  EXPECT_TRUE(fs::exists("text/menu/clearC2.txt.tmp1"));
  EXPECT_TRUE(fs::is_directory(base + ".tmp777777"));
  EXPECT_EQ(Progress(), ProgressRecord(kOld));
}

// A record that stands there but cannot be read reads as all zeros, as the rules want, so a save built on
// that reading would lose every stage it holds: nothing is written over it until a reading succeeds.
TEST_F(ProgressSafetyTest, ARecordThatCannotBeReadIsNeverWrittenOver) {
  const std::string base = kProgressFileName;
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::function<bool()> stillThere;
  };
  const Case cases[] = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(base.c_str(), 0644), 0); }, [&] { return fs::is_fifo(base); }},
      {"folder", [&] { fs::create_directory(base); }, [&] { return fs::is_directory(base); }},
      {"link loop", [&] { fs::create_symlink("clearC.txt", base); }, [&] { return fs::is_symlink(base); }},
      {"sparse 2 GB record",
       [&] {
         std::ofstream(base) << ProgressRecord(kOld);
         fs::resize_file(base, uint64_t(2) << 30);
       },
       [&] { return fs::file_size(base) == uint64_t(2) << 30; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(base);
    c.plant();
    int32_t entries[kStageCount] = {7};
    EXPECT_FALSE(ReadProgressFile(entries));
    EXPECT_EQ(entries[0], 0);
    EXPECT_FALSE(WriteProgressFile(kNew));
    EXPECT_TRUE(c.stillThere());
    EXPECT_EQ(Leftovers(), 0);
  }
  // Once it is gone, or readable again, saving goes on.
  fs::remove(base);
  EXPECT_TRUE(WriteProgressFile(kNew));
  EXPECT_EQ(Progress(), ProgressRecord(kNew));
}

// A record its reader may not read (tried where its permissions stop the reader, in a folder it may write
// to): neither read nor written over.
TEST_F(ProgressSafetyTest, ARecordItsReaderMayNotReadIsNotWrittenOver) {
  fs::permissions(kProgressFileName, fs::perms::none);
  int result = RunUnprivileged([] {
    int32_t entries[kStageCount];
    if (ReadProgressFile(entries) || entries[0] != 0) return 1;
    return WriteProgressFile(kNew) ? 2 : 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(fs::status(kProgressFileName).permissions(), fs::perms::none);
  fs::permissions(kProgressFileName, fs::perms::owner_read);  // a test run by a normal user reads it back too
  EXPECT_EQ(Progress(), ProgressRecord(kOld));
  EXPECT_EQ(Leftovers(), 0);
}

// A record readable at the moment of the save, but not when it was read, is not written over either: the
// entries to save were built without it.
TEST_F(ProgressSafetyTest, ARecordThatCouldNotBeReadIsNotWrittenOverWhenItComesBack) {
  const std::string base = kProgressFileName;
  fs::rename(base, "held.txt");
  ASSERT_EQ(mkfifo(base.c_str(), 0644), 0);
  int32_t entries[kStageCount];
  EXPECT_FALSE(ReadProgressFile(entries));
  fs::remove(base);
  fs::rename("held.txt", base);
  EXPECT_FALSE(WriteProgressFile(kNew));
  EXPECT_EQ(Progress(), ProgressRecord(kOld));
  EXPECT_TRUE(ReadProgressFile(entries));
  EXPECT_EQ(entries[3], 1);
  EXPECT_TRUE(WriteProgressFile(kNew));
}

// Values of -9..9 are written as they are and read back the same; only values past them are bounded.
TEST_F(ProgressSafetyTest, ValuesFromMinusNineToNineAreWrittenAsTheyAre) {
  int32_t entries[kStageCount] = {-1, -9, 9, 0, 1, 5, -10, 10, INT32_MIN, INT32_MAX};
  ASSERT_TRUE(WriteProgressFile(entries));
  EXPECT_EQ(Progress().substr(0, 20), "-1-9 9 0 1 5-9 9-9 9");
  int32_t back[kStageCount];
  ASSERT_TRUE(ReadProgressFile(back));
  const int32_t expected[10] = {-1, -9, 9, 0, 1, 5, -9, 9, -9, 9};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(back[i], expected[i]) << i;
}

// A writer that rewrites the record over and over, killed at a different moment each time: whatever the
// moment, the file holds one of the two records, whole.
TEST_F(ProgressSafetyTest, KilledAtAnyMomentTheRecordIsOneOfTheTwoWhole) {
  std::srand(11);
  for (int round = 0; round < 60; ++round) {
    pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0;; ++i) WriteProgressFile(i % 2 ? kOld : kNew);
    }
    usleep(static_cast<useconds_t>(200 + std::rand() % 3000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const std::string text = Progress();
    ASSERT_TRUE(text == ProgressRecord(kOld) || text == ProgressRecord(kNew))
        << "round " << round << ": '" << text << "'";
  }
}

// The game clears away what cut-off writes of an earlier run left, as it starts.
TEST(ProgressStartUpTest, StaleTemporaryFilesAreGoneOnceTheGameHasStarted) {
  GameFolderCopy folder;
  const std::string base = folder.File(kProgressFileName);
  const std::string record = ReadFileText(base);
  std::ofstream(base + ".tmp4242") << " 1";
  std::ofstream(base + ".tmpAbCdEf") << " 1 1";
  HeadlessRun run = RunHeadless(folder.Path(), {"--frames", "1", "--set", FrameNoText(kNoScene)});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(fs::exists(base + ".tmp4242"));
  EXPECT_FALSE(fs::exists(base + ".tmpAbCdEf"));
  EXPECT_EQ(ReadFileText(base), record);
}

}  // namespace
