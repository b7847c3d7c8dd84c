// The search for a solution: rounds of aims tried from a saved state with the game's own rules, aims
// grouped by what the round leaves of the field, and only aims kept whose neighbours within three fine
// steps leave the same, so a replay survives a small slip of the hand.
#pragma once
#include <string>
#include <vector>

#include "plan.h"
#include "sim.h"

struct Outcome {
  std::string grid;  // cell codes after the round
  bool cleared = false;
  int frames = 0;  // from the launch until the last ball of the round is gone (or the clear)
};

std::string EncodeOutcome(const Outcome& o);
Outcome DecodeOutcome(const std::string& s);
// Two rounds did the same when both cleared or both left the same field.
bool SameEffect(const Outcome& a, const Outcome& b);
int CountBlocks(const std::string& grid);
int CountTargets(const std::string& grid);
// How much a round did: targets first, then other blocks broken.
int Progress(const std::string& before, const Outcome& o);

// A robust choice of aims for one round and what it does.
struct Choice {
  std::vector<int> aims;
  Outcome outcome;
  int longest = 0;  // frames of the slowest of the nudged aims
};

// The field's state between rounds, as the search sees it.
struct Node {
  Snapshot snap;
  int round = 0;
  std::vector<RoundPlan> path;
  int targets = 0;
  int blocks = 0;
  int frames = 0;
};

struct SearchOptions {
  int maxExpansions = 400;
  int scanStep = 6;      // tenths between the aims first tried
  int comboLimit = 300;  // joint aims tried for a round of several shots
  bool verbose = false;
};

class Solver {
 public:
  explicit Solver(Sim& sim) : sim_(sim) {}
  // The start of the stage's first round (intro skipped).
  Node Start(int stage);
  // Flies one round from the node: one angle per shot; solo >= 0 leaves every other shot out.
  Outcome Fly(const Node& node, const std::vector<float>& angles, int solo = -1, Snapshot* after = nullptr);
  // Robust single aims of one shot of the node's round (the others left out).
  std::vector<Choice> SoloChoices(const Node& node, int shot, int scanStep);
  // Robust choices for the whole round.
  std::vector<Choice> RoundChoices(const Node& node, const SearchOptions& options);
  // Best-first search for a clear; true with the plan.
  bool Solve(int stage, const SearchOptions& options, Plan* plan);
  // Plays the plan's replay with every step of the frame and its variants of -3..3 fine frames; the
  // frames until the progress file marks the stage (-1: never) for each.
  std::vector<int> Verify(const Plan& plan, int maxFrames);
  int Replay(int stage, const std::vector<KeyEvent>& events, int maxFrames);
  // Every shot of the queue alone from the start, every tenth of a degree: aims that clear the stage.
  std::vector<std::pair<int, int>> OneShotClears(int stage, int step);

  int shotsPerRound = 1;
  int rounds = 0;

 private:
  Sim& sim_;
};
