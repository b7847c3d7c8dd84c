// The sound slots over the recording platform's mixer.
#include "shell/sound_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/sound.h"
#include "support/headless_game.h"
#include "support/recording_platform.h"
#include "support/records.h"

namespace {

std::vector<std::string> Errors() { return fake::Texts(RecordKind::Error); }

// A slot the game's table leaves empty.
constexpr int kNeverLoaded = 0;

class SoundSlots : public ::testing::Test {
 protected:
  // The slots are global and outlive a test, so they are emptied first. The records are cleared
  // last, which leaves each test only the calls it makes itself.
  void SetUp() override {
    fake::InstallWindow();
    fake::InstallAudio();
    ASSERT_TRUE(InitMusic());
    StopAndFreeSounds();
    fake::g_Records.clear();
  }
  // The sounds are freed while the recording platform that made them is still installed.
  void TearDown() override {
    StopAndFreeSounds();
    fake::Uninstall();
  }
};

TEST_F(SoundSlots, LoadingASlotAgainReleasesWhatItHeld) {
  EXPECT_TRUE(LoadSound(MUSIC_STAGE_SELECT, "mid/fld.mid", true));
  EXPECT_TRUE(LoadSound(MUSIC_STAGE_SELECT, "mid/fld.mid", true));
  EXPECT_TRUE(LoadSound(SOUND_PAUSE_CONFIRM, "wav/shoot.wav", false));
  PlayMusic(MUSIC_STAGE_SELECT);
  PlayEffect(SOUND_PAUSE_CONFIRM);
  // The freed entry stands before the second load: a slot lets go of its old sound first and does
  // not hold two at once.
  EXPECT_EQ(fake::Sounds(), (std::vector<std::string>{"sound load mid/fld.mid", Freed(MUSIC_STAGE_SELECT),
                                                      "sound load mid/fld.mid", "sound load wav/shoot.wav",
                                                      Played(MUSIC_STAGE_SELECT), Played(SOUND_PAUSE_CONFIRM)}));
  // The first load is what was freed, the second what plays.
  const std::vector<GameRecord>& r = fake::g_Records;
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[1].handle, r[0].handle);
  EXPECT_NE(r[2].handle, r[0].handle);
  // Record 4 is the music being played and record 2 the second load; equal handles show that the
  // slot holds the newer sound.
  EXPECT_EQ(r[4].handle, r[2].handle);
  EXPECT_TRUE(Errors().empty());
}

// The slot is filled first, so the failed load has something to lose: the old sound is released
// before the new file is tried and does not come back.
TEST_F(SoundSlots, AFailedLoadLeavesTheSlotEmptyAndNamesIt) {
  fake::g_Missing = {"wav/missing.wav"};
  ASSERT_TRUE(LoadSound(SOUND_BLOCK_BREAK, "wav/b_lost.wav", false));
  EXPECT_FALSE(LoadSound(SOUND_BLOCK_BREAK, "wav/missing.wav", false));
  EXPECT_EQ(g_Segments[SOUND_BLOCK_BREAK], nullptr);
  // Playing an empty slot, whether its load failed or it was never loaded, does nothing: the
  // records below hold no play.
  PlayEffect(SOUND_BLOCK_BREAK);
  PlayMusic(kNeverLoaded);
  EXPECT_EQ(fake::Sounds(), (std::vector<std::string>{"sound load wav/b_lost.wav", Freed(SOUND_BLOCK_BREAK),
                                                      "sound load wav/missing.wav -1"}));
  EXPECT_EQ(Errors(), (std::vector<std::string>{ToUtf8(SoundLoadFailed(SOUND_BLOCK_BREAK))}));
}

TEST_F(SoundSlots, ShutDownStopsThenFreesEverySlot) {
  LoadSound(SOUND_SHOT, "wav/chg.wav", false);
  LoadSound(MUSIC_STAGE, "mid/planet.mid", true);
  // Drops the two load records, so that the list below begins with the shutdown.
  fake::g_Records.clear();
  EXPECT_TRUE(StopAndFreeSounds());
  EXPECT_TRUE(CloseMusic());
  // The order matters: everything is stopped before any sound is freed, and the device closes
  // last, once no slot holds a sound.
  EXPECT_EQ(fake::Sounds(),
            (std::vector<std::string>{StoppedAll(), Freed(SOUND_SHOT), Freed(MUSIC_STAGE), "sound close"}));
  // The pointers are cleared as well, so the StopAndFreeSounds in TearDown finds nothing to free a
  // second time.
  for (Sound* s : g_Segments) EXPECT_EQ(s, nullptr);
}

TEST_F(SoundSlots, AnUnusableMixerEndsStartUpWithItsText) {
  // SetUp has already opened the audio once; the flag makes the next open fail, so the InitMusic
  // below is the one that reports.
  fake::g_AudioOpenFails = true;
  EXPECT_FALSE(InitMusic());
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{reinterpret_cast<const char*>(u8"DirectMusicPerformance8の初期化に失敗")}));
}

}  // namespace
