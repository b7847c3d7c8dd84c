// The registry of the game's globals: it covers every byte of the game's writable data, reads and sets
// records by field, and puts everything back to its program-start bytes.
#include "shell/global_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/collision_state.h"
#include "play/howto_state.h"
#include "play/stage_state.h"
#include "scenes/menu.h"
#include "shell/frame.h"
#include "shell/graphics.h"
#include "shell/sprite.h"

namespace {

// The buffer starts as "?" so that it holds a valid string even if a failed read writes nothing to
// it. A refused path is reported with its name and the calling test goes on.
std::string Read(const char* path) {
  char text[64] = "?";
  EXPECT_TRUE(ReadGlobalText(path, text, sizeof text)) << path;
  return text;
}

// Goes from the build's symbol list to the registry, one line per symbol: the name, then the size
// in hexadecimal. A global that is in the registry but not in the list is not reported here.
TEST(GlobalRegistryTest, EveryWritableGlobalOfTheGameIsRegisteredWholly) {
  std::ifstream list(PELLOX_BINARY_DIR "/game_data_symbols.txt");
  ASSERT_TRUE(list) << "the build lists the game's writable data in game_data_symbols.txt";
  int symbols = 0;
  for (std::string line; std::getline(list, line);) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string name, hexSize;
    fields >> name >> hexSize;
    ++symbols;
    // An unknown name is a failure but does not stop the loop, so one run names every global that
    // still has to be registered.
    const GlobalEntry* e = FindGlobal(name.c_str());
    if (!e) {
      ADD_FAILURE() << name << " is game state the registry does not know (register it with PELLOX_GLOBAL)";
      continue;
    }
    // The sizes must be equal, so an array registered with too few elements fails as well. The
    // list's size is parsed in base 16: "1C" means 28 bytes.
    EXPECT_EQ(GlobalByteSize(*e), std::stoul(hexSize, nullptr, 16)) << name;
  }
  // An empty or cut-off list would pass the loop with little or nothing compared, so a minimum
  // number of symbols is required.
  EXPECT_GT(symbols, 200);
}

TEST(GlobalRegistryTest, ReadsAndSetsScalarsElementsAndRecordFields) {
  ResetGameState();
  struct Case {
    const char* path;
    const char* value;
    const void* where;
  };
  const Case cases[] = {
      {"g_FrameNo", "40", &g_FrameNo},
      {"g_ClearFlags[29]", "1", &g_ClearFlags[29]},
      {"g_StageGrid[13]", "7", &g_StageGrid[1][2]},  // flattened
      {"g_Cells[263].code", "10", &g_Cells[263].code},
      {"g_Balls[4].trailY[11]", "12.5", &g_Balls[4].trailY[11]},
      {"g_Barrels.angle", "-45", &g_Barrels[0].angle},  // no index: the first record
      {"g_MenuOrbitBalls[3].x", "-1.25", &g_MenuOrbitBalls[3].x},
      {"g_MenuPanels[2].visible", "1", &g_MenuPanels[2].visible},
      {"g_HowToScript[199].argument", "-5", &g_HowToScript[199].argument},
      {"g_MatWork.m[13]", "3", &g_MatWork.m[3][1]},
      {"g_TestRect.bottom", "480", &g_TestRect.bottom},
  };
  // Each value goes in as text and must come back as the same text. The fractions used, such as
  // 12.5 and -1.25, are exact in binary floating point, so no rounding can change them.
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteGlobalText(c.path, c.value)) << c.path;
    EXPECT_EQ(Read(c.path), c.value) << c.path;
  }
  // The variables are checked directly too: a read and a write that both went to the same wrong
  // address would still agree with each other. Flattened indexes count row by row, so m[13] is
  // m[3][1], as 3 * 4 + 1 = 13.
  EXPECT_EQ(g_FrameNo, SCENE_MOVIE);
  EXPECT_EQ(g_StageGrid[1][2], 7);
  EXPECT_EQ(g_Cells[263].code, BLOCK_TARGET);
  EXPECT_EQ(g_Balls[4].trailY[11], 12.5f);
  EXPECT_EQ(g_Barrels[0].angle, -45.0f);
  EXPECT_EQ(g_MenuOrbitBalls[3].x, -1.25f);
  EXPECT_EQ(g_MenuPanels[2].visible, 1);
  EXPECT_EQ(g_HowToScript[199].argument, -5);
  EXPECT_EQ(g_MatWork.m[3][1], 3.0f);
  EXPECT_EQ(g_TestRect.bottom, 480);
  EXPECT_EQ(g_Cells[262].code, 0) << "a field write touches its record only";
  ResetGameState();
}

// Each path must fail for the read and for the write: unknown names, indexes out of range or not a
// number, an unclosed bracket, a field of a plain value, a whole array or record, trailing
// characters and the empty path.
TEST(GlobalRegistryTest, RefusesWhatDoesNotNameOneValue) {
  char text[64];
  for (const char* path : {"g_NoSuchThing", "g_ClearFlags[30]", "g_ClearFlags[-1]", "g_ClearFlags[x]", "g_ClearFlags[1",
                           "g_FrameNo.x", "g_Cells", "g_Cells[2]", "g_Cells[300].x", "g_Cells[0].nothing",
                           "g_Cells[0].trailX[100]", "g_Cells[0].x[0]x", "g_Cells[0]x", "g_MenuOrbitBalls[58].x", ""}) {
    EXPECT_FALSE(ReadGlobalText(path, text, sizeof text)) << path;
    EXPECT_FALSE(WriteGlobalText(path, "0")) << path;
  }
  // Values the target cannot hold are refused, not wrapped: 256 cut to the eight bits of g_FrameNo
  // would become 0, which is a different scene code.
  EXPECT_FALSE(WriteGlobalText("g_FrameNo", "256"));
  EXPECT_FALSE(WriteGlobalText("g_MenuOrbitBalls[0].visible", "-1"));
  EXPECT_FALSE(WriteGlobalText("g_Cells[0].x", "nan"));
  // Pointers are shown, never set from text.
  EXPECT_EQ(Read("g_Textures[3]"), "0");
  EXPECT_FALSE(WriteGlobalText("g_Textures[3]", "0"));
}

// Takes a copy of every registered byte after a reset, overwrites them all, resets again and
// compares. The copies are matched by registry index, so they rely on GlobalAt keeping its order
// during the test.
TEST(GlobalRegistryTest, ResetPutsBackEveryByteAsTheProgramStarted) {
  ResetGameState();
  std::vector<std::vector<unsigned char>> start;
  for (int i = 0; i < GlobalCount(); ++i) {
    const auto* p = static_cast<const unsigned char*>(GlobalAt(i)->address);
    start.emplace_back(p, p + GlobalByteSize(*GlobalAt(i)));
  }
  // Drawn straight after the reset, so these are the first four numbers of the sequence. The same
  // four must come again after the second reset.
  std::vector<int> randoms;
  for (int i = 0; i < 4; ++i) randoms.push_back(std::rand());

  // Values written in the source, before anything ran.
  EXPECT_EQ(g_FrameNo, SCENE_LOGO);
  EXPECT_EQ(g_AimAngle, 270.0f);
  EXPECT_EQ(g_MenuHiddenSlot, 2);
  EXPECT_EQ(g_StageLoadPending, 1);

  // The fill is not zero, so globals that start as zero are changed too. Registered pointers are
  // invalid from here until the reset, so no game code may run in between.
  for (int i = 0; i < GlobalCount(); ++i)
    std::memset(GlobalAt(i)->address, 0xA5, GlobalByteSize(*GlobalAt(i)));  // padding and pointers too
  std::rand();
  ResetGameState();

  for (int i = 0; i < GlobalCount(); ++i) {
    const GlobalEntry* e = GlobalAt(i);
    EXPECT_EQ(std::memcmp(e->address, start[static_cast<size_t>(i)].data(), GlobalByteSize(*e)), 0) << e->name;
  }
  for (int r : randoms) EXPECT_EQ(std::rand(), r) << "the random numbers start over";
  // The comparison above has drawn four random numbers, so one more reset lets the next test begin
  // from the start state.
  ResetGameState();
}

}  // namespace
