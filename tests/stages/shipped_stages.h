// The stages the game ships and the replays that clear them.
#pragma once
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace stages_test {

constexpr int kShippedStages = 30;

inline std::string StageFile(int stage) {
  return std::string(PELLOX_GAME_DIR) + "/text/Cmap/stage" + std::to_string(stage) + ".txt";
}
inline std::string ItemFile(int stage) {
  return std::string(PELLOX_GAME_DIR) + "/text/Cmap/item" + std::to_string(stage) + ".txt";
}
inline std::string ReplayFile(int stage) {
  return std::string(PELLOX_SOURCE_DIR) + "/tests/fixtures/replays/stage" + std::to_string(stage) + ".keys";
}

struct ReplayKey {
  int frame;
  HeadlessKey key;
  bool down;
};

struct Replay {
  std::vector<ReplayKey> keys;
  int frames = 0;  // from its "# frames N" line: the clear comes before
};

// Reads a key replay ("FRAME KEY down|up" lines, # comments); false when a line is not one.
bool ReadReplay(const std::string& path, Replay* out);
// The replay with delta fine steps more on every aim: each aim ends its fine turn (Z held with LEFT)
// with the release of Z, and every key from there on moves by delta frames.
std::vector<ReplayKey> NudgeAims(const std::vector<ReplayKey>& keys, int delta);

}  // namespace stages_test
