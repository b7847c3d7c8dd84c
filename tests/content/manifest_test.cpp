// The content manifest holds together: every file a table or a sound slot loads is one a generator makes,
// every file made is loaded somewhere, and no table names a slot twice or one the game does not have.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/frame.h"
#include "support/content_manifest.h"

namespace {

TEST(ContentManifest, EveryLoadedPictureIsMadeAndEveryMadeOneLoaded) {
  std::set<std::string> made, loaded;
  for (const MadePicture& p : kMadePictures) EXPECT_TRUE(made.insert(p.path).second) << p.path << " made twice";
  for (const PictureTable& table : PictureTables()) {
    std::set<int> slots;
    for (const SlotPicture& p : table.pictures) {
      SCOPED_TRACE(p.path);
      EXPECT_TRUE(made.count(p.path)) << "no PICTURE row makes it";
      EXPECT_TRUE(slots.insert(p.slot).second) << "slot " << p.slot << " twice in one table";
      EXPECT_GE(p.slot, 0);
      EXPECT_LT(p.slot, kTextureSlots);
      loaded.insert(p.path);
    }
    EXPECT_FALSE(table.scenes.empty());
    for (uint8_t scene : table.scenes) {
      EXPECT_EQ(scene % kSceneCodeStep, 0) << int(scene) << " is no scene's start";
      EXPECT_LT(scene, SceneCount() * kSceneCodeStep) << int(scene) << " is no scene's start";
    }
  }
  EXPECT_EQ(loaded, made);
}

TEST(ContentManifest, EverySoundSlotLoadsAMadeFileAndEveryMadeOneIsLoaded) {
  std::set<std::string> effects, tunes, loaded;
  for (const MadeSound& s : kMadeEffects) EXPECT_TRUE(effects.insert(s.path).second) << s.path << " made twice";
  for (const MadeSound& s : kMadeTunes) EXPECT_TRUE(tunes.insert(s.path).second) << s.path << " made twice";
  std::set<int> slots;
  for (const SoundFile& s : kSoundFiles) {
    SCOPED_TRACE(s.path);
    EXPECT_TRUE((s.isMidi ? tunes : effects).count(s.path))
        << "no " << (s.isMidi ? "TUNE" : "EFFECT") << " row makes it";
    EXPECT_TRUE(slots.insert(s.slot).second) << "slot " << s.slot << " twice";
    EXPECT_GE(s.slot, 0);
    EXPECT_LT(s.slot, kSoundSlots);
    loaded.insert(s.path);
  }
  effects.insert(tunes.begin(), tunes.end());
  EXPECT_EQ(loaded, effects);
}

}  // namespace
