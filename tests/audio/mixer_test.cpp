// The sound slots on the real mixer, run on SDL's disk driver and measured on what it mixes.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_support.h"
#include "platform/backend.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "support/headless_game.h"
#include "support/records.h"

namespace {

using Mixer = RealMixerTest;

// The tune is as long as its single note, so it starts over every 0.5 s. The four windows, from
// 2.0 s to 3.95 s, each lie inside one pass and keep 50 ms away from its ends, where the note
// stops and is struck again.
TEST_F(Mixer, MusicStartsOverFromItsBeginningForever) {
  const std::string tune = Scratch(".mid");
  WriteNoteMidi(tune, 73, 69, 0.5);  // flute A4 for half a second, then the end of the tune
  ASSERT_TRUE(LoadSound(MUSIC_TITLE, tune.c_str(), true));
  PlayMusic(MUSIC_TITLE);
  const double start = Now();
  ASSERT_TRUE(capture.WaitFor(start + 4.2));
  // Played once, the note would have died away long before; looping, every period sounds alike.
  for (double t = 2.0; t < 4.0; t += 0.5) {
    EXPECT_GT(capture.Tone(440, start + t + 0.05, start + t + 0.45), 250) << "at " << t << " s";
  }
}

// The pitches lie far apart, so Tone can measure the old tune, the new tune and the effect
// separately in one mix.
TEST_F(Mixer, EffectsMixOverMusicAndNewMusicReplacesOld) {
  const std::string tuneA = Scratch("_a.mid"), tuneB = Scratch("_b.mid"), effect = Scratch(".wav");
  WriteNoteMidi(tuneA, 73, 57, 1.0);  // 220 Hz
  WriteNoteMidi(tuneB, 73, 76, 1.0);  // 659 Hz
  WriteToneWav(effect, 1000, 0.5, 0.5);
  ASSERT_TRUE(LoadSound(MUSIC_MENU, tuneA.c_str(), true));
  ASSERT_TRUE(LoadSound(MUSIC_STAGE_SELECT, tuneB.c_str(), true));
  ASSERT_TRUE(LoadSound(SOUND_SHOT, effect.c_str(), false));

  PlayMusic(MUSIC_MENU);
  PlayEffect(SOUND_SHOT);
  PlayEffect(SOUND_SHOT);  // the same effect twice at once is fine
  const double both = Now();
  ASSERT_TRUE(capture.WaitFor(both + 0.4));
  EXPECT_GT(capture.Tone(220, both + 0.1, both + 0.3), 250);
  // The effect lasts 0.5 s, so the window up to 0.3 s lies wholly inside it.
  EXPECT_GT(capture.Tone(1000, both + 0.1, both + 0.3), 10000);

  PlayMusic(MUSIC_STAGE_SELECT);  // no stop in between
  const double replaced = Now();
  ASSERT_TRUE(capture.WaitFor(replaced + 1.0));
  // This early window catches a pause at the change; the later pair shows that the new tune goes
  // on and the old one has died away.
  EXPECT_GT(capture.Tone(659.26, replaced + 0.02, replaced + 0.1), 250) << "no gap at the change";
  EXPECT_GT(capture.Tone(659.26, replaced + 0.6, replaced + 0.9), 250);
  EXPECT_LT(capture.Tone(220, replaced + 0.6, replaced + 0.9), 50);
}

TEST_F(Mixer, StopAllSilencesMusicAndEffects) {
  const std::string tune = Scratch(".mid"), effect = Scratch(".wav");
  WriteNoteMidi(tune, 19, 60, 1.0);  // organ
  // At two seconds the effect would still be sounding through nearly all of the window measured
  // after the stop, and the tune loops, so silence there has to come from StopAllSounds.
  WriteToneWav(effect, 1000, 2.0, 0.5);
  ASSERT_TRUE(LoadSound(MUSIC_HOWTO, tune.c_str(), true));
  ASSERT_TRUE(LoadSound(SOUND_ROUND_READY, effect.c_str(), false));
  PlayMusic(MUSIC_HOWTO);
  PlayEffect(SOUND_ROUND_READY);
  const double playing = Now();
  ASSERT_TRUE(capture.WaitFor(playing + 0.5));
  EXPECT_GT(capture.Rms(playing + 0.2, playing + 0.5), 1000);

  StopAllSounds();
  const double stopped = Now();
  ASSERT_TRUE(capture.WaitFor(stopped + 1.0));
  // Exactly zero, not merely quiet: no release or reverb tail may be left. The first 0.1 s after
  // the stop is not measured.
  EXPECT_EQ(capture.Rms(stopped + 0.1, stopped + 1.0), 0);
}

TEST_F(Mixer, ATuneStartedAgainStartsOverAtOnce) {
  const std::string tune = Scratch(".mid");
  WriteNoteMidi(tune, 19, 60, 0.3, 0.7);  // organ for 0.3 s, then 0.7 s of rest
  ASSERT_TRUE(LoadSound(MUSIC_STAGE, tune.c_str(), true));
  // The passes start the tune from silence, then over itself while it plays, then after a stop;
  // the start below the loop again comes over a playing tune. Each restart over itself falls about
  // 0.6 s into the 1 s tune, in its rest. Had the old pass simply gone on, the window from 0.05 to
  // 0.25 s would be silent.
  for (bool stopFirst : {false, true, false}) {
    PlayMusic(MUSIC_STAGE);
    const double start = Now();
    ASSERT_TRUE(capture.WaitFor(start + 0.6));
    EXPECT_GT(capture.Rms(start + 0.05, start + 0.25), 400);
    EXPECT_LT(capture.Rms(start + 0.5, start + 0.6), 100);  // in the rest
    if (stopFirst) StopAllSounds();
  }
  PlayMusic(MUSIC_STAGE);
  const double last = Now();
  ASSERT_TRUE(capture.WaitFor(last + 0.25));
  EXPECT_GT(capture.Rms(last + 0.05, last + 0.25), 400);
}

// Without a device the game must still start: InitMusic succeeds, and the failure shows up as a
// single debug line instead of an error box.
TEST(MixerWithoutDevice, PlaysSilentAndSaysWhyOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  fake::InstallWindow();
  InstallAudioBackend(SdlMixerAudioBackend());
  ASSERT_TRUE(InitMusic());
  const std::vector<std::string> said = fake::Texts(RecordKind::Debug);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("silent"), std::string::npos) << said[0];

  const std::string tune = Scratch(".mid"), effect = Scratch(".wav");
  WriteNoteMidi(tune, 0, 60, 1.0);
  WriteToneWav(effect, 1000, 0.1, 0.5);
  EXPECT_TRUE(LoadSound(MUSIC_TITLE, tune.c_str(), true));
  EXPECT_TRUE(LoadSound(SOUND_SHOT, effect.c_str(), false));
  // Loading still looks at the file when there is no device, so a missing one is reported just as
  // it would be with sound.
  EXPECT_FALSE(LoadSound(SOUND_ROUND_READY, "wav/no-such-file.wav", false));
  PlayMusic(MUSIC_TITLE);
  PlayEffect(SOUND_SHOT);
  StopAllSounds();
  // The missing file is the only error, so playing and stopping without a device raised none.
  EXPECT_EQ(fake::Texts(RecordKind::Error), (std::vector<std::string>{ToUtf8(SoundLoadFailed(SOUND_ROUND_READY))}));
  EXPECT_TRUE(StopAndFreeSounds());
  EXPECT_TRUE(CloseMusic());
}

}  // namespace
