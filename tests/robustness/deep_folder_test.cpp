// The game and the headless runner in a folder whose path is longer than any the system names (PATH_MAX,
// 4,096 bytes): each finds its own folder all the same (content, movie module, the caller's files), and where
// nothing leads to its file, says so and ends instead of reading another folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/frame_no.h"

extern char** environ;

namespace {

constexpr int kDepth = 25;  // folders of 200 bytes: a path of over 5,000 bytes
const std::string kName(200, 'd');

// A scratch folder with a copy of the game kDepth folders below it, made and entered one folder at a time,
// since no path handed to the kernel may be longer than PATH_MAX (nor may a shell's cd); removed with the
// object.
class DeepGame {
 public:
  DeepGame() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellox-deep-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    root_ = pattern;
    deep_ = open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < kDepth && deep_ >= 0; ++i) {
      const int next = mkdirat(deep_, kName.c_str(), 0700) == 0
                           ? openat(deep_, kName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                           : -1;
      close(deep_);
      deep_ = next;
    }
    const std::string game = std::string("'") + PELLOX_GAME_DIR + "'";
    made_ = deep_ >= 0 && Run("mkdir game && cp " + game + "/pellox " + game + "/pellox-headless " + game +
                              "/pellox-movie.so game/ && cp -r " + game + "/text game/ && for d in img wav mid mov; " +
                              "do ln -s " + game + "/$d game/$d || exit 1; done") == 0;
  }
  ~DeepGame() {
    if (deep_ >= 0) close(deep_);
    // rm walks the tree folder by folder; a removal by whole paths cannot reach its bottom.
    if (!root_.empty()) std::system(("rm -rf '" + root_ + "'").c_str());
  }
  bool Made() const { return made_; }
  const std::string& Output() const { return output_; }

  // Runs the shell command in the deep folder, the one that holds game/: its exit code, its output (stdout
  // and stderr) in Output().
  int Run(const std::string& command) { return Start({"/bin/sh", "-c", command}, ""); }

  // Starts game/PROGRAM from an open descriptor of its file, so that no name leads to the file, without a
  // display: its exit code, its output in Output().
  int RunFromDescriptor(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    return Start(all, "game/" + program);
  }

 private:
  // Runs argv[0] (or, where fromDescriptor names a file, that file by its descriptor) in the deep folder.
  int Start(std::vector<std::string> args, const std::string& fromDescriptor) {
    const std::string out = root_ + "/out";
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0) env.push_back(*e);
    env.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0 || fchdir(deep_) != 0) _exit(120);
      if (fromDescriptor.empty()) {
        execve(argv[0], argv.data(), env.data());
      } else {
        const int file = open(fromDescriptor.c_str(), O_RDONLY | O_CLOEXEC);
        if (file >= 0) fexecve(file, argv.data(), env.data());
      }
      _exit(121);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    output_ = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string root_, output_;
  int deep_ = -1;
  bool made_ = false;
};

bool Says(const std::string& output, const std::string& what) { return output.find(what) != std::string::npos; }

TEST(DeepFolder, TheRunnerFindsItsOwnFolderContentAndMovieWhereverItIsStartedFrom) {
  DeepGame deep;
  ASSERT_TRUE(deep.Made()) << deep.Output();
  // Started from the folder above its own, into the logo movie.
  EXPECT_EQ(deep.Run("./game/pellox-headless --draw-threads 1 --frames 30 --set g_FrameNo=40 --log --watch g_FrameNo"),
            0)
      << deep.Output();
  EXPECT_TRUE(Says(deep.Output(), "29 g_FrameNo=41")) << "the movie did not play\n" << deep.Output();
  EXPECT_FALSE(Says(deep.Output(), " error ")) << deep.Output();
  EXPECT_FALSE(Says(deep.Output(), "movie:")) << deep.Output();
  // A frame's picture lands where the caller stands, though the game runs in another folder.
  EXPECT_EQ(deep.Run("./game/pellox-headless --draw-threads 1 --dir game --frames 2 --set " + FrameNoText(kNoScene) +
                     " --png 1:frame.png && test -s frame.png && ! test -e game/frame.png"),
            0)
      << deep.Output();
}

TEST(DeepFolder, TheGameEntersItsOwnFolderWhereverItIsStartedFrom) {
  DeepGame deep;
  ASSERT_TRUE(deep.Made()) << deep.Output();
  // With no display the game ends at once, after it has entered its folder.
  EXPECT_EQ(deep.Run("./game/pellox"), 0) << deep.Output();
  EXPECT_TRUE(Says(deep.Output(), "No display found")) << deep.Output();
  EXPECT_FALSE(Says(deep.Output(), "folder")) << deep.Output();
}

TEST(DeepFolder, WhereNothingLeadsToTheProgramItSaysSoAndEnds) {
  DeepGame deep;
  ASSERT_TRUE(deep.Made()) << deep.Output();
  for (const char* program : {"pellox-headless", "pellox"}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(deep.RunFromDescriptor(program, {"--frames", "30", "--set", "g_FrameNo=40", "--log"}), 1)
        << deep.Output();
    EXPECT_TRUE(Says(deep.Output(), "folder")) << deep.Output();
    EXPECT_TRUE(Says(deep.Output(), "cannot be found")) << deep.Output();
    EXPECT_FALSE(Says(deep.Output(), "pellox-movie.so")) << deep.Output();
  }
}

}  // namespace
