// The logo movie through the FFmpeg player, on a controlled clock, a device that records what is presented
// and an audio service that records the sound track.
#include "shell/movie.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "movie/movie_support.h"
#include "platform/backend.h"

namespace {

std::string Scratch(const std::string& suffix) {
  return std::string(PELLOX_BINARY_DIR) + "/test_movie_" + std::to_string(::getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
}

std::vector<char> Bytes(const std::string& path) {
  std::vector<char> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
  }
  return bytes;
}

// Polls the movie as the movie scene does, one poll every `stepMs`, until the end event or `limitMs`.
// Returns the elapsed time of the end event, or -1.
int RunToEnd(MovieRig& rig, uint32_t stepMs, uint32_t limitMs) {
  const uint32_t start = rig.now;
  for (uint32_t elapsed = 0; elapsed <= limitMs; elapsed += stepMs) {
    rig.now = start + elapsed;
    int32_t code = 0;
    if (MovieGetEvent(g_MediaEvent, &code)) {
      EXPECT_EQ(code, MOVIE_EVENT_COMPLETE);
      int32_t again = 0;
      EXPECT_FALSE(MovieGetEvent(g_MediaEvent, &again)) << "the end is reported once";
      return static_cast<int>(elapsed);
    }
  }
  return -1;
}

struct PaceCase {
  uint32_t stepMs;
  const char* movie;
  bool soundHeard;
};

TEST(MoviePlayback, ShowsEachFrameWhenDueAndEndsAfterItsLength) {
  for (const PaceCase& c : {PaceCase{10, "grey_320.mpg", true}, PaceCase{130, "grey_320.mpg", true},
                            PaceCase{10, "grey_320_sound.mpg", true}, PaceCase{10, "grey_320_sound.mpg", false}}) {
    SCOPED_TRACE(testing::Message() << "poll every " << c.stepMs << " ms, " << c.movie
                                    << (c.soundHeard ? "" : ", no sound device"));
    MovieRig& rig = InstallMovieRig();
    rig.soundHeard = c.soundHeard;
    const uint32_t start = rig.now;
    PlayMovie(TestMovie(c.movie).c_str());  // one second, 40 ms a frame
    ASSERT_NE(g_MediaEvent, nullptr);
    const int end = RunToEnd(rig, c.stepMs, 5000);
    // The end comes at the first poll once the last frame has had its 40 ms.
    EXPECT_GE(end, 1000);
    EXPECT_LT(end, 1000 + static_cast<int>(c.stepMs));

    ASSERT_FALSE(rig.presents.empty());
    EXPECT_EQ(rig.presents[0].timeMs, start);
    int last = -1;
    for (const Presented& p : rig.presents) {
      EXPECT_EQ(p.width, 640);
      EXPECT_EQ(p.height, 480);
      // The frame due at that time, each shown once; late frames are passed over.
      EXPECT_EQ(p.frame, std::min(24, static_cast<int>(p.timeMs - start) / 40)) << "at " << p.timeMs - start << " ms";
      EXPECT_GT(p.frame, last);
      last = p.frame;
    }
    EXPECT_EQ(last, 24);
    if (c.stepMs == 10) {
      EXPECT_EQ(rig.presents.size(), 25u);
    }
    ReleaseMovie();
  }
}

TEST(MoviePlayback, StoppedOrHiddenItPresentsNothing) {
  MovieRig& rig = InstallMovieRig();
  PlayMovie(TestMovie("grey_160.mpg").c_str());
  int32_t code;
  EXPECT_FALSE(MovieGetEvent(g_MediaEvent, &code));
  ASSERT_EQ(rig.presents.size(), 1u);
  MovieStop(g_MediaControl);
  rig.now += 2000;
  EXPECT_FALSE(MovieGetEvent(g_MediaEvent, &code));
  MovieRun(g_MediaControl);  // on from where it stopped
  MovieSetVisible(g_VideoWindow, false);
  rig.now += 500;
  EXPECT_FALSE(MovieGetEvent(g_MediaEvent, &code));
  EXPECT_EQ(rig.presents.size(), 1u);
  rig.now += 500;
  EXPECT_TRUE(MovieGetEvent(g_MediaEvent, &code));
  ReleaseMovie();
}

// The sound track's 440 Hz tone starts at the time of frame 10; it is heard then, wherever the file puts the
// sound on its own clock, and stays in step when the game is held up or stops the movie for a while.
struct SyncCase {
  const char* name;
  const char* movie;
  int stallFromMs, stallToMs;  // no poll in between
  bool stopInStall;            // the movie is stopped over the stall instead
  int onsetMs;                 // when the tone is first heard, after the movie's start
};

TEST(MoviePlayback, TheSoundTrackIsHeardWithThePicture) {
  const SyncCase cases[] = {
      {"together", "tone_together.mpg", 0, 0, false, 400},
      {"sound starting before the picture", "tone_audio_early.mpg", 0, 0, false, 400},
      {"sound starting after the picture", "tone_audio_late.mpg", 0, 0, false, 400},
      // The queue runs dry; the track skips to where the picture is, mid-tone.
      {"the game held up over the tone's start", "tone_audio_early.mpg", 200, 500, false, 500},
      // The tone's time comes 300 ms later, with frame 10's.
      {"stopped for 300 ms", "tone_audio_early.mpg", 200, 500, true, 700},
  };
  for (const SyncCase& c : cases) {
    SCOPED_TRACE(c.name);
    MovieRig& rig = InstallMovieRig();
    const uint32_t start = rig.now;
    PlayMovie(TestMovie(c.movie).c_str());
    ASSERT_NE(g_MediaEvent, nullptr);
    int32_t code = 0;
    bool ended = false;
    for (int elapsed = 0; elapsed <= 3000 && !ended; elapsed += 10) {
      rig.now = start + elapsed;
      if (elapsed > c.stallFromMs && elapsed < c.stallToMs) continue;
      if (c.stopInStall && elapsed == c.stallFromMs) MovieStop(g_MediaControl);
      if (c.stopInStall && elapsed == c.stallToMs) MovieRun(g_MediaControl);
      ended = MovieGetEvent(g_MediaEvent, &code);
    }
    EXPECT_TRUE(ended);
    auto loud =
        std::find_if(rig.sound.begin(), rig.sound.end(), [](const Heard& h) { return std::abs(h.left) > 2000; });
    ASSERT_NE(loud, rig.sound.end()) << "the tone is never heard";
    // Within a poll of the game, and a good deal closer than the eye can tell.
    EXPECT_NEAR(loud->timeMs - start, c.onsetMs, 12);
    if (!c.stallToMs) {
      auto shown =
          std::find_if(rig.presents.begin(), rig.presents.end(), [](const Presented& p) { return p.frame == 10; });
      ASSERT_NE(shown, rig.presents.end());
      EXPECT_EQ(static_cast<int>(shown->timeMs - start), c.onsetMs);
      EXPECT_NEAR(rig.sound.front().timeMs, start, 1) << "the track is queued from the movie's start";
    }
    // The track does not outlast the picture by more than the little queued ahead.
    EXPECT_LT(rig.sound.back().timeMs - start, 1000 + c.stallToMs - c.stallFromMs + 150);
    ReleaseMovie();
  }
}

// What opening a movie or one poll of it may read of its file: little enough that no movie holds up the game.
constexpr int64_t kMostReadAtOnce = 1 << 20;

// Bytes this process has read from files so far.
int64_t BytesRead() {
  std::FILE* f = std::fopen("/proc/self/io", "r");
  long long bytes = -1;
  if (f) {
    if (std::fscanf(f, "rchar: %lld", &bytes) != 1) bytes = -1;
    std::fclose(f);
  }
  return bytes;
}

// Polls the movie every 10 ms, as the movie scene does, to its end or `limitMs`; the elapsed time of the end
// event, or -1. Each poll reads less than kMostReadAtOnce of the file.
int PollToEnd(MovieRig& rig, int limitMs) {
  const uint32_t start = rig.now;
  for (int elapsed = 0; elapsed <= limitMs; elapsed += 10) {
    rig.now = start + static_cast<uint32_t>(elapsed);
    const int64_t before = BytesRead();
    int32_t code = 0;
    const bool ended = MovieGetEvent(g_MediaEvent, &code);
    EXPECT_LT(BytesRead() - before, kMostReadAtOnce) << "read in the poll at " << elapsed << " ms";
    if (ended) return elapsed;
  }
  return -1;
}

// Sound read far ahead of the pictures is a broken stream: the movie is refused where it comes before the
// second picture, and ends where it comes later, with the pictures before it shown in time and none after it.
// Opening the movie and each poll read only a little of the file, however much sound comes in one go.
TEST(MoviePlayback, SoundFarAheadOfThePicturesBreaksTheStream) {
  struct FloodCase {
    const char* movie;
    bool soundHeard;
    int lastFrame;  // -1: refused
  };
  ASSERT_GE(BytesRead(), 0) << "/proc/self/io";
  for (const FloodCase& c :
       {FloodCase{"sound_flood_first.mpg", true, -1}, FloodCase{"sound_flood_first.mpg", false, -1},
        FloodCase{"sound_flood_later.mpg", true, 4}, FloodCase{"sound_flood_later.mpg", false, 4}}) {
    SCOPED_TRACE(testing::Message() << c.movie << (c.soundHeard ? "" : ", no sound device"));
    InstallErrorRecorder();
    MovieRig& rig = InstallMovieRig();
    rig.soundHeard = c.soundHeard;
    const std::string path = TestMovie(c.movie);
    const uint32_t start = rig.now;
    const int64_t before = BytesRead();
    PlayMovie(path.c_str());
    EXPECT_LT(BytesRead() - before, kMostReadAtOnce) << "read in opening";
    if (c.lastFrame < 0) {
      EXPECT_EQ(g_MediaEvent, nullptr);
      EXPECT_EQ(fake::Texts(RecordKind::Error),
                (std::vector<std::string>{reinterpret_cast<const char*>(u8"ムービーファイルが見つかりません")}));
    } else {
      ASSERT_NE(g_MediaEvent, nullptr);
      const int end = PollToEnd(rig, 5000);
      EXPECT_GE(end, c.lastFrame * 40);
      EXPECT_LT(end, 400) << "it ended only with its last picture";
      ASSERT_FALSE(rig.presents.empty());
      EXPECT_EQ(rig.presents.back().frame, c.lastFrame);
      for (const Presented& p : rig.presents) {
        if (p.frame < c.lastFrame) {
          EXPECT_EQ(static_cast<int>(p.timeMs - start), p.frame * 40);
        }
      }
    }
    const std::string said = "movie: " + path + ": has its sound too far ahead of its pictures\n";
    EXPECT_EQ(fake::Texts(RecordKind::Debug), std::vector<std::string>{said});
    ReleaseMovie();
  }
}

// A movie of 50,000 pictures all due at its start is decoded a part at each poll, and still plays to its end.
TEST(MoviePlayback, PicturesAllDueAtOnceTakeTheirTurnsOverThePolls) {
  ASSERT_GE(BytesRead(), 0) << "/proc/self/io";
  MovieRig& rig = InstallMovieRig();
  const int64_t before = BytesRead();
  PlayMovie(TestMovie("pictures_at_once.mpg").c_str());
  EXPECT_LT(BytesRead() - before, kMostReadAtOnce) << "read in opening";
  ASSERT_NE(g_MediaEvent, nullptr);
  EXPECT_GE(PollToEnd(rig, 60000), 0) << "never ended";
  ReleaseMovie();
}

// What the shell asks of the movie layer, in order.
std::vector<std::string> s_Calls;
const MovieBackend* s_Real = nullptr;
Movie* SpyOpen(const char* path) {
  Movie* m = s_Real->open(path);
  s_Calls.push_back(m ? "open" : "open failed");
  return m;
}
void SpyRun(Movie* m) { s_Calls.push_back("run"), s_Real->run(m); }
void SpyStop(Movie* m) { s_Calls.push_back("stop"), s_Real->stop(m); }
void SpyVisible(Movie* m, bool v) { s_Calls.push_back(v ? "show" : "hide"), s_Real->setVisible(m, v); }
bool SpyEvent(Movie* m, int32_t* code) { return s_Real->getEvent(m, code); }
void SpyRelease(Movie* m) { s_Calls.push_back("release"), s_Real->release(m); }
const MovieBackend kSpy = {SpyOpen, SpyRun, SpyStop, SpyVisible, SpyEvent, SpyRelease};

TEST(MoviePlayback, ReleaseHidesTheRunningMovieBeforeReleasingIt) {
  MovieRig& rig = InstallMovieRig();
  s_Real = FfmpegMovieBackend();
  InstallMovieBackend(&kSpy);
  s_Calls.clear();
  PlayMovie(TestMovie("grey_160.mpg").c_str());
  int32_t code;
  MovieGetEvent(g_MediaEvent, &code);
  rig.now += 300;
  MovieGetEvent(g_MediaEvent, &code);
  EXPECT_TRUE(ReleaseMovie());
  EXPECT_EQ(s_Calls, (std::vector<std::string>{"open", "show", "run", "hide", "release"}));
  for (Movie* m : {g_GraphBuilder, g_MediaEvent, g_MediaControl, g_VideoWindow}) EXPECT_EQ(m, nullptr);
  EXPECT_TRUE(ReleaseMovie());  // nothing left to release
  EXPECT_EQ(s_Calls.size(), 5u);
}

TEST(MoviePlayback, ABrokenMovieGivesTheErrorBoxOrEnds) {
  const std::vector<char> bytes = Bytes(TestMovie("grey_320.mpg"));
  ASSERT_GT(bytes.size(), 10000u);
  enum class Make { Nothing, Bytes, Folder, Fifo, TooLarge };
  struct Cut {
    const char* name;
    Make make;
    size_t keep;  // of the bytes
    bool opens;
  };
  const Cut cuts[] = {
      {"missing", Make::Nothing, 0, false},
      {"header only", Make::Bytes, 40, false},
      {"first half", Make::Bytes, bytes.size() / 2, true},
      {"a hole in the middle", Make::Bytes, bytes.size(), true},
      {"garbage", Make::Bytes, 0, false},
      // Only a regular file within the bound is opened at all.
      {"a folder in its place", Make::Folder, 0, false},
      {"a FIFO in its place", Make::Fifo, 0, false},
      {"larger than any movie", Make::TooLarge, 0, false},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    const std::string path = Scratch(std::string("_") + std::to_string(&cut - cuts) + ".mpg");
    std::filesystem::remove_all(path);
    std::vector<char> kept(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut.keep));
    if (cut.name == std::string("a hole in the middle"))
      for (size_t i = kept.size() / 3; i < kept.size() / 3 + 4000; ++i) kept[i] = static_cast<char>(i * 37);
    if (cut.name == std::string("garbage")) kept.assign(20000, 0x5A);
    if (cut.make == Make::Bytes || cut.make == Make::TooLarge) {
      FILE* f = std::fopen(path.c_str(), "wb");
      if (!kept.empty()) std::fwrite(kept.data(), 1, kept.size(), f);
      std::fclose(f);
    }
    if (cut.make == Make::TooLarge) std::filesystem::resize_file(path, (size_t(64) << 20) + 1);  // sparse
    if (cut.make == Make::Folder) std::filesystem::create_directory(path);
    if (cut.make == Make::Fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    InstallErrorRecorder();
    MovieRig& rig = InstallMovieRig();
    PlayMovie(path.c_str());
    if (cut.opens) {
      ASSERT_NE(g_MediaEvent, nullptr);
      EXPECT_TRUE(fake::Texts(RecordKind::Error).empty());
      const int end = RunToEnd(rig, 10, 5000);
      EXPECT_GE(end, 0) << "never ended";
      EXPECT_LE(end, 1000);
    } else {
      EXPECT_EQ(g_MediaEvent, nullptr);
      EXPECT_EQ(fake::Texts(RecordKind::Error),
                (std::vector<std::string>{reinterpret_cast<const char*>(u8"ムービーファイルが見つかりません")}));
      int32_t code = 0;
      EXPECT_FALSE(MovieGetEvent(g_MediaEvent, &code));
      MovieStop(g_MediaControl);
    }
    ReleaseMovie();
    std::filesystem::remove_all(path);
  }
}

// The first bytes of an MPEG-1 program stream: a pack header of the MPEG-1 kind, then the video's sequence
// header with the picture size, and no MPEG-2 sequence extension anywhere.
struct StreamFacts {
  bool mpeg1Pack = false, mpeg2Video = false, mpegAudio = false;
  int width = 0, height = 0;
};
StreamFacts ReadStreamFacts(const std::vector<char>& data) {
  StreamFacts facts;
  const auto* b = reinterpret_cast<const unsigned char*>(data.data());
  const size_t n = data.size();
  facts.mpeg1Pack = n > 4 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0xBA && (b[4] & 0xF0) == 0x20;
  for (size_t i = 0; i + 7 < n; ++i) {
    if (b[i] != 0 || b[i + 1] != 0 || b[i + 2] != 1) continue;
    if (b[i + 3] == 0xB3 && !facts.width) {
      facts.width = (b[i + 4] << 4) | (b[i + 5] >> 4);
      facts.height = ((b[i + 5] & 0x0F) << 8) | b[i + 6];
    }
    if (b[i + 3] == 0xB5 && (b[i + 4] >> 4) == 1) facts.mpeg2Video = true;
    if (b[i + 3] == 0xC0) facts.mpegAudio = true;
  }
  return facts;
}

}  // namespace

TEST(GameMovie, TheLogoIsMpeg1Of640x480AndPlaysAboutFiveSeconds) {
  const std::string path = std::string(PELLOX_GAME_DIR) + "/mov/logo.mpg";
  const StreamFacts facts = ReadStreamFacts(Bytes(path));
  EXPECT_TRUE(facts.mpeg1Pack);
  EXPECT_FALSE(facts.mpeg2Video);
  EXPECT_EQ(facts.width, 640);
  EXPECT_EQ(facts.height, 480);
  EXPECT_TRUE(facts.mpegAudio) << "it has a sound track";

  MovieRig& rig = InstallMovieRig();
  PlayMovie(path.c_str());
  ASSERT_NE(g_MediaEvent, nullptr);
  const int end = RunToEnd(rig, 10, 20000);
  EXPECT_GE(end, 4000);
  EXPECT_LE(end, 6000);
  EXPECT_GT(rig.presents.size(), 100u);
  ReleaseMovie();

  // Its sound track plays from the movie's start to its end, at the level of the music (a peak of about 0.3),
  // and has died away before the picture ends.
  ASSERT_FALSE(rig.sound.empty());
  EXPECT_NEAR(rig.sound.front().timeMs, 1000, 1);
  EXPECT_GE(rig.sound.back().timeMs - 1000, end - 50);
  int peak = 0, tail = 0;
  for (const Heard& h : rig.sound) {
    const int level = std::max(std::abs(h.left), std::abs(h.right));
    peak = std::max(peak, level);
    if (h.timeMs - 1000 >= end - 50) tail = std::max(tail, level);
  }
  EXPECT_NEAR(peak / 32767.0, 0.3, 0.05);
  EXPECT_LT(tail, 100);
}
