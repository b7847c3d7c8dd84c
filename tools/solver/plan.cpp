// Aims as keys, plans as key events, and the replay files.
#include "plan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Turns aims into key presses and stores those presses as text. An aim splits into coarse and fine
// frames, and the same split serves both to compute the angle reached and to lay out the events,
// so the two agree. Events are kept in frame order because the simulator reads them with a cursor
// that only moves forward. A replay file holds the events as lines, with the frame count in a
// comment that the reader picks up again.
void AimKeys(int tenths, int* coarse, int* fine) {
  if (tenths >= 4) {
    int left = (tenths - 4) / 20;
    *coarse = left;
    *fine = tenths - 20 * left;
  } else {
    // Rounded up, so that the turn overshoots to the right and the fine part comes back left by 4
    // to 23 frames. For -30 tenths, right is 53 / 20 = 2 and fine is -30 + 40 = 10: 270 + 4 - 1 =
    // 273 degrees.
    int right = (4 - tenths + 19) / 20;
    *coarse = -right;
    *fine = tenths + 20 * right;
  }
}

float AimAngle(int tenths, int fineDelta) {
  int coarse, fine;
  AimKeys(tenths, &coarse, &fine);
  // The same float steps, in the same order, as the rules take for the keys.
  float a = 270.0f;
  for (int i = 0; i < coarse; ++i) a -= 2.0f;
  for (int i = 0; i < -coarse; ++i) a += 2.0f;
  // fine is at least 4, so even a fineDelta of -3 leaves one fine frame.
  for (int i = 0; i < fine + fineDelta; ++i) {
    a -= 2.0f;
    a += 1.9f;
  }
  if (a < 190.0f) a = 190.0f;
  if (a > 350.0f) a = 350.0f;
  return a;
}

std::vector<KeyEvent> PlanEvents(const Plan& plan, int* launchFrame) {
  std::vector<KeyEvent> ev;
  ev.push_back({0, Key::Space, true});
  int f = kFirstRuleFrame;
  int launch = 0;
  for (const RoundPlan& round : plan.rounds) {
    int placed = f;
    for (int tenths : round.aims) {
      int coarse, fine;
      AimKeys(tenths, &coarse, &fine);
      ev.push_back({f, Key::X, true});
      ev.push_back({f + 1, Key::X, false});
      int turn = f + 1;
      if (coarse > 0) {
        // LEFT stays down through both parts, and Z joins it after the coarse frames. An aim of 45
        // tenths keyed from frame 12 has 2 coarse and 5 fine frames: LEFT goes down at 13, Z at
        // 15, and both go up at 20, when UP is pressed.
        ev.push_back({turn, Key::Left, true});
        ev.push_back({turn + coarse, Key::Z, true});
      } else {
        if (coarse < 0) {
          ev.push_back({turn, Key::Right, true});
          ev.push_back({turn - coarse, Key::Right, false});
        }
        ev.push_back({turn - coarse, Key::Left, true});
        ev.push_back({turn - coarse, Key::Z, true});
      }
      int end = turn + (coarse > 0 ? coarse : -coarse) + fine;
      ev.push_back({end, Key::Left, false});
      ev.push_back({end, Key::Z, false});
      ev.push_back({end, Key::Up, true});
      ev.push_back({end + 1, Key::Up, false});
      placed = end;
      f = end + 1;
    }
    launch = placed + kLaunchDelay;
    ev.push_back({launch, Key::Up, true});
    ev.push_back({launch + 1, Key::Up, false});
    f = launch + round.wait;
  }
  // Stable, so events of the same frame keep the order in which they were laid out.
  std::stable_sort(ev.begin(), ev.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
  if (launchFrame) *launchFrame = launch;
  return ev;
}

// A release of Z marks the end of a fine turn, which is how the turns are found without the plan.
// With ends at 20 and 40 and a delta of 2, the events at 20 move to 22 and those at 41 to 45. The
// order holds for a delta of -3 too, as each fine turn of a plan lasts at least 4 frames.
std::vector<KeyEvent> FineVariant(const std::vector<KeyEvent>& events, int delta) {
  std::vector<int> ends;
  for (const KeyEvent& e : events)
    if (e.key == Key::Z && !e.down) ends.push_back(e.frame);
  std::vector<KeyEvent> out = events;
  for (KeyEvent& e : out) {
    int before = 0;
    for (int end : ends) before += end <= e.frame;
    e.frame += delta * before;
  }
  return out;
}

bool WriteReplay(const std::string& path, const Plan& plan, const std::vector<KeyEvent>& events, int frames) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "# Stage %d, cleared by this replay (written by tools/solver). Play it with\n", plan.stage);
  std::fprintf(f,
               "#   pellox-headless --dir COPY --set g_FrameNo=10 --set g_StageNo=%d --keys stage%d.keys --frames %d\n",
               plan.stage, plan.stage, frames);
  std::fprintf(f, "# where COPY is a copy of the game folder: the clear is saved in its progress file.\n");
  std::fprintf(f, "# frames %d\n", frames);
  int round = 0;
  for (const RoundPlan& r : plan.rounds) {
    ++round;
    std::fprintf(f, "# round %d:", round);
    for (int tenths : r.aims) std::fprintf(f, " %.1f", 270.0 - tenths / 10.0);
    std::fprintf(f, "\n");
  }
  for (const KeyEvent& e : events) std::fprintf(f, "%d %s %s\n", e.frame, KeyName(e.key), e.down ? "down" : "up");
  // Buffered text may reach the disk only here, so a failing close counts as a failed write.
  return std::fclose(f) == 0;
}

bool ReadReplay(const std::string& path, std::vector<KeyEvent>* events, int* frames) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  events->clear();
  *frames = 0;
  char line[256];
  bool ok = true;
  while (std::fgets(line, sizeof line, f)) {
    int n;
    // Looked for before the next step cuts the line at its '#'.
    if (std::sscanf(line, "# frames %d", &n) == 1) *frames = n;
    if (char* hash = std::strchr(line, '#')) *hash = 0;
    int frame;
    char key[32], dir[32];
    int fields = std::sscanf(line, "%d %31s %31s", &frame, key, dir);
    // An empty line or one left blank by the cut gives EOF.
    if (fields <= 0) continue;
    Key k;
    if (fields != 3 || !KeyFromName(key, &k) || (std::strcmp(dir, "down") != 0 && std::strcmp(dir, "up") != 0)) {
      ok = false;
      break;
    }
    events->push_back({frame, k, std::strcmp(dir, "down") == 0});
  }
  std::fclose(f);
  std::stable_sort(events->begin(), events->end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
  return ok;
}
