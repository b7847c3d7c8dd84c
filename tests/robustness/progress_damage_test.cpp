// A progress record that is not as the game writes it (what some editors save: a byte-order mark, UTF-16;
// or damage: a stray letter, a NUL byte, a number too long) loses no progress: the game reads what it
// plainly holds, says so on its debugger output, and keeps the record's bytes beside the new one, under a
// name of its own, before it first saves over it: once for each content, however often a save fails, and
// within a bound. A record the game wrote reads as it always did.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "play/progress_file.h"
#include "progress_folder.h"
#include "run_headless.h"
#include "unprivileged.h"

namespace {

namespace fs = std::filesystem;

std::string Fields(const std::vector<int>& entries) {
  std::string text;
  for (int e : entries) text += (e < 0 ? "" : " ") + std::to_string(e);
  return text;
}

std::string Utf16(const std::string& ascii, bool littleEndian, bool mark) {
  std::string out = mark ? (littleEndian ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (char c : ascii) out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  return out;
}

std::vector<int> Entries(const std::string& record) {
  std::vector<int> out(kStageCount, 0);
  for (size_t i = 0; i < out.size() && 2 * i + 2 <= record.size(); ++i) out[i] = std::stoi(record.substr(2 * i, 2));
  return out;
}

// Files beside the record whose names start with "clearC.txt.<tag>-".
std::vector<std::string> Kept(const std::string& menu, const std::string& tag) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(menu))
    if (entry.path().filename().string().starts_with("clearC.txt." + tag + "-"))
      names.push_back(entry.path().filename().string());
  return names;
}

// Stages 2 to 29 cleared, stage 1 and 30 not: the replay of stage 1 then clears one more, not the last.
const std::vector<int> kBefore = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

struct DamageCase {
  const char* name;  // a test name
  std::string bytes;
  int readWhole;    // the leading entries of kBefore it still reads
  const char* tag;  // how its kept copy is named, null when none is kept
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

std::vector<DamageCase> Cases() {
  const std::string plain = Fields(kBefore);
  std::string letter = Fields({0, 1, 1}) + " x" + plain.substr(6);
  std::string nul = Fields({0, 1, 1}) + std::string(1, '\0') + plain.substr(6);
  std::string tooLong = Fields({0, 1, 1}) + " 99999999999" + plain.substr(6);
  std::string pastAscii = Utf16(Fields({0, 1, 1}), true, true) + "\x20\x20" + Utf16(plain, true, false);
  return {
      {"AsTheGameWritesIt", plain + " 0", 30, nullptr},
      {"ShortWithALineEnd", plain + "\n", 29, nullptr},
      {"Utf8ByteOrderMark", "\xEF\xBB\xBF" + plain, 29, "original"},
      {"Utf16LittleEndianWithItsMark", Utf16(plain, true, true), 29, "original"},
      {"Utf16BigEndianWithItsMark", Utf16(plain + "\r\n", false, true), 29, "original"},
      {"Utf16LittleEndianWithoutAMark", Utf16(plain, true, false), 29, "original"},
      {"ALetterAmongTheNumbers", letter, 3, "damaged"},
      {"ANulByteAmongTheNumbers", nul, 3, "damaged"},
      {"ANumberTooLong", tooLong, 3, "damaged"},
      {"Utf16WithACharacterPastAscii", pastAscii, 3, "damaged"},
  };
}

class ProgressDamageTest : public ::testing::TestWithParam<DamageCase> {};

// The real game: the record planted, stage 1 cleared through its replay and saved.
TEST_P(ProgressDamageTest, TheClearIsSavedOverWhatTheRecordHoldsAndItsBytesAreKept) {
  const DamageCase& c = GetParam();
  GameFolderCopy folder;
  const std::string record = folder.File(kProgressFileName), menu = folder.File("text/menu");
  std::ofstream(record, std::ios::binary) << c.bytes;
  std::vector<std::string> args = ReplayArgs(1);
  args.push_back("--log");
  HeadlessRun run = RunHeadless(folder.Path(), args);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0) << run.errors;

  const std::string after = ReadFileText(record);
  ASSERT_TRUE(IsWholeProgressRecord(after)) << "'" << after << "'";
  std::vector<int> expected(kStageCount, 0);
  for (int i = 0; i < c.readWhole && i < static_cast<int>(kBefore.size()); ++i) expected[i] = kBefore[i];
  expected[0] = 1;
  EXPECT_EQ(Entries(after), expected);

  int reports = 0;
  for (const std::string& line : run.lines) reports += line.find("debug text/menu/clearC.txt:") != std::string::npos;
  if (!c.tag) {
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(Kept(menu, "original").empty());
    EXPECT_TRUE(Kept(menu, "damaged").empty());
    return;
  }
  EXPECT_GE(reports, 2) << "the reading and the copy are reported";
  const std::vector<std::string> kept = Kept(menu, c.tag);
  ASSERT_EQ(kept, std::vector<std::string>{std::string("clearC.txt.") + c.tag + "-1"});
  EXPECT_EQ(ReadFileText(menu + "/" + kept[0]), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Records, ProgressDamageTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class ProgressCopyTest : public ProgressFolderTest {
 protected:
  static void Plant(const std::string& bytes) { std::ofstream(kProgressFileName, std::ios::binary) << bytes; }
  // The damaged copies beside the record: how many, and their bytes together.
  static std::string Copies() {
    size_t bytes = 0;
    const std::vector<std::string> kept = Kept("text/menu", "damaged");
    for (const std::string& name : kept) bytes += fs::file_size("text/menu/" + name);
    return std::to_string(kept.size()) + " copies, " + std::to_string(bytes) + " bytes";
  }
};

// A record of the largest size the game reads, damaged at its first byte.
std::string LargestDamagedRecord(char first) { return first + std::string(FileSizeLimit(FileKind::Text) - 1, ' '); }

// Saves that fail after the copy is made (the record cannot be replaced: here its writer fails as the
// rename over another user's record in a sticky folder does) keep the record once, however many clears
// try; each fails and says so. A record of other bytes gets a copy of its own.
TEST_F(ProgressCopyTest, ARecordWhoseSavesKeepFailingIsKeptOnce) {
  const std::string damaged = LargestDamagedRecord('x');
  Plant(damaged);
  static constexpr FileBackend kCannotReplace = {[](const char*, const void*, size_t) {
    errno = EPERM;
    return false;
  }};
  InstallFileBackend(&kCannotReplace);
  int32_t flags[kStageCount] = {}, known[kStageCount] = {};
  int failed = 0;
  for (int stage = 0; stage < 10; ++stage) {
    flags[stage] = 1;
    failed += !SaveProgressChanges(flags, known);
  }
  const std::string afterTen = Copies();
  Plant(LargestDamagedRecord('y'));
  failed += !SaveProgressChanges(flags, known);
  InstallFileBackend(nullptr);
  EXPECT_EQ(failed, 11);
  EXPECT_EQ(afterTen, "1 copies, " + std::to_string(damaged.size()) + " bytes") << "after ten failed saves";
  EXPECT_TRUE(ReadFileText("text/menu/clearC.txt.damaged-1") == damaged) << "the first copy is not the record";
  EXPECT_TRUE(ReadFileText("text/menu/clearC.txt.damaged-2") == LargestDamagedRecord('y'))
      << "the second record has no copy of its own";
  EXPECT_EQ(Kept("text/menu", "damaged").size(), 2u);
}

// The same with the real writer, as a player meets it: the record is another user's, in a folder every
// user may write to with only a file's owner removing or replacing it. Giving the record away needs root.
TEST_F(ProgressCopyTest, AnotherUsersRecordInAStickyFolderIsKeptOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "giving the record to another user needs root";
  const std::string damaged = "x 1 1";
  Plant(damaged);
  ASSERT_EQ(chown(kProgressFileName, 65534, 65534), 0);
  ASSERT_EQ(chown("text/menu", 65534, 65534), 0);
  ASSERT_EQ(chmod("text/menu", 01777), 0);
  int said[2];
  ASSERT_EQ(pipe(said), 0);
  int result = RunUnprivileged([&] {
    dup2(said[1], 2);
    InstallWindowBackend(nullptr);
    int32_t entries[kStageCount] = {};
    for (int stage = 0; stage < 10; ++stage) {
      entries[stage] = 1;
      if (WriteProgressFile(entries)) return 1;
    }
    return 0;
  });
  close(said[1]);
  std::string reports;
  char chunk[4096];
  for (ssize_t n; (n = read(said[0], chunk, sizeof chunk)) > 0;) reports.append(chunk, static_cast<size_t>(n));
  close(said[0]);
  EXPECT_EQ(result, 0) << "a save reported success";
  EXPECT_EQ(ReadFileText(kProgressFileName), damaged);
  EXPECT_EQ(Copies(), "1 copies, 5 bytes") << "after ten failed saves";
  int unsaved = 0;
  for (size_t at = 0; (at = reports.find("the progress could not be saved", at)) != std::string::npos; ++at) ++unsaved;
  EXPECT_EQ(unsaved, 10) << reports;
}

// However many different records are kept, their copies stay within a number and a size: past either the
// record is not saved over, and says why.
TEST_F(ProgressCopyTest, KeptCopiesAreBoundedInNumberAndSize) {
  const int32_t entries[kStageCount] = {1};
  for (int n = 1; n <= kKeptCopiesAtMost; ++n)
    std::ofstream("text/menu/clearC.txt.damaged-" + std::to_string(n)) << " 1 x" << n;
  Plant(" 1 y");
  // A game run earlier in this process may have left its window service, which keeps the debugger output.
  InstallWindowBackend(nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteProgressFile(entries)) << Copies();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the copies kept beside it fill their room: remove some"), std::string::npos) << said;
  EXPECT_EQ(ReadFileText(kProgressFileName), " 1 y");
  EXPECT_EQ(Kept("text/menu", "damaged").size(), static_cast<size_t>(kKeptCopiesAtMost));
  fs::remove("text/menu/clearC.txt.damaged-7");
  EXPECT_TRUE(WriteProgressFile(entries));
  EXPECT_EQ(ReadFileText("text/menu/clearC.txt.damaged-7"), " 1 y");

  for (const std::string& name : Kept("text/menu", "damaged")) fs::remove("text/menu/" + name);
  const size_t largest = FileSizeLimit(FileKind::Text);
  for (size_t n = 1; n * largest <= kKeptBytesAtMost; ++n)
    std::ofstream("text/menu/clearC.txt.damaged-" + std::to_string(n)) << LargestDamagedRecord('a' + n % 26);
  Plant(" 1 y");
  EXPECT_FALSE(WriteProgressFile(entries)) << Copies();
  EXPECT_EQ(ReadFileText(kProgressFileName), " 1 y");
  EXPECT_EQ(Kept("text/menu", "damaged").size(), kKeptBytesAtMost / largest);
}

// A copy never takes the place of an earlier one, nor goes through a link planted at its name.
TEST_F(ProgressCopyTest, EachDamagedRecordGetsANameOfItsOwn) {
  const int32_t entries[kStageCount] = {1};
  std::ofstream("outside.txt") << "keep";
  fs::create_symlink(dir_ / "outside.txt", "text/menu/clearC.txt.damaged-1");
  Plant(" 1 x");
  ASSERT_TRUE(WriteProgressFile(entries));
  Plant(" 1 y");
  ASSERT_TRUE(WriteProgressFile(entries));
  // Once the record is as the game writes it again, nothing more is kept.
  ASSERT_TRUE(WriteProgressFile(entries));
  EXPECT_EQ(ReadFileText("outside.txt"), "keep");
  EXPECT_EQ(ReadFileText("text/menu/clearC.txt.damaged-2"), " 1 x");
  EXPECT_EQ(ReadFileText("text/menu/clearC.txt.damaged-3"), " 1 y");
  EXPECT_EQ(Kept("text/menu", "damaged").size(), 3u);

  // A record that is a link: the save replaces the link alone, so what it points to needs no copy.
  fs::remove(kProgressFileName);
  fs::create_symlink(dir_ / "outside.txt", kProgressFileName);
  ASSERT_TRUE(WriteProgressFile(entries));
  EXPECT_EQ(ReadFileText("outside.txt"), "keep");
  EXPECT_FALSE(fs::is_symlink(kProgressFileName));
  EXPECT_EQ(Kept("text/menu", "damaged").size(), 3u);
}

// Where the copy cannot be made (here a file size limit below the record's size, as a full disk would
// stop it), the record is not written over: the save fails and says so.
TEST_F(ProgressCopyTest, ARecordWhoseCopyCannotBeMadeIsNotWrittenOver) {
  const std::string damaged = std::string(200, ' ') + " 1 1 x";
  Plant(damaged);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    const int32_t entries[kStageCount] = {};
    _exit(WriteProgressFile(entries) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
  EXPECT_EQ(ReadFileText(kProgressFileName), damaged);
  EXPECT_TRUE(Kept("text/menu", "damaged").empty()) << "a half copy stayed";
}

}  // namespace
