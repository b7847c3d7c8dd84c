// Every stop of a sounding effect, tune or movie track on the real mixer (SDL's disk driver), as the mix
// shows it: the wave fades to silence over a few milliseconds instead of stepping to it, and what starts with
// the stop starts at its own moment, at its own level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio_support.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "shell/frame.h"
#include "shell/scene_codes.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "support/headless_game.h"
#include "support/records.h"

namespace {

constexpr int kRate = 44100;
constexpr int64_t kMs = kRate / 1000;
constexpr int64_t kBlock = 1024;  // frames the mixer mixes at a time
constexpr double kLong = 20;      // seconds of the sounds that are stopped

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// How the mix went from a sound to silence after a stop.
struct StopShape {
  bool silent = false;  // it falls silent and stays so, 10 ms and more, to the end of the capture
  double level = 0;     // the sound's: root mean square of the 50 ms before the last 5 ms before the silence
  int step = 0;         // the step into the silence: the size of the last sample before it
  // How far the wave stands, in the 4 ms before the silence, above the steepest fade allowed: sounds that
  // fade out over 4 ms or more, ending by the silence, leave at most k / 176 of full scale k frames before it.
  int aboveFade = 0;
};

// stop: the capture's frame when the stop was asked for, or before (the mix in progress then comes after it).
StopShape ShapeOfStop(MixCapture& capture, int64_t stop) {
  const size_t at = 100 * kMs;  // the stop within what is read
  StopShape shape;
  if (stop < static_cast<int64_t>(at)) return shape;
  const std::vector<int16_t> s = capture.Samples(stop - static_cast<int64_t>(at), INT64_MAX);
  if (s.size() < at) return shape;
  size_t silence = s.size();
  while (silence > at && s[silence - 1] == 0) --silence;
  shape.silent = silence + 10 * kMs <= s.size();
  shape.level = Rms(s, silence - 55 * kMs, silence - 5 * kMs);
  shape.step = std::abs(s[silence - 1]);
  for (size_t k = 1; k <= 4 * kMs; ++k)
    shape.aboveFade = std::max(shape.aboveFade, std::abs(s[silence - k]) - static_cast<int>(k * 32768 / (4 * kMs)));
  return shape;
}

// Lets what plays sound that long.
void Sound(MixCapture& capture, double seconds) {
  EXPECT_TRUE(capture.WaitFor(double(capture.Position()) / kRate + seconds));
}

void ExpectFadedOut(const StopShape& shape) {
  ASSERT_GT(shape.level, 300) << "something sounded at the stop";
  EXPECT_TRUE(shape.silent) << "silence after the stop";
  EXPECT_LE(shape.aboveFade, 0) << "a step into silence, from " << shape.step;
}

class StopFades : public RealMixerTest {
 protected:
  void SetUp() override {
    RealMixerTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string effect = Scratch(".wav"), other = Scratch("_other.wav");
    const std::string organ = Scratch("_organ.mid"), resting = Scratch("_resting.mid"), flute = Scratch("_flute.mid");
    // Long enough to outlast any wait of a busy machine: the disk driver plays ten times faster than real time.
    WriteLevelWav(effect, kLong, 12000);
    WriteLevelWav(other, kLong, -5000);
    WriteNoteMidi(organ, 19, 96, kLong);          // high: its wave is never flat for long
    WriteNoteMidi(resting, 73, 69, 0.5, 0, 1.0);  // a flute, a second into the tune
    WriteNoteMidi(flute, 73, 81, 1.0);
    ASSERT_TRUE(LoadSound(SOUND_SHOT, effect.c_str(), false));
    ASSERT_TRUE(LoadSound(SOUND_ROUND_READY, other.c_str(), false));
    ASSERT_TRUE(LoadSound(MUSIC_HOWTO, organ.c_str(), true));
    ASSERT_TRUE(LoadSound(MUSIC_MENU, resting.c_str(), true));
    ASSERT_TRUE(LoadSound(MUSIC_TITLE, flute.c_str(), true));
  }
};

// The movie's track at one level.
void QueueTrack(int level) {
  const int frames = static_cast<int>(kLong * kRate);
  const std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2, static_cast<int16_t>(level));
  AudioQueueStream(pcm.data(), frames);
}

struct StopCase {
  const char* name;
  std::function<void()> play;
  std::function<void()> stop;  // as the game stops it
  bool quits;                  // the stop closes the mixer, and the capture ends with it
};

TEST_F(StopFades, EveryStopOfASoundingSoundFadesItOut) {
  const StopCase cases[] = {
      {"an effect, at a scene change", [] { PlayEffect(SOUND_SHOT); }, StopAllSounds, false},
      {"the tune, at a scene change", [] { PlayMusic(MUSIC_HOWTO); }, StopAllSounds, false},
      {"the movie's track, at a scene change", [] { QueueTrack(9000); }, StopAllSounds, false},
      {"the movie's track, as the movie is skipped", [] { QueueTrack(9000); }, [] { AudioQueueStream(nullptr, -1); },
       false},
      {"the tune, replaced by one that rests at first", [] { PlayMusic(MUSIC_HOWTO); }, [] { PlayMusic(MUSIC_MENU); },
       false},
      {"an effect, loaded again while it sounds", [] { PlayEffect(SOUND_SHOT); },
       [] { LoadSound(SOUND_SHOT, Scratch(".wav").c_str(), false); }, false},
      {"the tune, loaded again while it plays", [] { PlayMusic(MUSIC_HOWTO); },
       [] { LoadSound(MUSIC_HOWTO, Scratch("_organ.mid").c_str(), true); }, false},
      // Last, as it closes the mixer: the movie's end, every sound's stop and release, and the close.
      {"everything, at the quit",
       [] {
         PlayMusic(MUSIC_HOWTO);
         PlayEffect(SOUND_ROUND_READY);
         QueueTrack(6000);
       },
       [] {
         AudioQueueStream(nullptr, -1);
         StopAndFreeSounds();
         CloseMusic();
       },
       true},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.play();
    Sound(capture, 0.3);
    const int64_t stop = capture.Position();
    c.stop();
    if (!c.quits) Sound(capture, 0.2);
    ExpectFadedOut(ShapeOfStop(capture, stop));
    StopAllSounds();  // what the stop started (the tune that rests) is no part of the next case
  }
}

TEST_F(StopFades, WhatStartsWithTheStopStartsAtItsOwnMomentAndLevel) {
  PlayEffect(SOUND_SHOT);
  PlayMusic(MUSIC_HOWTO);
  Sound(capture, 0.3);
  const int64_t stop = capture.Position();
  StopAllSounds();
  PlayEffect(SOUND_ROUND_READY);
  const int64_t started = capture.Position();
  Sound(capture, 0.2);
  // The old effect and tune fade out while the new effect plays: once they are gone, from the mix after the
  // one under way when it started at the latest, the new one is heard alone, untouched by their fade.
  const std::vector<int16_t> s = capture.Samples(stop, started + 200 * kMs);
  size_t alone = s.size();
  for (size_t i = s.size(); i > 0 && s[i - 1] == -5000; --i) alone = i - 1;
  EXPECT_LE(alone, static_cast<size_t>(started - stop + 2 * kBlock)) << "the new effect alone, at its own level";

  // A tune started with a stop begins with the mix after it, as it does without one.
  StopAllSounds();
  PlayMusic(MUSIC_TITLE);
  const int64_t again = capture.Position();
  Sound(capture, 0.2);
  const double from = double(again + 2 * kBlock) / kRate;
  EXPECT_GT(capture.Tone(880, from, from + 0.08), 250) << "the flute's A";
}

// The whole game on the real mixer, its own sounds: the ball menu's choice stops the menu's tune and the
// choice's effect, and the quit whatever plays then.
using GameStops = GameTest;

TEST_F(GameStops, TheBallMenusChoiceAndTheQuitFadeTheirSoundsOut) {
  UseDiskAudio(Scratch(".raw"));
  game.Options().audio = SdlMixerAudioBackend();
  ASSERT_TRUE(game.Start());
  MixCapture capture;
  capture.Start();
  auto stops = [&] {
    const std::vector<std::string> sounds = game.Sounds();
    return std::count(sounds.begin(), sounds.end(), StoppedAll());
  };
  g_FrameNo = SCENE_TITLE;
  game.RunFrames(2);
  game.Press(HeadlessKey::Return);
  game.RunFrames(1);
  game.Release(HeadlessKey::Return);
  ASSERT_LT(game.RunUntil([] { return g_FrameNo == SCENE_MENU_FRAMES; }, 600), 600);
  game.RunFrames(90);  // the menu's fade-in
  Sound(capture, 1.0);

  game.Press(HeadlessKey::Return);
  game.RunFrames(1);
  game.Release(HeadlessKey::Return);
  const auto before = stops();
  int64_t choice = 0;
  for (int frame = 0; frame < 100 && stops() == before; ++frame) {
    choice = capture.Position();
    game.RunFrames(1);
  }
  ASSERT_EQ(stops(), before + 1) << "the choice stops every sound";
  Sound(capture, 0.2);
  {
    SCOPED_TRACE("the ball menu's choice");
    ExpectFadedOut(ShapeOfStop(capture, choice));
  }

  ASSERT_LT(game.RunUntil([] { return g_FrameNo == SCENE_STAGE_SELECT_FRAMES; }, 10), 10);
  game.RunFrames(5);  // the stage select's tune starts
  Sound(capture, 1.5);
  const int64_t quit = capture.Position();
  game.Close();
  capture.Stop();
  SCOPED_TRACE("the quit");
  ExpectFadedOut(ShapeOfStop(capture, quit));
}

}  // namespace
