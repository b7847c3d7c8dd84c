// The soundfont reaches FluidSynth only as a regular file within its bound: anything else in its place is
// refused at once, never waited for, and the music then plays silent.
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
  const std::string dir = folder, fifo = dir + "/fifo.sf2", huge = dir + "/huge.sf2", empty = dir + "/empty.sf2";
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

  const struct {
    const char* name;
    std::string path;
    bool loads;
  } cases[] = {
      {"the installed soundfont", installed, true}, {"a FIFO", fifo, false},         {"a folder", dir, false},
      {"a file past the bound", huge, false},       {"an empty file", empty, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FifoWatch watch(fifo);
    const char* why = nullptr;
    EXPECT_EQ(TuneSynthOpen(kMixerRate, c.path.c_str(), &why), c.loads) << (why ? why : "");
    EXPECT_FALSE(watch.Done()) << "the soundfont's reader waited on the FIFO";
    TuneSynthClose();
  }
  fs::remove_all(dir);
}

}  // namespace
