// The soundfont reaches FluidSynth only as a regular file within its bound: anything else in its place is
// refused at once, never waited for, and the music then plays silent; the reason says what is wrong with the
// file that is there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/common/sound_file.h"
#include "platform/common/tune_synth.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// Lets a reader blocked on the FIFO go (with end of file) if it is still held after a while, and says so.
class FifoWatch {
 public:
  explicit FifoWatch(std::string fifo) : fifo_(std::move(fifo)), thread_([this] { Watch(); }) {}
  ~FifoWatch() { Done(); }
  // Ends the watch; true when a reader had to be let go.
  bool Done() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    return released_;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!wake_.wait_for(hold, std::chrono::seconds(5), [this] { return done_; })) {
      // Opening the other end succeeds only while someone waits to read.
      const int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        released_ = true;
        close(fd);
      }
    }
  }
  std::string fifo_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool done_ = false, released_ = false;
  std::thread thread_;
};

TEST(SoundFont, OnlyARegularFileWithinItsBoundIsRead) {
  const char* installed = FindGeneralMidiSoundFont();
  ASSERT_NE(installed, nullptr) << "install timgm6mb-soundfont";
  char folder[] = "/tmp/pellox-soundfont-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder, fifo = dir + "/fifo.sf2", huge = dir + "/huge.sf2", empty = dir + "/empty.sf2",
                    garbage = dir + "/garbage.sf2";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The installed soundfont with zeros after it (sparse), past the bound, its RIFF size grown to match so
  // that FluidSynth would take it.
  const uint32_t hugeSize = static_cast<uint32_t>(FileSizeLimit(FileKind::SoundFont) + 2);
  fs::copy_file(installed, huge);
  fs::resize_file(huge, hugeSize);
  {
    std::fstream riff(huge, std::ios::in | std::ios::out | std::ios::binary);
    const uint32_t chunk = hugeSize - 8;
    const char size[4] = {char(chunk), char(chunk >> 8), char(chunk >> 16), char(chunk >> 24)};
    riff.seekp(4).write(size, 4);
  }
  std::ofstream{empty};

  std::ofstream(garbage) << std::string(4096, 'x');

  // Refused, the reason names the file and what is wrong with it.
  const struct {
    const char* name;
    std::string path;
    bool loads;
    std::string why;
  } cases[] = {
      {"the installed soundfont", installed, true, ""},
      {"a FIFO", fifo, false, "the soundfont " + fifo + " is a FIFO, not a regular file"},
      {"a folder", dir, false, "the soundfont " + dir + " is a folder, not a regular file"},
      {"a file past the bound", huge, false, "the soundfont " + huge + " is larger than 256 MiB"},
      {"an empty file", empty, false, "the soundfont " + empty + " cannot be loaded: "},
      {"a file of no soundfont", garbage, false, "the soundfont " + garbage + " cannot be loaded: Not a RIFF file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FifoWatch watch(fifo);
    const char* why = nullptr;
    EXPECT_EQ(TuneSynthOpen(kMixerRate, c.path.c_str(), &why), c.loads) << (why ? why : "");
    if (!c.loads) {
      EXPECT_EQ(std::string(why ? why : "").substr(0, c.why.size()), c.why);
    }
    EXPECT_FALSE(watch.Done()) << "the soundfont's reader waited on the FIFO";
    TuneSynthClose();
  }
  fs::remove_all(dir);
}

// The search takes the first place that holds a readable soundfont; where none does, it names the first
// file that stands in one of the places but cannot be read, and what is wrong with it.
TEST(SoundFont, TheSearchSaysWhatIsWrongWithASoundFontThatIsThere) {
  const char* installed = FindGeneralMidiSoundFont();
  ASSERT_NE(installed, nullptr) << "install timgm6mb-soundfont";
  char folder[] = "/tmp/pellox-soundfont-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder, fifo = dir + "/TimGM6mb.sf2", missing = dir + "/default-GM.sf2";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string problem = "unchanged";
  const char* const fifoFirst[] = {missing.c_str(), fifo.c_str(), dir.c_str()};
  EXPECT_EQ(FindSoundFont(fifoFirst, 3, &problem), nullptr);
  EXPECT_EQ(problem, fifo + ": a FIFO, not a regular file");
  const char* const thenInstalled[] = {fifo.c_str(), installed};
  EXPECT_STREQ(FindSoundFont(thenInstalled, 2, &problem), installed);
  EXPECT_EQ(problem, "");
  const char* const noneThere[] = {missing.c_str()};
  EXPECT_EQ(FindSoundFont(noneThere, 1, &problem), nullptr);
  EXPECT_EQ(problem, "") << "nothing is there: the package is missing";
  fs::remove_all(dir);
}

}  // namespace
