// The sound slots over a fake mixer that records what it is asked to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_support.h"
#include "platform/backend.h"
#include "shell/sound.h"

namespace {

std::vector<std::string> s_Calls;
int s_NextToken = 0;
bool s_OpenFails = false;
char s_Tokens[64];

std::string Name(Sound* s) { return std::to_string(reinterpret_cast<char*>(s) - s_Tokens); }
bool FakeOpen() { return !s_OpenFails; }
Sound* FakeLoad(const char* path, bool isMidi) {
  if (std::string(path).find("missing") != std::string::npos) return nullptr;
  Sound* s = reinterpret_cast<Sound*>(&s_Tokens[s_NextToken++]);
  s_Calls.push_back(std::string(isMidi ? "loadMidi " : "loadWav ") + path + " -> " + Name(s));
  return s;
}
void FakeFree(Sound* s) { s_Calls.push_back("free " + Name(s)); }
void FakeMusic(Sound* s) { s_Calls.push_back("music " + Name(s)); }
void FakeEffect(Sound* s) { s_Calls.push_back("effect " + Name(s)); }
void FakeStop() { s_Calls.push_back("stop"); }
void FakeClose() { s_Calls.push_back("close"); }
const AudioBackend kFake = {FakeOpen, FakeLoad, FakeFree, FakeMusic, FakeEffect, FakeStop, FakeClose};

class SoundSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    window = &InstallRecordingWindow();
    InstallAudioBackend(&kFake);
    s_OpenFails = false;
    s_NextToken = 0;
    ASSERT_TRUE(InitMusic());
    StopAndFreeSounds();
    s_Calls.clear();
  }
  void TearDown() override { StopAndFreeSounds(); }
  RecordedWindow* window = nullptr;
};

TEST_F(SoundSlots, LoadingASlotAgainReleasesWhatItHeld) {
  EXPECT_TRUE(LoadSound(27, "mid/fld.mid", true));
  EXPECT_TRUE(LoadSound(27, "mid/fld.mid", true));
  EXPECT_TRUE(LoadSound(3, "wav/shoot.wav", false));
  PlayMusic(27);
  PlayEffect(3);
  EXPECT_EQ(s_Calls, (std::vector<std::string>{"loadMidi mid/fld.mid -> 0", "free 0", "loadMidi mid/fld.mid -> 1",
                                               "loadWav wav/shoot.wav -> 2", "music 1", "effect 2"}));
  EXPECT_TRUE(window->errors.empty());
}

TEST_F(SoundSlots, AFailedLoadLeavesTheSlotEmptyAndNamesIt) {
  ASSERT_TRUE(LoadSound(8, "wav/b_lost.wav", false));
  EXPECT_FALSE(LoadSound(8, "wav/missing.wav", false));
  EXPECT_EQ(g_Segments[8], nullptr);
  PlayEffect(8);
  PlayMusic(0);  // never loaded
  EXPECT_EQ(s_Calls, (std::vector<std::string>{"loadWav wav/b_lost.wav -> 0", "free 0"}));
  EXPECT_EQ(window->errors, (std::vector<std::string>{reinterpret_cast<const char*>(u8"8 音ファイルのロードに失敗")}));
}

TEST_F(SoundSlots, ShutDownStopsThenFreesEverySlot) {
  LoadSound(1, "wav/chg.wav", false);
  LoadSound(31, "mid/planet.mid", true);
  s_Calls.clear();
  EXPECT_TRUE(StopAndFreeSounds());
  EXPECT_TRUE(CloseMusic());
  EXPECT_EQ(s_Calls, (std::vector<std::string>{"stop", "free 0", "free 1", "close"}));
  for (Sound* s : g_Segments) EXPECT_EQ(s, nullptr);
}

TEST_F(SoundSlots, AnUnusableMixerEndsStartUpWithItsText) {
  s_OpenFails = true;
  EXPECT_FALSE(InitMusic());
  EXPECT_EQ(window->errors,
            (std::vector<std::string>{reinterpret_cast<const char*>(u8"DirectMusicPerformance8の初期化に失敗")}));
}

}  // namespace
