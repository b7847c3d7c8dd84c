// Reading key replays and nudging their aims.
#include "stages/shipped_stages.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace stages_test {

bool ReadReplay(const std::string& path, Replay* out) {
  std::ifstream in(path);
  if (!in) return false;
  out->keys.clear();
  out->frames = 0;
  std::string line;
  while (std::getline(in, line)) {
    int frames;
    // Has to come before the cut at '#', which empties this line.
    if (std::sscanf(line.c_str(), "# frames %d", &frames) == 1) out->frames = frames;
    line = line.substr(0, line.find('#'));
    int frame;
    char key[32], dir[32];
    int n = std::sscanf(line.c_str(), "%d %31s %31s", &frame, key, dir);
    // Blank and comment-only lines have nothing to scan, and sscanf returns EOF for them.
    if (n <= 0) continue;
    HeadlessKey k;
    if (n != 3 || frame < 0 || !HeadlessKeyFromName(key, &k) ||
        (std::strcmp(dir, "down") != 0 && std::strcmp(dir, "up") != 0))
      return false;
    out->keys.push_back({frame, k, std::strcmp(dir, "down") == 0});
  }
  return !out->keys.empty();
}

// Ends are taken from the unshifted keys, and a release of Z counts itself. With releases at 100
// and 200 and delta 3, a key at 50 stays, 100 becomes 103, 150 becomes 153 and 200 becomes 206.
std::vector<ReplayKey> NudgeAims(const std::vector<ReplayKey>& keys, int delta) {
  std::vector<int> fineEnds;
  for (const ReplayKey& k : keys)
    if (k.key == HeadlessKey::Z && !k.down) fineEnds.push_back(k.frame);
  std::vector<ReplayKey> out = keys;
  for (ReplayKey& k : out) {
    int ended = 0;
    for (int end : fineEnds) ended += end <= k.frame;
    k.frame += delta * ended;
  }
  return out;
}

}  // namespace stages_test
