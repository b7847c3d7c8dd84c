// The headless backend as tests see it: the virtual clock, the draw record, the sound and file logs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/device.h"
#include "platform/files.h"
#include "shell/frame.h"
#include "shell/graphics.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"
#include "support/frame_no.h"
#include "support/headless_game.h"

namespace {

// Runs the game's shell on the headless platform and compares what it recorded with what the calls
// should have caused: clock readings, draws, pixels, sounds, error boxes, debug lines and file
// writes. A test sets its options first, because start-up takes them, then calls StartIdle, which
// starts the game and selects no scene so that frames add nothing of a scene's own. After that it
// runs whole frames or calls the drawing, sound and file functions directly, and reads the records
// back through the fixture's game object.
class BackendTest : public GameTest {
 protected:
  void StartIdle() {
    ASSERT_TRUE(game.Start());
    g_FrameNo = kNoScene;
  }
};

TEST_F(BackendTest, ClockMovesOnlyBySleepingAndWraps) {
  // 16 ms short of the 32-bit limit, so the 20 ms slept by two frames leave the clock at 4.
  game.Options().startTimeMs = 0xFFFFFFF0u;
  game.Options().calendarSeconds = 4242;
  StartIdle();
  // Taken before any frame runs, since another draw from the generator would shift the sequence;
  // srand below then restarts it for the comparison.
  int seeded = std::rand();
  std::srand(4242);
  EXPECT_EQ(seeded, std::rand());  // start-up seeded the generator with the calendar seconds

  // Read twice to show that reading alone does not advance the clock.
  EXPECT_EQ(PlatformTimeMs(), 0xFFFFFFF0u);
  EXPECT_EQ(PlatformTimeMs(), 0xFFFFFFF0u);
  game.RunFrames(1);
  EXPECT_EQ(g_FrameTime, 0xFFFFFFF0u);
  game.RunFrames(2);
  EXPECT_EQ(g_FrameTime, 0x00000004u);  // two sleeps of 10 ms later, across the wrap
  PlatformSleep(7);
  // The third frame took its time at 4 and then slept 10 ms, so the clock stood at 14 before these
  // 7.
  EXPECT_EQ(PlatformTimeMs(), 0x0000000Eu + 7);
}

TEST_F(BackendTest, RecordsEachFramesDrawsWithSlotCornersColourAndBlend) {
  StartIdle();
  WriteTinyPng("pic.png");
  ASSERT_EQ(LoadTexture(7, "pic.png", COLOUR_KEY_GREEN), 0);
  game.RecordDraws();
  SetSceneRenderStates();
  DeviceClear(0xFF000000u);
  SetQuadColour(0x80FF0000u);
  // Centre and half sizes: 320 - 320 = 0 to 320 + 320 = 640 across, 0 to 480 down, which gives the
  // corners checked below.
  DrawSprite(7, 320, 240, 320, 240, 0, 0, 1, 1);
  SetAdditiveBlend();
  DrawSpriteRotated(9, 100, 100, 10, 5, 3.14159265f / 2, 0, 0, 1, 1);

  std::vector<DrawRecord> draws = game.Draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_TRUE(draws[0].clear);
  EXPECT_EQ(draws[0].clearColour, 0xFF000000u);

  const DrawRecord& full = draws[1];
  EXPECT_FALSE(full.clear);
  EXPECT_EQ(full.slot, 7);
  EXPECT_EQ(full.quad[0].diffuse, 0x80FF0000u);
  const float corners[4][2] = {{0, 0}, {640, 0}, {640, 480}, {0, 480}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(full.quad[i].x, corners[i][0]) << i;
    EXPECT_EQ(full.quad[i].y, corners[i][1]) << i;
  }
  EXPECT_TRUE(full.state.alphaBlend);
  EXPECT_EQ(full.state.srcBlend, BLEND_SRCALPHA);
  EXPECT_EQ(full.state.destBlend, BLEND_INVSRCALPHA);
  EXPECT_EQ(full.state.alphaOp, ALPHAOP_MODULATE);

  const DrawRecord& turned = draws[2];
  EXPECT_EQ(turned.slot, -1);                      // slot 9 holds nothing
  EXPECT_EQ(turned.quad[0].diffuse, 0x80FF0000u);  // the colour stays as the last step left it
  EXPECT_EQ(turned.state.destBlend, BLEND_ONE);
  // The top-left offset (-10, -5) turns into (5, -10) about the centre (100, 100), hence 105 and
  // 90. The angle is a rounded float, so the comparison needs a tolerance.
  EXPECT_NEAR(turned.quad[0].x, 105.0f, 1e-4f);  // a quarter turn clockwise: top-left moves to upper right
  EXPECT_NEAR(turned.quad[0].y, 90.0f, 1e-4f);

  game.RunFrames(1);
  EXPECT_TRUE(game.Draws().empty());  // the frame drew nothing of its own
}

TEST_F(BackendTest, PixelsAreThoseOfTheLastPresentedFrame) {
  StartIdle();
  WriteTinyPng("red.png");
  ASSERT_EQ(LoadTexture(7, "red.png", COLOUR_KEY_GREEN), 0);
  SetSceneRenderStates();
  DeviceBeginScene();
  DeviceClear(0xFF000000u);
  DrawSprite(7, 160, 240, 160, 240, 0, 0, 1, 1);  // the left half
  DrawSprite(7, 480, 240, 10, -10, 0, 0, 1, 1);   // one negative half size: culled
  DeviceEndScene();
  DevicePresent();
  ASSERT_NE(game.FrontBuffer(), nullptr) << "the reference device keeps no frame";
  EXPECT_EQ(game.Pixel(0, 0), 0xFFFF0000u);
  // The left quad spans x 0 to 320 with its right edge excluded: column 319 is the last red one
  // and 320 is still the clear colour.
  EXPECT_EQ(game.Pixel(319, 479), 0xFFFF0000u);
  EXPECT_EQ(game.Pixel(320, 0), 0xFF000000u);
  // The middle of the culled quad, which would have covered this pixel had it been drawn.
  EXPECT_EQ(game.Pixel(480, 240), 0xFF000000u);
}

TEST_F(BackendTest, SoundFilesAreCheckedAsTheMixerChecksThem) {
  StartIdle();
  auto write = [](const char* path, std::string bytes) { std::ofstream(path, std::ios::binary) << bytes; };
  WriteEmptyWav("good.wav");
  // The lengths are given explicitly because the bytes contain zeros, where a plain C string would
  // end.
  write("header.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));  // a WAV's first bytes, nothing more
  // A 14-byte header announcing one track, then a 12-byte track that holds just its end-of-track
  // event.
  write("good.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xFF\x2F\0", 26));
  write("header.mid", std::string("MThd\0\0\0\x06", 8));
  struct Case {
    int slot;
    const char* path;
    bool midi, loads;
  } cases[] = {{SOUND_SHOT, "good.wav", false, true},         {SOUND_ROUND_READY, "header.wav", false, false},
               {MUSIC_TITLE, "good.mid", true, true},         {MUSIC_MENU, "header.mid", true, false},
               {MUSIC_STAGE_SELECT, "good.wav", true, false}, {SOUND_PAUSE_CONFIRM, "none.wav", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LoadSound(c.slot, c.path, c.midi), c.loads) << c.path;
    EXPECT_EQ(g_Segments[c.slot] != nullptr, c.loads) << c.path;
  }
  // One box for each failed load, in the order of the cases; the two good files add none.
  EXPECT_EQ(game.ErrorBoxes(),
            (std::vector<std::string>{SoundLoadFailed(SOUND_ROUND_READY), SoundLoadFailed(MUSIC_MENU),
                                      SoundLoadFailed(MUSIC_STAGE_SELECT), SoundLoadFailed(SOUND_PAUSE_CONFIRM)}));
  // With the mixer's own reasons.
  std::vector<std::string> said;
  for (const std::string& line : game.DebugLines())
    if (line.rfind("audio: ", 0) == 0) said.push_back(line);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "audio: header.wav (no format chunk)\n", "audio: header.mid (a broken header)\n",
                      "audio: good.wav (not a standard MIDI file)\n", "audio: none.wav (cannot be read)\n"}));

  PlayMusic(MUSIC_TITLE);
  PlayEffect(SOUND_SHOT);
  StopAllSounds();
  std::vector<std::string> calls = game.Sounds();
  // Guards the iterator arithmetic below, which compares just the last three calls.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{Played(MUSIC_TITLE, "good.mid"), Played(SOUND_SHOT, "good.wav"), StoppedAll()}));
}

TEST_F(BackendTest, FileWritesLandInTheGameFolderAndAreLogged) {
  StartIdle();
  EXPECT_TRUE(PlatformWriteFileAtomic("text/menu/clearC.txt", " 1 0", 4));
  EXPECT_FALSE(PlatformWriteFileAtomic("no/such/folder.txt", "x", 1));
  EXPECT_EQ(game.FileWrites(), (std::vector<std::string>{"text/menu/clearC.txt", "no/such/folder.txt"}));
  std::vector<GameRecord> writes = game.Records(RecordKind::File);
  // A write that succeeds records its byte count, a failed one -1; both are logged.
  EXPECT_EQ(writes[0].value, 4);
  EXPECT_EQ(writes[1].value, -1);
  std::ifstream written(dir.Path() + "/text/menu/clearC.txt");
  std::string content((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, " 1 0");
  // The game folder the tests are built against must not have received the write made in the
  // temporary one.
  std::ifstream original(PELLOX_GAME_DIR "/text/menu/clearC.txt");
  std::string kept((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
  EXPECT_NE(kept, " 1 0");
}

}  // namespace
