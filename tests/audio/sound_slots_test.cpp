// The sound slots over the recording platform's mixer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/sound.h"
#include "support/recording_platform.h"

namespace {

std::vector<std::string> Errors() { return fake::Texts(RecordKind::Error); }

class SoundSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::InstallWindow();
    fake::InstallAudio();
    ASSERT_TRUE(InitMusic());
    StopAndFreeSounds();
    fake::g_Records.clear();
  }
  void TearDown() override {
    StopAndFreeSounds();
    fake::Uninstall();
  }
};

TEST_F(SoundSlots, LoadingASlotAgainReleasesWhatItHeld) {
  EXPECT_TRUE(LoadSound(27, "mid/fld.mid", true));
  EXPECT_TRUE(LoadSound(27, "mid/fld.mid", true));
  EXPECT_TRUE(LoadSound(3, "wav/shoot.wav", false));
  PlayMusic(27);
  PlayEffect(3);
  EXPECT_EQ(fake::Sounds(),
            (std::vector<std::string>{"sound load mid/fld.mid", "sound free 27 mid/fld.mid", "sound load mid/fld.mid",
                                      "sound load wav/shoot.wav", "sound play-music 27 mid/fld.mid",
                                      "sound play-effect 3 wav/shoot.wav"}));
  // The first load is what was freed, the second what plays.
  const std::vector<GameRecord>& r = fake::g_Records;
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[1].handle, r[0].handle);
  EXPECT_NE(r[2].handle, r[0].handle);
  EXPECT_EQ(r[4].handle, r[2].handle);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SoundSlots, AFailedLoadLeavesTheSlotEmptyAndNamesIt) {
  fake::g_Missing = {"wav/missing.wav"};
  ASSERT_TRUE(LoadSound(8, "wav/b_lost.wav", false));
  EXPECT_FALSE(LoadSound(8, "wav/missing.wav", false));
  EXPECT_EQ(g_Segments[8], nullptr);
  PlayEffect(8);
  PlayMusic(0);  // never loaded
  EXPECT_EQ(fake::Sounds(), (std::vector<std::string>{"sound load wav/b_lost.wav", "sound free 8 wav/b_lost.wav",
                                                      "sound load wav/missing.wav -1"}));
  EXPECT_EQ(Errors(), (std::vector<std::string>{reinterpret_cast<const char*>(u8"8 音ファイルのロードに失敗")}));
}

TEST_F(SoundSlots, ShutDownStopsThenFreesEverySlot) {
  LoadSound(1, "wav/chg.wav", false);
  LoadSound(31, "mid/planet.mid", true);
  fake::g_Records.clear();
  EXPECT_TRUE(StopAndFreeSounds());
  EXPECT_TRUE(CloseMusic());
  EXPECT_EQ(fake::Sounds(), (std::vector<std::string>{StoppedAll(), "sound free 1 wav/chg.wav",
                                                      "sound free 31 mid/planet.mid", "sound close"}));
  for (Sound* s : g_Segments) EXPECT_EQ(s, nullptr);
}

TEST_F(SoundSlots, AnUnusableMixerEndsStartUpWithItsText) {
  fake::g_AudioOpenFails = true;
  EXPECT_FALSE(InitMusic());
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{reinterpret_cast<const char*>(u8"DirectMusicPerformance8の初期化に失敗")}));
}

}  // namespace
