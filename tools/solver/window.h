// How forgiving a stage is: its aim window.
//
// A shot's window is the run of aims (in the tenths of a degree the keys reach) around its aim that all
// leave the same field after the round, or all clear; its tolerance is how far the aim may slip either way
// from the run's middle and still do so. In a round of several shots each shot is slipped alone, the others
// at their aims, and all of them together in every direction; each shot stays within the run it has when
// flown alone. A stage's window is that of its most forgiving way through: of every way to clear it, the
// one whose narrowest shot is widest, searched over every field the rounds can leave (for a round of several
// shots, over the joint aims of each shot's widest runs).
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "search.h"

constexpr int kWindowCap = 100;  // tenths: a shot this forgiving either way counts as wide open

struct WindowRound {
  std::vector<int> aims;  // tenths, one per shot
  int tolerance = 0;      // tenths either way
};

struct WindowResult {
  int tolerance = -1;  // tenths either way; -1: no way through was found
  std::vector<WindowRound> path;
  int fields = 0;        // distinct fields whose choices were flown
  long flights = 0;      // rounds flown
  bool complete = true;  // false when the field budget ran out: the tolerance is then only a lower bound
};

class WindowMeter {
 public:
  explicit WindowMeter(Solver& solver) : solver_(solver) {}
  WindowResult Measure(int stage, int fieldBudget = 4000);

 private:
  struct Candidate {
    std::vector<int> aims;
    int bound = 0;       // tolerance at most: the narrowest of the shots' runs when each is flown alone
    bool flown = false;  // the outcome is known
    bool exact = false;  // the tolerance is known; else only that it is at least the one held
    int tolerance = 0;
    Outcome outcome;
  };
  struct Field {
    bool scanned = false;
    std::vector<Candidate> candidates;
    // What is known of the field's value: at most upper, at least lower (with the way that gives it).
    int lower = -1, upper = kWindowCap;
    std::vector<WindowRound> path;
  };

  // The field's value clipped to cap, when it is above floor; otherwise some value <= floor.
  int Value(const Node& node, const std::string& grid, int floor, int cap, std::vector<WindowRound>* path);
  void Scan(const Node& node, const std::string& grid, Field* field);
  // Slips the candidate's aims until its tolerance is known: up to want first, so that a candidate that
  // cannot reach want costs few rounds.
  void FlyCandidate(const Node& node, Candidate* c, int want);
  std::vector<Outcome> FlyAll(const Node& node, const std::vector<std::vector<float>>& rounds, int solo);

  Solver& solver_;
  std::map<std::pair<int, std::string>, Field> fields_;
  int budget_ = 0;
  bool exhausted_ = false;
  long flights_ = 0;
};
