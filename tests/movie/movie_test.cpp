// The logo movie through the FFmpeg player, on a controlled clock and a device that records what is presented.
#include "shell/movie.h"

extern "C" {
#include <libavformat/avformat.h>
}
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "movie/movie_support.h"
#include "platform/backend.h"

namespace {

std::string Scratch(const std::string& suffix) {
  return std::string(PELLOX_BINARY_DIR) + "/test_movie_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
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
  bool withSound;
};

TEST(MoviePlayback, ShowsEachFrameWhenDueAndEndsAfterItsLength) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const PaceCase& c : {PaceCase{10, false}, PaceCase{130, false}, PaceCase{10, true}}) {
    SCOPED_TRACE(testing::Message() << "poll every " << c.stepMs << " ms" << (c.withSound ? ", with sound" : ""));
    const std::string path = Scratch(".mpg");
    ASSERT_TRUE(WriteTestMpeg(path, 25, 25, 320, 240, c.withSound));  // one second, 40 ms a frame
    MovieRig& rig = InstallMovieRig();
    const uint32_t start = rig.now;
    PlayMovie(path.c_str());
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
  const std::string path = Scratch(".mpg");
  ASSERT_TRUE(WriteTestMpeg(path, 25, 25, 160, 120, false));
  MovieRig& rig = InstallMovieRig();
  PlayMovie(path.c_str());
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
  const std::string path = Scratch(".mpg");
  ASSERT_TRUE(WriteTestMpeg(path, 25, 25, 160, 120, false));
  MovieRig& rig = InstallMovieRig();
  s_Real = FfmpegMovieBackend();
  InstallMovieBackend(&kSpy);
  s_Calls.clear();
  PlayMovie(path.c_str());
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
  const std::string whole = Scratch("_whole.mpg");
  ASSERT_TRUE(WriteTestMpeg(whole, 25, 25, 320, 240, false));
  std::vector<char> bytes;
  if (FILE* f = std::fopen(whole.c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
  }
  ASSERT_GT(bytes.size(), 10000u);
  struct Cut {
    const char* name;
    size_t from, to;  // the bytes kept
    bool opens;
  };
  const Cut cuts[] = {
      {"missing", 0, 0, false},
      {"header only", 0, 40, false},
      {"first half", 0, bytes.size() / 2, true},
      {"a hole in the middle", 0, bytes.size(), true},
      {"garbage", 0, 0, false},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    const std::string path = Scratch(std::string("_") + std::to_string(&cut - cuts) + ".mpg");
    std::remove(path.c_str());
    if (cut.name != std::string("missing")) {
      std::vector<char> kept(bytes.begin() + cut.from, bytes.begin() + cut.to);
      if (cut.name == std::string("a hole in the middle"))
        for (size_t i = kept.size() / 3; i < kept.size() / 3 + 4000; ++i) kept[i] = static_cast<char>(i * 37);
      if (cut.name == std::string("garbage")) kept.assign(20000, 0x5A);
      FILE* f = std::fopen(path.c_str(), "wb");
      std::fwrite(kept.data(), 1, kept.size(), f);
      std::fclose(f);
    }
    std::vector<std::string>& errors = InstallErrorRecorder();
    MovieRig& rig = InstallMovieRig();
    PlayMovie(path.c_str());
    if (cut.opens) {
      ASSERT_NE(g_MediaEvent, nullptr);
      EXPECT_TRUE(errors.empty());
      const int end = RunToEnd(rig, 10, 5000);
      EXPECT_GE(end, 0) << "never ended";
      EXPECT_LE(end, 1000);
    } else {
      EXPECT_EQ(g_MediaEvent, nullptr);
      EXPECT_EQ(errors,
                (std::vector<std::string>{reinterpret_cast<const char*>(u8"ムービーファイルが見つかりません")}));
      int32_t code = 0;
      EXPECT_FALSE(MovieGetEvent(g_MediaEvent, &code));
      MovieStop(g_MediaControl);
    }
    ReleaseMovie();
  }
}

}  // namespace

TEST(GameMovie, TheLogoIsMpeg1Of640x480AndPlaysAboutFiveSeconds) {
  const std::string path = std::string(PELLOX_GAME_DIR) + "/mov/logo.mpg";
  AVFormatContext* format = nullptr;
  ASSERT_EQ(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0);
  ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
  EXPECT_STREQ(format->iformat->name, "mpeg");
  const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  ASSERT_GE(video, 0);
  const AVCodecParameters* par = format->streams[video]->codecpar;
  EXPECT_EQ(par->codec_id, AV_CODEC_ID_MPEG1VIDEO);
  EXPECT_EQ(par->width, 640);
  EXPECT_EQ(par->height, 480);
  avformat_close_input(&format);

  MovieRig& rig = InstallMovieRig();
  PlayMovie(path.c_str());
  ASSERT_NE(g_MediaEvent, nullptr);
  const int end = RunToEnd(rig, 10, 20000);
  EXPECT_GE(end, 4000);
  EXPECT_LE(end, 6000);
  EXPECT_GT(rig.presents.size(), 100u);
  ReleaseMovie();
}
