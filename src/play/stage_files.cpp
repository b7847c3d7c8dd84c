// Reading a stage: the stage file (cell codes) and the item file (the ball queue), and the round reset.
// Both files are outside input: every value is checked before it is used as a code, type or count.
#include <cstdint>
#include <cstdio>

#include "platform/debug.h"
#include "platform/files.h"
#include "play/stage_globals.h"
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/scene_codes.h"
#include "shell/text_reader.h"

PELLOX_FILE_GLOBAL(int32_t[kItemPairs + 1], g_ItemTypes);  // entry 0 is not used
PELLOX_FILE_GLOBAL(int32_t[kItemPairs + 1], g_ItemBounces);

namespace {

// Each stage's cell file and item file.
const char* const g_StageFileNames[kStageCount] = {
    "text/Cmap/stage1.txt",  "text/Cmap/stage2.txt",  "text/Cmap/stage3.txt",  "text/Cmap/stage4.txt",
    "text/Cmap/stage5.txt",  "text/Cmap/stage6.txt",  "text/Cmap/stage7.txt",  "text/Cmap/stage8.txt",
    "text/Cmap/stage9.txt",  "text/Cmap/stage10.txt", "text/Cmap/stage11.txt", "text/Cmap/stage12.txt",
    "text/Cmap/stage13.txt", "text/Cmap/stage14.txt", "text/Cmap/stage15.txt", "text/Cmap/stage16.txt",
    "text/Cmap/stage17.txt", "text/Cmap/stage18.txt", "text/Cmap/stage19.txt", "text/Cmap/stage20.txt",
    "text/Cmap/stage21.txt", "text/Cmap/stage22.txt", "text/Cmap/stage23.txt", "text/Cmap/stage24.txt",
    "text/Cmap/stage25.txt", "text/Cmap/stage26.txt", "text/Cmap/stage27.txt", "text/Cmap/stage28.txt",
    "text/Cmap/stage29.txt", "text/Cmap/stage30.txt",
};
const char* const g_ItemFileNames[kStageCount] = {
    "text/Cmap/item1.txt",  "text/Cmap/item2.txt",  "text/Cmap/item3.txt",  "text/Cmap/item4.txt",
    "text/Cmap/item5.txt",  "text/Cmap/item6.txt",  "text/Cmap/item7.txt",  "text/Cmap/item8.txt",
    "text/Cmap/item9.txt",  "text/Cmap/item10.txt", "text/Cmap/item11.txt", "text/Cmap/item12.txt",
    "text/Cmap/item13.txt", "text/Cmap/item14.txt", "text/Cmap/item15.txt", "text/Cmap/item16.txt",
    "text/Cmap/item17.txt", "text/Cmap/item18.txt", "text/Cmap/item19.txt", "text/Cmap/item20.txt",
    "text/Cmap/item21.txt", "text/Cmap/item22.txt", "text/Cmap/item23.txt", "text/Cmap/item24.txt",
    "text/Cmap/item25.txt", "text/Cmap/item26.txt", "text/Cmap/item27.txt", "text/Cmap/item28.txt",
    "text/Cmap/item29.txt", "text/Cmap/item30.txt",
};

// A value that does not fit in its table reads as the one the file would give by ending early.
int32_t CheckedCode(int32_t v) { return v >= 0 && v < BLOCK_CODE_COUNT ? v : BLOCK_EMPTY; }
int32_t CheckedType(int32_t v) { return v >= 0 && v < kBallTypeCount ? v : 0; }
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Reads numbers while the file has them; the rest stay 0.
struct NumberReader {
  std::FILE* file;
  bool ok;
  int32_t Next() {
    int32_t v = 0;
    if (ok && !ReadInt(file, &v)) {
      ok = false;
      v = 0;
    }
    return ok ? v : 0;
  }
};

bool ReadGrid(const char* path, float cellTopY) {
  std::FILE* file = OpenFileForReading(path, FileKind::Text, "r");
  NumberReader in{file, file != nullptr};
  bool target = false;
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      int32_t code = CheckedCode(in.Next());
      g_StageGrid[row][column] = code;
      StageObject& cell = g_Cells[row * kGridColumns + column];
      cell.x = static_cast<float>(40 * column + 30);
      cell.y = static_cast<float>(40 * row) + cellTopY;
      cell.code = code;
      if (code == BLOCK_TARGET) target = true;
    }
  }
  if (file) std::fclose(file);
  return file != nullptr && target;
}

bool ReadItems(const char* path) {
  std::FILE* file = OpenFileForReading(path, FileKind::Text, "r");
  NumberReader in{file, file != nullptr};
  g_QueueLength = Clamp(in.Next(), 0, kQueueMax);
  g_PlaceLimit = Clamp(in.Next(), 1, kRoundMax);
  for (int k = 1; k <= kItemPairs; ++k) {
    g_ItemTypes[k] = CheckedType(in.Next());
    // A budget below 0 is a ball spent at once; kept at 0 so no later bounce can run it out of range.
    g_ItemBounces[k] = Clamp(in.Next(), 0, INT32_MAX);
  }
  if (file) std::fclose(file);
  return file != nullptr && g_QueueLength > 0;
}

}  // namespace

bool LoadStageFiles(const char* stageFile, const char* itemFile, float cellTopY) {
  bool playable = ReadGrid(stageFile, cellTopY);
  playable = ReadItems(itemFile) && playable;

  for (int i = 0; i < kBallCount; ++i) {
    StageObject& ball = g_Balls[i];
    ParkBallOnLauncher(ball);
    // Balls past the last pair are shots beyond the queue: universal and spent at once.
    ball.code = i < kItemPairs ? g_ItemTypes[i + 1] : 0;
    ball.bounces = i < kItemPairs ? g_ItemBounces[i + 1] : 0;
    // A burst cut short by the load would start the ball's next burst half grown.
    g_FxScaleX[kFxBallBase + i] = 5.0f;
    g_FxScaleY[kFxBallBase + i] = 5.0f;
    g_FxAlpha[kFxBallBase + i] = 255;
  }
  for (int k = 1; k <= kItemPairs; ++k) {
    g_QueueTypes[k - 1] = g_ItemTypes[k];
    g_QueueBounces[k - 1] = g_ItemBounces[k];
  }

  g_PlacedTotal = 0;
  g_ClearBurstDone = 0;
  g_BallsPerLaunch = g_PlaceLimit;
  g_AimAngle = 270.0f;
  g_PlacedInRound = 0;
  g_BallsInFlight = 0;
  g_LaunchedTotal = 0;
  g_Paused = 0;
  g_SavedShotCount = 0;
  g_BarrelCount = 1;
  g_RoundCompleteSounded = 0;
  return playable;
}

void LoadStage() {
  if (g_StageLoadPending != 1) return;
  if (g_StageNo < 1 || g_StageNo > kStageCount) g_StageNo = 1;
  bool playable = LoadStageFiles(g_StageFileNames[g_StageNo - 1], g_ItemFileNames[g_StageNo - 1], 30.0f);
  g_StageLoadPending = 0;
  g_StageStartTime = g_FrameTime;
  g_IntroActive = 1;

  // A stage that cannot be played is neither cleared nor failed (either would repeat for ever): the
  // scene goes back to stage select.
  g_StageUnplayable = playable ? 0 : 1;
  if (!playable) {
    char text[64];
    std::snprintf(text, sizeof text, "stage %d cannot be played\n", static_cast<int>(g_StageNo));
    PlatformDebugOutput(text);
    if (!g_LeaveStage) {
      g_LeaveStage = 1;
      g_LeaveDestination = LeaveChoice::StageSelect;
    }
  }
}
