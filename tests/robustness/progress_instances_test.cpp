// Instances of the game on one game folder lose no clear: saves take turns under a lock, whatever stands
// at the lock file's name, each puts its own change into the record as it stands at that moment, and an
// instance that starts removes only the temporary files whose writer is gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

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
  int32_t expected[kStageCount] = {};
  expected[1] = expected[12] = 1;
  EXPECT_EQ(ReadFileText(folder.File(kProgressFileName)), ProgressRecord(expected));
}

// What may stand at the lock file's name before the instances start; it is still there, as it was, after
// them, and so is the file elsewhere that a link there points to.
struct LockNameCase {
  const char* name;  // a test name
  void (*plant)(const std::string& lock, const std::string& elsewhere);
  bool (*asItWas)(const std::string& lock, const std::string& elsewhere);
};

void PrintTo(const LockNameCase& c, std::ostream* out) { *out << c.name; }

bool Is(const std::string& path, fs::file_type type, fs::perms perms) {
  const fs::file_status status = fs::symlink_status(path);
  return status.type() == type && (status.permissions() & fs::perms::all) == perms;
}

const LockNameCase kLockNames[] = {
    {"NothingYet", [](const std::string&, const std::string&) {},
     [](const std::string& lock, const std::string&) { return fs::is_regular_file(fs::symlink_status(lock)); }},
    {"AFolder",
     [](const std::string& lock, const std::string&) {
       fs::create_directory(lock);
       std::ofstream(lock + "/inside") << "keep";
     },
     [](const std::string& lock, const std::string&) {
       return fs::is_directory(fs::symlink_status(lock)) && ReadFileText(lock + "/inside") == "keep";
     }},
    {"ALinkToAFileElsewhere",
     [](const std::string& lock, const std::string& elsewhere) {
       std::ofstream(elsewhere) << "keep";
       fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write);
       fs::create_symlink(elsewhere, lock);
     },
     [](const std::string& lock, const std::string& elsewhere) {
       return fs::is_symlink(lock) && fs::read_symlink(lock) == elsewhere && ReadFileText(elsewhere) == "keep" &&
              Is(elsewhere, fs::file_type::regular, fs::perms::owner_read | fs::perms::owner_write);
     }},
    {"AFifo", [](const std::string& lock, const std::string&) { mkfifo(lock.c_str(), 0644); },
     [](const std::string& lock, const std::string&) { return fs::is_fifo(fs::symlink_status(lock)); }},
    {"AReadOnlyFile",
     [](const std::string& lock, const std::string&) {
       std::ofstream{lock};
       fs::permissions(lock, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     [](const std::string& lock, const std::string&) {
       return Is(lock, fs::file_type::regular, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     }},
    {"AFileItsUserMayNotOpen",
     [](const std::string& lock, const std::string&) {
       std::ofstream{lock};
       fs::permissions(lock, fs::perms::none);
     },
     [](const std::string& lock, const std::string&) { return Is(lock, fs::file_type::regular, fs::perms::none); }},
};

// The game with every sync of its files slowed by 100 ms (tests/robustness/slow_sync), so that saves made
// at about the same time overlap.
std::vector<std::string> SlowSyncEnvironment() {
  const char* libraries = std::getenv("LD_LIBRARY_PATH");
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {std::string("LD_LIBRARY_PATH=") + PELLOX_SLOW_SYNC_DIR + (libraries ? std::string(":") + libraries : ""),
          "LD_PRELOAD=pellox-slow-sync.so",
          // A sanitizer build wants its own library loaded first; this one intercepts nothing of it.
          std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"};
}

class ProgressLockNameTest : public ::testing::TestWithParam<LockNameCase> {};

// Eight real processes of the game, started at once on one folder, each clearing a stage of its own, as a
// player (file permissions stop them): every clear is in the record, none is reported unsaved, and what
// stands at the lock file's name is left as it was.
TEST_P(ProgressLockNameTest, EightInstancesClearingAtOnceKeepEveryClear) {
  const LockNameCase& c = GetParam();
  GameFolderCopy folder;
  const std::string lock = folder.File(kProgressFileName) + ".lock", elsewhere = folder.Path() + ".elsewhere";
  c.plant(lock, elsewhere);
  const int stages[] = {1, 4, 5, 7, 8, 12, 13, 19};
  std::vector<StartedHeadless> started;
  for (int stage : stages)
    started.push_back(StartHeadless(folder.Path(), ReplayArgs(stage), true, SlowSyncEnvironment()));
  for (const StartedHeadless& s : started) {
    HeadlessRun run = FinishHeadless(s);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("not saved"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("cannot be preloaded"), std::string::npos) << run.errors;
  }
  int32_t expected[kStageCount] = {};
  for (int stage : stages) expected[stage - 1] = 1;
  const std::string record = ReadFileText(folder.File(kProgressFileName));
  int kept = 0;
  for (int stage : stages) kept += record.size() == 60 && record[2 * stage - 1] == '1';
  EXPECT_EQ(record, ProgressRecord(expected)) << "kept " << kept << " of 8 clears";
  EXPECT_TRUE(c.asItWas(lock, elsewhere));
  std::error_code ec;
  fs::remove(elsewhere, ec);
  fs::permissions(lock, fs::perms::owner_all, fs::perm_options::add, ec);
}

INSTANTIATE_TEST_SUITE_P(Entries, ProgressLockNameTest, ::testing::ValuesIn(kLockNames),
                         [](const auto& info) { return std::string(info.param.name); });

// A temporary file whose writer is still at work (it holds the file's lock) is kept by an instance that
// starts meanwhile; one whose writer is gone is removed, and so is the first once its writer lets go.
TEST(ProgressInstancesTest, AnInstanceStartingKeepsATemporaryFileItsWriterStillHolds) {
  GameFolderCopy folder;
  const std::string base = folder.File(kProgressFileName);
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
    const int32_t entries[kStageCount] = {1};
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
  std::ofstream(kProgressFileName) << " 1 1";
  int32_t flags[kStageCount], known[kStageCount];
  ASSERT_TRUE(ReadProgressFile(flags));
  for (int i = 0; i < kStageCount; ++i) known[i] = flags[i];
  int32_t other[kStageCount] = {};
  other[4] = 1;
  ASSERT_TRUE(WriteProgressFile(other));

  flags[2] = 1;
  ASSERT_TRUE(SaveProgressChanges(flags, known));
  int32_t expected[kStageCount] = {};
  expected[2] = expected[4] = 1;
  EXPECT_EQ(ReadFileText(kProgressFileName), ProgressRecord(expected));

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
  EXPECT_EQ(ReadFileText(kProgressFileName), ProgressRecord(expected));
}

}  // namespace
