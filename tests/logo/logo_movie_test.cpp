// The logo and movie scenes on their globals: the logo's length, and the movie's end by its own event or
// by START, with a scripted movie.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/movie.h"

extern int32_t g_LogoAlpha;
extern int32_t g_LogoAlphaStep;

namespace {

// Shared by the callbacks below: they count calls here, and a test sets completePending to make
// the movie report its end.
struct ScriptedMovie {
  int opens = 0, runs = 0, stops = 0;
  bool completePending = false;
} g_Script;
Movie* const kMovie = reinterpret_cast<Movie*>(&g_Script);

const MovieBackend kScriptedMovies = {
    [](const char*) {
      ++g_Script.opens;
      return kMovie;
    },
    [](Movie*) { ++g_Script.runs; },
    [](Movie*) { ++g_Script.stops; },
    [](Movie*, bool) {},
    [](Movie*, int32_t* code) {
      if (!g_Script.completePending) return false;
      // The event is handed out once, so a caller that polls until false comes to an end.
      g_Script.completePending = false;
      *code = MOVIE_EVENT_COMPLETE;
      return true;
    },
    [](Movie*) {},
};

// One frame as the frame routine runs it, for the two scenes here.
void Frame() {
  // The scene number is read once per call: a start scene runs its init and its first frame
  // together, while a scene set during the call waits for the next one.
  switch (g_FrameNo) {
    case SCENE_LOGO:
      InitLogoScene(nullptr);
      [[fallthrough]];
    case SCENE_LOGO_FRAMES:
      RunLogoScene(nullptr);
      break;
    case SCENE_MOVIE:
      InitMovieScene(nullptr);
      [[fallthrough]];
    case SCENE_MOVIE_FRAMES:
      RunMovieScene(nullptr);
      break;
    default:
      break;
  }
}

class LogoMovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Script = {};
    InstallMovieBackend(&kScriptedMovies);
    g_InputDeviceCount = 1;
    g_Input[0] = {};
    g_LogoAlpha = 0;
    g_LogoAlphaStep = 1;
    g_PresentSuspended = 0;
  }
  void TearDown() override {
    // Comes before the backend is removed, while the callbacks that belong to the handle are still
    // installed.
    ReleaseMovie();
    InstallMovieBackend(nullptr);
  }
};

TEST_F(LogoMovieTest, TheLogoRunsFiveHundredElevenFramesThenStartsTheMovie) {
  g_FrameNo = SCENE_LOGO;
  int frames = 0;
  int peakFrame = -1;
  while (g_FrameNo != SCENE_MOVIE && frames < 1000) {
    // Read before the frame changes it: frame 1 sees 0 and frame n sees n - 1 on the way up, so
    // 255 falls on frame 256; 255 frames more make 511.
    int32_t drawn = g_LogoAlpha;
    Frame();
    ++frames;
    if (drawn == 255) peakFrame = frames;
  }
  EXPECT_EQ(frames, 511);
  EXPECT_EQ(peakFrame, 256);
}

TEST_F(LogoMovieTest, StartEndsTheLogoButTheMovieNeedsAFreshPress) {
  g_FrameNo = SCENE_LOGO;
  Frame();
  g_Input[0].START = 0x80;
  Frame();
  ASSERT_EQ(g_FrameNo, SCENE_MOVIE);
  // This one call also runs the first movie frame, so a START still held would show up as a stop.
  Frame();  // the movie start clears the held START
  EXPECT_EQ(g_FrameNo, SCENE_MOVIE_FRAMES);
  EXPECT_EQ(g_PresentSuspended, 1);
  EXPECT_EQ(g_Script.opens, 1);
  EXPECT_EQ(g_Script.runs, 1);
  EXPECT_EQ(g_Script.stops, 0);
}

struct MovieEnd {
  const char* name;
  bool complete, start;
};

TEST_F(LogoMovieTest, TheMovieEndsOnceByItsEventOrStart) {
  const MovieEnd cases[] = {{"its end event", true, false}, {"START", false, true}, {"both in one frame", true, true}};
  for (const MovieEnd& c : cases) {
    SCOPED_TRACE(c.name);
    g_Script = {};
    g_FrameNo = SCENE_MOVIE;
    // The first call opens the movie; the other four show that it goes on without an event or
    // START.
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(g_FrameNo, SCENE_MOVIE_FRAMES);
    g_Script.completePending = c.complete;
    if (c.start) g_Input[0].START = 0x80;
    Frame();
    EXPECT_EQ(g_FrameNo, SCENE_TITLE);
    EXPECT_EQ(g_PresentSuspended, 0);
    EXPECT_EQ(g_Script.stops, 1);
    EXPECT_EQ(g_Input[0].START, c.start ? 0x80 : 0);  // left for the title's start to clear
    // Keeps this case's START out of the next one.
    g_Input[0] = {};
    ReleaseMovie();
  }
}

}  // namespace
