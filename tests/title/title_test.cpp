// The title scene in the whole game on the headless backend: the shared media it loads (and the error
// texts of what is missing), the hint pulse, the fades and the exit to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/frame.h"
#include "shell/graphics.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "support/content_manifest.h"
#include "support/headless_game.h"

namespace {

namespace fs = std::filesystem;

void WriteTinyMidi(const std::string& path) {
  static const unsigned char kMidi[] = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                                        96,  'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kMidi), sizeof kMidi);
}

class TitleTest : public GameTest {
 protected:
  // Media of our own in the temporary folder (never through the links into the build's game folder).
  void SetUp() override {
    for (const char* d : {"img", "wav", "mid"}) {
      fs::remove_all(d);
      fs::create_directory(d);
    }
    WriteTinyPictures(".", kTitlePictures);
    for (const SoundFile& s : kSoundFiles) {
      if (s.isMidi)
        WriteTinyMidi(s.path);
      else
        WriteEmptyWav(s.path);
    }
  }
  // Started and switched to the title: frame 0 runs its start and first frame.
  void EnterTitle() {
    ASSERT_TRUE(game.Start());
    g_FrameNo = SCENE_TITLE;
    game.RecordDraws();
    game.RunFrames(1);
  }
  // The alpha of the hint strip (slot 33) drawn in the last frame; -1 when it was not drawn.
  int HintAlpha() const {
    for (const DrawRecord& d : game.Draws())
      if (!d.clear && d.slot == SLOT_HINT) return static_cast<int>(d.quad[0].diffuse >> 24);
    return -1;
  }
  int FadeAlpha() const {
    int alpha = -1;
    for (const DrawRecord& d : game.Draws())
      if (!d.clear && d.slot == SLOT_FADE) alpha = static_cast<int>(d.quad[0].diffuse >> 24);
    return alpha;
  }
  std::vector<std::string> SoundsSince(size_t from) const {
    std::vector<std::string> all = game.Sounds();
    return std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
  }
};

TEST_F(TitleTest, LoadsEverySharedPictureAndSoundIntoItsSlot) {
  EnterTitle();
  EXPECT_TRUE(game.ErrorBoxes().empty());
  std::vector<std::string> loaded;
  for (const GameRecord& r : game.Records(RecordKind::Texture))
    if (std::string(r.op) == "load") loaded.push_back(r.text);
  std::vector<std::string> expected;
  for (const SlotPicture& p : kTitlePictures) {
    expected.push_back(p.path);
    EXPECT_NE(g_Textures[p.slot], nullptr) << p.path;
  }
  EXPECT_EQ(loaded, expected);

  std::vector<std::string> loads, expectedLoads;
  for (const GameRecord& r : game.Records(RecordKind::Sound))
    if (std::string(r.op) == "load") loads.push_back(r.text);
  for (const SoundFile& s : kSoundFiles) expectedLoads.push_back(s.path);
  EXPECT_EQ(loads, expectedLoads);
  // Every slot of the table is filled, every other slot stays empty.
  for (int slot = 0; slot < kSoundSlots; ++slot)
    EXPECT_EQ(g_Segments[slot] != nullptr, SoundFileOf(slot) != nullptr) << slot;
  EXPECT_EQ(game.Sounds().back(), Played(MUSIC_TITLE));
}

TEST_F(TitleTest, MissingPicturesShowTheirTexts) {
  for (const char* p : {"menuCA", "doorHH", "title", "now"}) fs::remove(std::string("img/") + p + ".png");
  EnterTitle();
  EXPECT_EQ(game.ErrorBoxes(), (std::vector<std::string>{
                                   "no_3をテクスチャとして読み込めませんでした",
                                   "no_32をテクスチャとして読み込めませんでした",
                                   "titleをテクスチャとして読み込めませんでした",
                                   "nowをテクスチャとして読み込めませんでした",
                               }));
}

TEST_F(TitleTest, HintPulsesFromWhereItStoodAndTurnsAtBothEnds) {
  EnterTitle();
  std::vector<int> seen{HintAlpha()};
  for (int i = 1; i < 260; ++i) {
    game.RunFrames(1);
    seen.push_back(HintAlpha());
  }
  for (int i = 0; i < 260; ++i) {
    int k = i % 254;
    ASSERT_EQ(seen[static_cast<size_t>(i)], k <= 127 ? 2 * k : 2 * (254 - k)) << "frame " << i;
  }
}

TEST_F(TitleTest, EarliestStartFadesOutInOneFrameToTheMenu) {
  EnterTitle();
  EXPECT_EQ(FadeAlpha(), 252);
  size_t before = game.Sounds().size();
  game.Press(HeadlessKey::Return);
  game.RunFrames(1);
  EXPECT_EQ(FadeAlpha(), 255);
  EXPECT_EQ(g_FrameNo, SCENE_MENU);
  EXPECT_EQ(SoundsSince(before),
            (std::vector<std::string>{StoppedAll(), Played(SOUND_TITLE_START), StoppedAll(), Played(MUSIC_MENU)}));
}

TEST_F(TitleTest, StartAfterTheFadeInFadesOutOverEightyFiveFrames) {
  EnterTitle();
  game.RunFrames(90);
  EXPECT_EQ(FadeAlpha(), -1);
  game.Press(HeadlessKey::Return);
  game.RunFrames(1);
  game.Release(HeadlessKey::Return);
  game.RunFrames(40);
  size_t before = game.Sounds().size();
  game.Press(HeadlessKey::Return);  // a second press restarts the effect, not the fade
  game.RunFrames(1);
  EXPECT_EQ(SoundsSince(before), (std::vector<std::string>{StoppedAll(), Played(SOUND_TITLE_START)}));
  EXPECT_EQ(FadeAlpha(), 3 * 42);
  game.RunFrames(42);
  EXPECT_EQ(g_FrameNo, SCENE_TITLE_FRAMES);
  game.RunFrames(1);
  EXPECT_EQ(FadeAlpha(), 255);
  EXPECT_EQ(g_FrameNo, SCENE_MENU);
}

}  // namespace
