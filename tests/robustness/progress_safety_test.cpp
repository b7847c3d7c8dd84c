// The progress record survives a writer that dies or fails half-way: killed in the middle of its write, a
// full disk, a temporary file that cannot be made. The file is then always the old record or the new one,
// whole, never empty or a mix of the two.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "play/progress_file.h"
#include "run_headless.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kOld[STAGE_COUNT] = {1, 1, 0, 1};
constexpr int32_t kNew[STAGE_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                       1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

std::string Record(const int32_t entries[STAGE_COUNT]) {
  std::string text;
  for (int i = 0; i < STAGE_COUNT; ++i) text += " " + std::to_string(entries[i]);
  return text;
}

class ProgressSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellox-progress-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::create_directories(dir_ / "text/menu");
    fs::current_path(dir_);
    ASSERT_TRUE(WriteProgressFile(kOld));
    ASSERT_EQ(Progress(), Record(kOld));
  }
  void TearDown() override {
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::string Progress() { return ReadFileText(g_ProgressFileName); }
  // Files left in the folder besides the record itself.
  static int Leftovers() {
    int n = 0;
    for (const auto& entry : fs::directory_iterator("text/menu")) n += entry.path().filename() != "clearC.txt";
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

  fs::path dir_, previous_;
};

TEST_F(ProgressSafetyTest, AWriterKilledHalfWayLeavesTheOldRecord) {
  int status = WriteInChild(true);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not cut off";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(Progress(), Record(kOld));
  int32_t entries[STAGE_COUNT];
  ReadProgressFile(entries);
  EXPECT_EQ(entries[2], 0);
  EXPECT_EQ(entries[3], 1);
}

TEST_F(ProgressSafetyTest, AFullDiskFailsTheWriteAndLeavesTheOldRecord) {
  int status = WriteInChild(false);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  EXPECT_EQ(Progress(), Record(kOld));
  EXPECT_EQ(Leftovers(), 0) << "the half-written temporary file stayed";
}

TEST_F(ProgressSafetyTest, ATemporaryFileThatCannotBeMadeLeavesTheOldRecord) {
  // A folder where the writer's temporary file would go; this stops root too, unlike a read-only folder.
  const std::string temp = std::string(g_ProgressFileName) + ".tmp" + std::to_string(getpid());
  fs::create_directory(temp);
  EXPECT_FALSE(WriteProgressFile(kNew));
  EXPECT_EQ(Progress(), Record(kOld));
  fs::remove(temp);
  EXPECT_TRUE(WriteProgressFile(kNew));
  EXPECT_EQ(Progress(), Record(kNew));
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
    ASSERT_TRUE(text == Record(kOld) || text == Record(kNew)) << "round " << round << ": '" << text << "'";
  }
}

}  // namespace
