// The headless runner end to end, as a separate program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/frame_no.h"
#include "support/headless_game.h"

extern char** environ;

namespace {

struct Result {
  int code;
  std::string out;
};

// Runs pellox-headless with the arguments from the temporary game folder, with env (NAME=VALUE ...) set, for
// at most two minutes; its output with what it said on stderr after it where errors is set.
Result RunRunner(const std::string& args, const std::string& env = "", bool errors = false) {
  std::string command = env + " timeout -k 5 120 '" + PELLOX_GAME_DIR + "/pellox-headless' --dir . " + args +
                        (errors ? " 2>&1" : " 2>/dev/null");
  Result r{-1, ""};
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class RunnerTest : public ::testing::Test {
 protected:
  TempGameDir dir;
};

// The frames run the shell alone, whatever the scenes and their pictures.
const std::string kShellOnly = "--set " + FrameNoText(kNoScene);

TEST_F(RunnerTest, FramesWatchPrintsOneLinePerFrameAndExitsCleanly) {
  Result r = RunRunner("--frames 3 " + kShellOnly + " --watch g_FrameNo,g_FrameTime --answer no");
  EXPECT_EQ(r.code, 0);
  const std::string code = FrameNoText(kNoScene);
  EXPECT_EQ(r.out, "0 " + code + " g_FrameTime=0\n1 " + code + " g_FrameTime=10\n2 " + code + " g_FrameTime=20\n");
}

TEST_F(RunnerTest, TheGameRunsFromItsLogo) {
  ASSERT_TRUE(std::filesystem::exists(PELLOX_GAME_DIR "/img/logo.bmp")) << "the logo picture is missing";
  Result r = RunRunner("--frames 3 --watch g_FrameNo --answer no");
  EXPECT_EQ(r.code, 0);
  const std::string logo = FrameNoText(SCENE_LOGO_FRAMES);
  EXPECT_EQ(r.out, "0 " + logo + "\n1 " + logo + "\n2 " + logo + "\n");
}

TEST_F(RunnerTest, SetAndLogShowTheUnknownSceneMessageEveryFrame) {
  Result r = RunRunner("--frames 2 " + kShellOnly + " --log");
  EXPECT_EQ(r.code, 0);
  std::string message = ToUtf8("g_FrameNoの値が例外です。");
  EXPECT_NE(r.out.find("0 debug " + message + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 debug " + message + "\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("2 debug"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, EscapeFromTheKeyFileEndsTheProgramAfterThatFrame) {
  std::ofstream("keys.txt") << "# quit on the second frame\n\n1 escape down\n  5 escape up\n";
  Result r = RunRunner("--keys keys.txt " + kShellOnly + " --watch g_PresentCount");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "0 g_PresentCount=1\n1 g_PresentCount=2\n");
}

TEST_F(RunnerTest, SameArgumentsGiveTheSameOutput) {
  std::ofstream("keys.txt") << "0 left down\n3 left up\n4 return down\n";
  const std::string args = "--frames 8 --seed 42 --keys keys.txt --log --watch g_FrameNo,g_FrameTime,g_SceneFrame";
  Result first = RunRunner(args);
  Result second = RunRunner(args);
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(first.out, second.out);
}

// The soundfont is still loading on its own thread when the font step ends start-up.
TEST_F(RunnerTest, AStartUpEndedByNoFontFoundEndsCleanlyWithItsReason) {
  std::ofstream("no-fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const std::string conf = std::filesystem::absolute("no-fonts.conf").string();  // fontconfig's own folder else
  Result r = RunRunner("--mixer --log --frames 3", "FONTCONFIG_FILE=" + conf);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("-1 debug start-up ended: the game font cannot be made\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("0 "), std::string::npos) << "no frame runs\n" << r.out;
}

// fontconfig opens every file of a font folder it has no cache of yet; a FIFO there once held start-up for ever.
TEST_F(RunnerTest, AFifoInAFontFolderCannotHoldStartUp) {
  std::string font;
  for (const char* f : {"/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
                        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"})
    if (std::filesystem::exists(f)) font = f;
  if (font.empty()) GTEST_SKIP() << "install fonts-vlgothic or fonts-ipafont-gothic";
  const std::filesystem::path fonts = std::filesystem::absolute("fonts");
  std::filesystem::create_directories(fonts / "more");
  std::filesystem::create_symlink(font, fonts / "gothic.ttf");
  ASSERT_EQ(mkfifo((fonts / "a.ttf").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((fonts / "more" / "b.otf").c_str(), 0600), 0);
  // Only this folder, and a cache folder of its own, so the scan is sure to happen.
  std::ofstream("fifo-fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts.string()
                                   << "</dir><cachedir>" << std::filesystem::absolute("font-cache").string()
                                   << "</cachedir></fontconfig>\n";
  const std::string conf = std::filesystem::absolute("fifo-fonts.conf").string();
  Result r = RunRunner("--frames 2 --watch g_FrameNo", "FONTCONFIG_FILE=" + conf);
  EXPECT_EQ(r.code, 0);
  const std::string logo = FrameNoText(SCENE_LOGO_FRAMES);
  EXPECT_EQ(r.out, "0 " + logo + "\n1 " + logo + "\n") << "the game font comes from the folder beside the FIFOs";
}

TEST_F(RunnerTest, BadArgumentsAreUsageErrors) {
  for (const char* args : {"--set g_NoSuchThing=1", "--set g_FrameNo=300", "--answer maybe", "--watch g_FrameNo,",
                           "--frames -1", "--png 3", "--draw-threads 0", "--bogus"})
    EXPECT_EQ(RunRunner(args).code, 2) << args;
  std::ofstream("keys.txt") << "0 enter down\n";
  EXPECT_EQ(RunRunner("--keys keys.txt").code, 2);
}

TEST_F(RunnerTest, EmptyWatchedNamesAreUsageErrorsThatSaySo) {
  for (const char* list : {"g_FrameNo,", ",g_FrameNo", "g_FrameNo,,g_FrameTime", "''"}) {
    Result r = RunRunner(std::string("--frames 1 --watch ") + list, "", true);
    EXPECT_EQ(r.code, 2) << list;
    EXPECT_NE(r.out.find("none of them empty"), std::string::npos) << list << "\n" << r.out;
  }
}

// Only a regular file within its bound is read for the keys: a device, a FIFO, a folder or a huge file in its
// place is a usage error at once.
TEST_F(RunnerTest, TheKeyFileIsARegularFileWithinItsBound) {
  ASSERT_EQ(mkfifo("keys.fifo", 0600), 0);
  std::ofstream("huge.keys") << "0 z down\n";
  std::filesystem::resize_file("huge.keys", 17 << 20);
  for (const char* keys : {"/dev/zero", "keys.fifo", ".", "huge.keys"}) {
    Result r = RunRunner(std::string("--frames 1 --keys ") + keys, "", true);
    EXPECT_EQ(r.code, 2) << keys;
    EXPECT_NE(r.out.find("cannot read the key file"), std::string::npos) << keys << "\n" << r.out;
  }
}

TEST_F(RunnerTest, PngWritesThePresentedFrame) {
  Result r = RunRunner("--frames 2 " + kShellOnly + " --png 1:frame1.png");
  EXPECT_EQ(r.code, 0);
  std::ifstream png("frame1.png", std::ios::binary);
  ASSERT_TRUE(png) << "no frame1.png written";
  char magic[8] = {};
  png.read(magic, sizeof magic);
  EXPECT_EQ(std::string(magic, 8), "\x89PNG\r\n\x1a\n");
}

// The peak memory, in KB, of a run of the given frames that logs a debugger line and takes a key event
// in every frame, its output thrown away.
long PeakKilobytesOfRun(int frames) {
  {
    std::ofstream keys("keys.txt");
    for (int f = 0; f < frames; ++f) keys << f << (f % 2 ? " z up\n" : " z down\n");
  }
  const std::string program = std::string(PELLOX_GAME_DIR) + "/pellox-headless";
  std::string framesText = std::to_string(frames), shellOnly = FrameNoText(kNoScene);
  const char* argv[] = {program.c_str(), "--dir",           ".",      "--frames", framesText.c_str(),
                        "--set",         shellOnly.c_str(), "--keys", "keys.txt", "--log",
                        nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// A long run needs no more memory than a short one: what it logged is printed and forgotten, the keys it
// took are dropped. (Kept, the events alone grow by some 300 bytes a frame.)
TEST_F(RunnerTest, ALongRunKeepsToTheMemoryOfAShortOne) {
  long shortRun = PeakKilobytesOfRun(2000);
  long longRun = PeakKilobytesOfRun(30000);
  ASSERT_GT(shortRun, 0);
  ASSERT_GT(longRun, 0);
  EXPECT_LT(longRun - shortRun, 3 * 1024) << shortRun << " KB, then " << longRun << " KB";
}

}  // namespace
