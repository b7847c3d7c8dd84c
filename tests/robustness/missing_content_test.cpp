// Every content file of the game folder missing, empty or cut to half its size, one at a time: the headless
// game is started in the scene that reads the file and must show that file's error box and end through the
// normal shut-down, or play on where the file only supplies values; never crash, hang or spoil progress.
// Files of every kind, and every file the game writes or reads in more than one scene, are also replaced
// by things that are no readable file at all (a FIFO, a folder, a link loop, a link to /dev/zero, a sparse
// file of gigabytes, a file its reader may not read): each is as good as a missing file, at once. Sounds
// are then loaded by the real mixer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "play/howto_state.h"
#include "play/stage_globals.h"
#include "run_headless.h"
#include "shell/frame.h"
#include "shell/movie.h"
#include "shell/scene_codes.h"
#include "support/content_manifest.h"
#include "support/frame_no.h"
#include "support/headless_game.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Picture, Sound, Movie, Text };
enum class Damage { Missing, Empty, Half, Fifo, Folder, LinkLoop, DevZeroLink, SparseHuge, Unreadable };
constexpr Damage kPlainDamages[] = {Damage::Missing, Damage::Empty, Damage::Half};
constexpr Damage kHostileDamages[] = {Damage::Fifo,        Damage::Folder,     Damage::LinkLoop,
                                      Damage::DevZeroLink, Damage::SparseHuge, Damage::Unreadable};
bool IsHostile(Damage d) { return d >= Damage::Fifo; }
constexpr int kHowToReturnEvery = 30;  // Return presses that move the tutorial's messages on

struct ContentCase {
  std::string path;                 // in the game folder
  int scene;                        // the scene code the game starts in
  std::vector<std::string> errors;  // error boxes a broken file gives, Shift-JIS; none for text
  std::vector<std::string> sets;    // further --set NAME=VALUE
  int frames = 30;                  // how long a game that plays on is watched
  int returnEvery = 0;              // Return pressed every so many frames (moves the tutorial on)
  std::string reach;                // "g_Name=V" the game must get to while playing on
  int howToStage = 0;               // a how-to stage to get to: frames are counted from when it starts
};

Kind KindOf(const std::string& path) {
  if (path.starts_with("img/")) return Kind::Picture;
  if (path.starts_with("wav/") || path.starts_with("mid/")) return Kind::Sound;
  if (path.starts_with("mov/")) return Kind::Movie;
  return Kind::Text;
}

std::vector<ContentCase> Cases() {
  std::vector<ContentCase> cases;

  // Every picture of every table, in each scene whose start loads the table.
  for (const PictureTable& table : PictureTables())
    for (uint8_t scene : table.scenes)
      for (const SlotPicture& picture : table.pictures)
        cases.push_back({picture.path, scene, {PictureFailure(picture)}});
  cases.push_back(
      {kLogoMovie, SCENE_MOVIE, {"ムービーファイルが見つかりません"}, {}, 700, 0, FrameNoText(SCENE_TITLE_FRAMES)});

  // The title loads every sound; a file in two slots fails in both.
  std::vector<std::string> soundFiles;
  for (const SoundFile& s : kSoundFiles)
    if (std::find(soundFiles.begin(), soundFiles.end(), s.path) == soundFiles.end()) soundFiles.push_back(s.path);
  for (const std::string& path : soundFiles) {
    std::vector<std::string> errors;
    for (const SoundFile& s : kSoundFiles)
      if (path == s.path) errors.push_back(SoundLoadFailed(s.slot));
    cases.push_back({path, SCENE_TITLE, errors});
  }

  // The menu's, stage select's, options' and ending's files, and the tunes the stage-select and ending
  // starts load again.
  cases.push_back({"text/menu/ball.txt", SCENE_MENU, {}, {}, 60});
  cases.push_back({SoundFileOf(MUSIC_STAGE_SELECT), SCENE_STAGE_SELECT, {SoundLoadFailed(MUSIC_STAGE_SELECT)}});
  cases.push_back({"text/menu/clearC.txt", SCENE_STAGE_SELECT, {}, {}, 60});
  cases.push_back({"text/menu/clearC2.txt", SCENE_OPTIONS, {}, {}, 60});
  cases.push_back({SoundFileOf(MUSIC_ENDING), SCENE_ENDING, {SoundLoadFailed(MUSIC_ENDING)}});
  // Return ends the staff roll at once; its fade-out writes the reset value into the progress file.
  cases.push_back({"text/menu/clearC2.txt", SCENE_ENDING, {}, {}, 150, 40, FrameNoText(SCENE_TITLE_FRAMES)});

  // Stage play: the progress file, every stage's two files.
  cases.push_back({"text/menu/clearC.txt", SCENE_STAGE, {}, {}, 200});
  for (int n = 1; n <= 30; ++n) {
    std::string stage = "g_StageNo=" + std::to_string(n);
    cases.push_back({"text/Cmap/stage" + std::to_string(n) + ".txt", SCENE_STAGE, {}, {stage}, 200});
    cases.push_back({"text/Cmap/item" + std::to_string(n) + ".txt", SCENE_STAGE, {}, {stage}, 200});
  }

  // The how-to: its tune, its script and messages, and its five stages, each reached by moving the messages
  // on.
  cases.push_back({SoundFileOf(MUSIC_HOWTO), SCENE_HOWTO, {SoundLoadFailed(MUSIC_HOWTO)}});
  for (const char* file : {"text/Chowto/howto_s.txt", "text/Chowto/howtomes.txt"})
    cases.push_back({file, SCENE_HOWTO, {}, {}, 300, kHowToReturnEvery});
  for (int n = 1; n <= 5; ++n) {
    std::string reach = "g_StageNo=" + std::to_string(n);
    for (std::string file : {"text/Chowto/howto", "text/Chowto/howtoit"})
      cases.push_back({file + std::to_string(n) + ".txt", SCENE_HOWTO, {}, {}, 300, kHowToReturnEvery, reach, n});
  }
  return cases;
}

const std::vector<ContentCase>& AllCases() {
  static const std::vector<ContentCase> cases = Cases();
  return cases;
}

const char* DamageName(Damage d) {
  static constexpr const char* kNames[] = {"missing",   "empty",          "half",        "FIFO",      "folder",
                                           "link loop", "/dev/zero link", "sparse 3 GB", "unreadable"};
  return kNames[static_cast<int>(d)];
}

// Puts the damaged file in place of the original (already removed from the copy).
void Plant(Damage damage, const fs::path& original, const std::string& file) {
  const std::string bytes = ReadFileText(original.string());
  switch (damage) {
    case Damage::Missing:
      break;
    case Damage::Empty:
      std::ofstream(file, std::ios::binary);
      break;
    case Damage::Half:
      std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
      break;
    case Damage::Fifo:
      mkfifo(file.c_str(), 0644);
      break;
    case Damage::Folder:
      fs::create_directory(file);
      break;
    case Damage::LinkLoop:
      fs::create_symlink(fs::path(file).filename(), file);
      break;
    case Damage::DevZeroLink:
      fs::create_symlink("/dev/zero", file);
      break;
    case Damage::SparseHuge:
      std::ofstream(file, std::ios::binary) << bytes;
      fs::resize_file(file, uint64_t(3) << 30);
      break;
    case Damage::Unreadable:
      std::ofstream(file, std::ios::binary) << bytes;
      fs::permissions(file, fs::perms::none);
      break;
  }
}

// What stands at path, read only when it is a plain file of sensible size (a FIFO would hang the test).
std::string Snapshot(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "<nothing>";
  if (!S_ISREG(st.st_mode) || st.st_size > (1 << 20))
    return "<mode " + std::to_string(st.st_mode) + " size " + std::to_string(st.st_size) + ">";
  return ReadFileText(path);
}

// What a damaged file of this kind gives: its error boxes, or nothing and the game plays on. Sounds are
// checked headless as the mixer checks them: half an effect still plays what its samples hold, half a tune
// is refused. The movie player plays what it can decode, so half a movie still plays.
std::vector<std::string> ExpectedErrors(const ContentCase& c, Damage d) {
  Kind kind = KindOf(c.path);
  if (kind == Kind::Text) return {};
  if (((kind == Kind::Sound && c.path.starts_with("wav/")) || kind == Kind::Movie) && d == Damage::Half) return {};
  return c.errors;  // what is no readable file fails as a missing one
}

// The frame at which the intact game, started in the how-to with Return pressed as in the cases, first
// plays how-to stage n: the cases of a later stage's files watch as long as the shipped tutorial takes to
// get there, and 300 frames more. Played once per process, in it.
int HowToStageFrame(int n) {
  static int first[kHowToStages + 1] = {};
  static bool played = false;
  if (!played) {
    played = true;
    TempGameDir dir;
    HeadlessGame game;
    if (game.Start()) {
      g_FrameNo = SCENE_HOWTO;
      for (int f = kHowToReturnEvery; f < 20000; f += kHowToReturnEvery) {
        game.KeyAt(f, HeadlessKey::Return, true);
        game.KeyAt(f + 1, HeadlessKey::Return, false);
      }
      game.RunUntil(
          [&] {
            if (g_FrameNo == SCENE_HOWTO_FRAMES && g_StageNo >= 1 && g_StageNo <= kHowToStages && first[g_StageNo] == 0)
              first[g_StageNo] = game.NextFrame() - 1;
            return first[kHowToStages] > 0;
          },
          20000);
    }
  }
  return first[n];
}

// One damaged copy of the file, one run of the game over it.
void CheckDamage(const ContentCase& c, Damage damage) {
  SCOPED_TRACE(std::string(DamageName(damage)) + " " + c.path + " in scene " + std::to_string(c.scene));
  const fs::path original = fs::path(PELLOX_GAME_DIR) / c.path;
  ASSERT_TRUE(damage == Damage::Missing || fs::exists(original)) << "the game folder lacks it";
  GameFolderCopy folder;
  const std::string file = folder.File(c.path);
  fs::remove(file);
  Plant(damage, original, file);
  const std::string progressFile = folder.File("text/menu/clearC.txt");
  const std::string progressBefore = Snapshot(progressFile);
  // The unreadable file is read by a game its permissions stop, from a folder only the test's user may enter
  // (as a checkout in root's home or a mktemp -d folder is).
  const bool unprivileged = damage == Damage::Unreadable;
  if (unprivileged) {
    ASSERT_EQ(fs::status(folder.Path()).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
  }

  std::vector<std::string> args = {"--frames", std::to_string(c.frames), "--set", FrameNoText(c.scene),
                                   "--watch",  "g_FrameNo,g_StageNo",    "--log"};
  for (const std::string& s : c.sets) args.insert(args.end(), {"--set", s});
  if (IsHostile(damage) && KindOf(c.path) == Kind::Sound) args.push_back("--mixer");
  if (c.returnEvery > 0) {
    std::ofstream keys(folder.File(".keys"));
    for (int f = c.returnEvery; f < c.frames; f += c.returnEvery)
      keys << f << " return down\n" << f + 1 << " return up\n";
    args.insert(args.end(), {"--keys", folder.File(".keys")});
  }
  // A broken file fails at once: a run that takes long has hung on it.
  HeadlessRun run = RunHeadless(folder.Path(), args, IsHostile(damage) ? 60 : 180, unprivileged);

  ASSERT_TRUE(run.finished) << "the game hung";
  EXPECT_EQ(run.signal, 0) << run.errors;
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors;
  const std::vector<std::string> expected = ExpectedErrors(c, damage);
  EXPECT_EQ(run.ErrorBoxes(), expected);
  ASSERT_FALSE(run.lines.empty());
  // Shut down in order: the sound closes last.
  EXPECT_EQ(run.lines.back().substr(run.lines.back().find(' ') + 1), "sound close");
  if (!expected.empty()) {
    EXPECT_EQ(run.LastFrame(), 0) << "the error box ends the game after the frame that showed it";
  } else {
    EXPECT_EQ(run.LastFrame(), c.frames - 1) << "the game stopped before it was closed";
    if (!c.reach.empty()) {
      EXPECT_TRUE(run.Watched(c.reach)) << "never got to " << c.reach;
    }
  }
  const std::string progress = Snapshot(progressFile);
  // A record that could not be read is never written over.
  if (IsHostile(damage) && c.path == "text/menu/clearC.txt") {
    EXPECT_EQ(progress, progressBefore);
  }
  EXPECT_TRUE(progress == progressBefore || IsWholeProgressRecord(progress)) << "progress file: '" << progress << "'";
}

class MissingContentTest : public ::testing::TestWithParam<size_t> {};

// The three damages at once, each in its own folder.
TEST_P(MissingContentTest, GivesItsErrorBoxOrPlaysOnAndShutsDown) {
  ContentCase c = AllCases()[GetParam()];
  if (c.howToStage > 1) {
    const int reached = HowToStageFrame(c.howToStage);
    ASSERT_GT(reached, 0) << "the shipped tutorial never got to how-to stage " << c.howToStage;
    c.frames += reached;
  }
  std::vector<std::thread> runs;
  for (Damage damage : kPlainDamages) runs.emplace_back(CheckDamage, c, damage);
  for (std::thread& t : runs) t.join();
}

std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
  const ContentCase& c = AllCases()[info.param];
  std::string name;
  for (char ch : c.path) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name + "_in_" + std::to_string(c.scene);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, MissingContentTest, ::testing::Range(size_t{0}, AllCases().size()), CaseName);

// One file of every kind in a scene that reads it (the BMP and PNG pictures, an effect, tunes, the movie),
// and every kind of text file (the first stage's of the stage and the tutorial stand for all thirty and
// five), in each scene that reads it.
bool IsHostileCase(const ContentCase& c) {
  auto pathOf = [](std::span<const SlotPicture> table, int slot) {
    for (const SlotPicture& p : table)
      if (p.slot == slot) return std::string(p.path);
    return std::string();
  };
  static const std::set<std::pair<std::string, int>> kChosen = {
      {pathOf(kLogoPictures, LOGO_SLOT_LOGO), SCENE_LOGO},
      {pathOf(kTitlePictures, TITLE_SLOT_TITLE), SCENE_TITLE},
      {pathOf(kStagePictures, STAGE_SLOT_FRAME), SCENE_STAGE},
      {pathOf(kMenuPictures, MENU_SLOT_RINGS), SCENE_MENU},
      {SoundFileOf(SOUND_SHOT), SCENE_TITLE},
      {SoundFileOf(MUSIC_TITLE), SCENE_TITLE},
      {SoundFileOf(MUSIC_HOWTO), SCENE_HOWTO},
      {kLogoMovie, SCENE_MOVIE},
  };
  static const std::set<std::string> kFirstStages = {"text/Cmap/stage1.txt", "text/Cmap/item1.txt",
                                                     "text/Chowto/howto1.txt", "text/Chowto/howtoit1.txt"};
  if (KindOf(c.path) != Kind::Text) return kChosen.count({c.path, c.scene}) > 0;
  return c.path.starts_with("text/menu/") || c.path.find("howto_s") != std::string::npos ||
         c.path.find("howtomes") != std::string::npos || kFirstStages.count(c.path) > 0;
}

std::vector<size_t> HostileCases() {
  std::vector<size_t> chosen;
  for (size_t i = 0; i < AllCases().size(); ++i)
    if (IsHostileCase(AllCases()[i])) chosen.push_back(i);
  return chosen;
}

class HostileContentTest : public ::testing::TestWithParam<size_t> {};

// The six things at once, each in its own folder.
TEST_P(HostileContentTest, IsAsGoodAsAMissingFileAtOnce) {
  const ContentCase& c = AllCases()[GetParam()];
  std::vector<std::thread> runs;
  for (Damage damage : kHostileDamages) runs.emplace_back(CheckDamage, c, damage);
  for (std::thread& t : runs) t.join();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HostileContentTest, ::testing::ValuesIn(HostileCases()), CaseName);

// The table must name every file the build puts in the game folder, so a new one is not left untested.
// What a game played there makes beside its progress record (the lock file, kept copies) is no content.
TEST(MissingContentTable, CoversEveryFileOfTheGameFolder) {
  std::set<std::string> listed;
  for (const ContentCase& c : AllCases()) listed.insert(c.path);
  const fs::path game = PELLOX_GAME_DIR;
  for (const char* dir : {"img", "wav", "mid", "mov", "text"}) {
    if (!fs::exists(game / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(game / dir))
      if (entry.is_regular_file() && !fs::relative(entry.path(), game).string().starts_with("text/menu/clearC.txt.")) {
        EXPECT_TRUE(listed.count(fs::relative(entry.path(), game).string())) << fs::relative(entry.path(), game);
      }
  }
}

}  // namespace
