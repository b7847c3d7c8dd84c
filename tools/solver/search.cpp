// Rounds flown from snapshots, robust aims, and the best-first search over the fields they leave.
#include "search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <queue>
#include <set>

#include "parallel.h"
#include "play/stage_rules.h"

namespace {

// Searches for key plans that clear a stage by flying rounds from saved states. Solve takes the
// most promising node, asks RoundChoices for aims that keep their effect under small nudges, and
// turns each new field into a child node. Flights run in forked workers, so only encoded outcomes
// come back, and a child's snapshot needs one more flight in the parent. A clear is accepted only
// after its full key replay also clears with each nudge. Start must run first, as it sets the
// shots per round and the number of rounds.
constexpr int kMaxFlight = 8000;  // frames; a round always ends long before
constexpr int kWaitMargin = 4;    // frames after the last ball is gone before the next round's keys
constexpr int kNudge = 3;         // fine frames either way an aim must survive

}  // namespace

// Packs the grid, one byte for the clear and the raw bytes of frames. The grid must be exactly
// kGridCells long, because DecodeOutcome finds the other two by that offset. Native byte order is
// enough, since writer and reader are copies of the same process.
std::string EncodeOutcome(const Outcome& o) {
  std::string s = o.grid;
  s.push_back(o.cleared ? 1 : 0);
  s.append(reinterpret_cast<const char*>(&o.frames), sizeof o.frames);
  return s;
}

Outcome DecodeOutcome(const std::string& s) {
  Outcome o;
  o.grid = s.substr(0, kGridCells);
  o.cleared = s[kGridCells] != 0;
  std::memcpy(&o.frames, s.data() + kGridCells + 1, sizeof o.frames);
  return o;
}

bool SameEffect(const Outcome& a, const Outcome& b) {
  // The fields of two clears are not compared: Fly stops at the step that takes the last target,
  // and what else still stands then may differ.
  if (a.cleared || b.cleared) return a.cleared && b.cleared;
  return a.grid == b.grid;
}

// Leaves out empty cells, solid blocks and the deflecting ones. The range tests rely on the
// numeric order of the block codes, so renumbering them changes this count.
int CountBlocks(const std::string& grid) {
  int n = 0;
  for (char c : grid)
    n +=
        c != 0 && c != BLOCK_SOLID && (c < BLOCK_DEFLECT_RIGHT || c > BLOCK_DEFLECT_DOWN) && c < BLOCK_DEFLECT_UP_RIGHT;
  return n;
}

int CountTargets(const std::string& grid) {
  return static_cast<int>(std::count(grid.begin(), grid.end(), BLOCK_TARGET));
}

int Progress(const std::string& before, const Outcome& o) {
  if (o.cleared) return 1 << 20;
  // Two targets fewer and a block count lower by five give 2005, while a clear scores 1048576.
  return 1000 * (CountTargets(before) - CountTargets(o.grid)) + (CountBlocks(before) - CountBlocks(o.grid));
}

Node Solver::Start(int stage) {
  sim_.StartStage(stage);
  // The same first event as in PlanEvents, so the snapshot matches the state in which a replay
  // presses its first aim key.
  std::vector<KeyEvent> ev = {{0, Key::Space, true}};
  size_t cursor = 0;
  while (sim_.Frame() < kFirstRuleFrame) sim_.Step(ev, &cursor);
  Node n;
  sim_.Save(&n.snap);
  shotsPerRound = g_BallsPerLaunch;
  // Whole rounds only; the test keeps a launch size of zero from dividing.
  rounds = g_QueueLength / (g_BallsPerLaunch > 0 ? g_BallsPerLaunch : 1);
  std::string grid = GridKey();
  n.targets = CountTargets(grid);
  n.blocks = CountBlocks(grid);
  return n;
}

// Each flight begins by restoring the node's snapshot, so flights do not depend on what ran before
// them and can be spread over workers in any order. The simulator is left at the end of the round,
// which is the state that goes into after.
Outcome Solver::Fly(const Node& node, const std::vector<float>& angles, int solo, Snapshot* after) {
  sim_.Restore(node.snap);
  // The balls of this round are g_Balls[first] up to but not including g_Balls[last], with last
  // read after the placing.
  int first = g_PlacedTotal;
  for (int i = 0; i < static_cast<int>(angles.size()); ++i) {
    if (solo >= 0 && i != solo) {
      // Left out: counted as placed and gone, so it neither flies nor holds up the round.
      StageObject& ball = g_Balls[g_PlacedTotal];
      ball.launched = 1;
      ball.active = 0;
      ball.bounces = -1;
      g_PlacedTotal += 1;
      g_PlacedInRound += 1;
      g_QueueLength -= 1;
      continue;
    }
    g_AimAngle = angles[static_cast<size_t>(i)];
    PlaceShot();
  }
  LaunchRound(false);
  int last = g_PlacedTotal;
  Outcome o;
  // A break leaves frames at the number of steps taken; a round that never ends comes out with
  // 8001.
  for (o.frames = 1; o.frames <= kMaxFlight; ++o.frames) {
    sim_.StepRules();
    // Tested before the balls, so a clear counts even when the last ball goes in the same step.
    if (TargetsLeft() == 0) {
      o.cleared = true;
      break;
    }
    bool flying = false;
    for (int b = first; b < last; ++b) flying = flying || g_Balls[b].active;
    if (!flying) break;
  }
  o.grid = GridKey();
  if (after) sim_.Save(after);
  return o;
}

// Scans the whole range of aims, groups neighbours with equal effect into runs, and looks in each
// run for a centre that keeps its effect under nudges of up to three fine frames. Of several
// centres with the same effect only the quickest is returned.
std::vector<Choice> Solver::SoloChoices(const Node& node, int shot, int scanStep) {
  int k = shotsPerRound;
  std::vector<int> scan;
  for (int t = kMinAimTenths; t <= kMaxAimTenths; t += scanStep) scan.push_back(t);
  auto fly = [&](int tenths, int delta) {
    // The 270 of the other shots is only a filler, since Fly skips them when solo is set.
    std::vector<float> angles(static_cast<size_t>(k), 270.0f);
    angles[static_cast<size_t>(shot)] = AimAngle(tenths, delta);
    return Fly(node, angles, k > 1 ? shot : -1);
  };
  std::vector<std::string> raw = ParallelMap(
      static_cast<int>(scan.size()), [&](int i) { return EncodeOutcome(fly(scan[static_cast<size_t>(i)], 0)); });
  std::vector<Outcome> seen;
  for (const std::string& r : raw) seen.push_back(DecodeOutcome(r));

  // Runs of equal outcomes. Each run tries a few centres, middle first, until one keeps its outcome
  // through every nudge.
  struct Run {
    std::vector<int> centres;
    bool done = false;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < scan.size();) {
    size_t j = i;
    while (j + 1 < scan.size() && SameEffect(seen[j + 1], seen[i])) ++j;
    // Aims -796, -790 and -784 with equal effect give the middle -790. The middle need not be an
    // aim that was scanned, so it is flown afresh below.
    int mid = (scan[i] + scan[j]) / 2;
    Run run;
    // A run at the edge of the range gets fewer centres: for -796 alone, -798 and -797 drop out
    // and -796, -794 and -795 remain.
    for (int d : {0, -2, 2, -1, 1})
      if (mid + d >= kMinAimTenths && mid + d <= kMaxAimTenths) run.centres.push_back(mid + d);
    runs.push_back(run);
    i = j + 1;
  }
  std::vector<Choice> choices;
  // Five attempts, one for each offset in the list of centres above. A run that fails with one
  // centre stays open for the next.
  for (size_t attempt = 0; attempt < 5; ++attempt) {
    std::vector<size_t> open;
    for (size_t r = 0; r < runs.size(); ++r)
      if (!runs[r].done && attempt < runs[r].centres.size()) open.push_back(r);
    if (open.empty()) break;
    // The aim and its two extremes first; the steps between only for the aims that pass.
    std::vector<Choice> passed;
    std::vector<size_t> passedRun;
    for (const std::vector<int>& deltas : {std::vector<int>{0, -kNudge, kNudge}, std::vector<int>{-2, -1, 1, 2}}) {
      // An empty passed marks the first pass over the deltas. The second pass sees only the runs
      // that survived, and the break at the end of the loop keeps an empty result from being taken
      // for a first pass.
      const std::vector<size_t> runsNow = passed.empty() ? open : passedRun;
      if (runsNow.empty()) break;
      size_t n = deltas.size();
      std::vector<std::string> checked = ParallelMap(static_cast<int>(runsNow.size() * n), [&](int i) {
        // One index stands for run and delta together: with 3 deltas, i = 7 is run 2 with delta
        // -3.
        const Run& run = runs[runsNow[static_cast<size_t>(i) / n]];
        return EncodeOutcome(fly(run.centres[attempt], deltas[static_cast<size_t>(i) % n]));
      });
      std::vector<Choice> next;
      std::vector<size_t> nextRun;
      for (size_t o = 0; o < runsNow.size(); ++o) {
        Choice ch;
        if (passed.empty()) {
          ch.aims = {runs[runsNow[o]].centres[attempt]};
          // The first delta is 0, so this is the aim without a nudge, against which the others are
          // compared.
          ch.outcome = DecodeOutcome(checked[o * n]);
        } else {
          ch = passed[o];
        }
        bool same = true;
        for (size_t d = 0; d < n; ++d) {
          Outcome out = DecodeOutcome(checked[o * n + d]);
          same = same && SameEffect(out, ch.outcome);
          // The slowest flight is kept, because the wait before the next round must be long enough
          // for a nudged replay too.
          ch.longest = std::max(ch.longest, out.frames);
        }
        if (!same) continue;
        next.push_back(ch);
        nextRun.push_back(runsNow[o]);
      }
      passed = next;
      passedRun = nextRun;
      if (passed.empty()) break;
    }
    for (size_t o = 0; o < passed.size(); ++o) {
      const Choice& ch = passed[o];
      runs[passedRun[o]].done = true;
      bool dup = false;
      for (Choice& other : choices) {
        if (!SameEffect(other.outcome, ch.outcome)) continue;
        dup = true;
        if (ch.longest < other.longest) other = ch;
      }
      if (!dup) choices.push_back(ch);
    }
  }
  // Choices were added attempt by attempt; sorting by aim gives a fixed order from right to left.
  std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) { return a.aims < b.aims; });
  return choices;
}

// For several shots, joint flights are too many to try in full, so each shot is judged alone and
// only its best aims are combined. The combinations are then flown together, because balls in the
// same round can change the field for each other.
std::vector<Choice> Solver::RoundChoices(const Node& node, const SearchOptions& options) {
  int k = shotsPerRound;
  if (k == 1) return SoloChoices(node, 0, options.scanStep);

  // Each shot alone first; then the best-looking combinations flown together.
  std::string before;
  {
    sim_.Restore(node.snap);
    before = GridKey();
  }
  std::vector<std::vector<Choice>> solo;
  for (int s = 0; s < k; ++s) {
    std::vector<Choice> c = SoloChoices(node, s, options.scanStep);
    // Most progress first, then the quicker flight, so that the trimming below drops the weakest
    // aims from the end.
    std::stable_sort(c.begin(), c.end(), [&](const Choice& a, const Choice& b) {
      int pa = Progress(before, a.outcome), pb = Progress(before, b.outcome);
      if (pa != pb) return pa > pb;
      return a.longest < b.longest;
    });
    solo.push_back(c);
  }
  // Keep the top few of each shot so the product stays within the limit.
  std::vector<size_t> keep(static_cast<size_t>(k));
  for (int s = 0; s < k; ++s) keep[static_cast<size_t>(s)] = solo[static_cast<size_t>(s)].size();
  auto product = [&] {
    long p = 1;
    for (size_t v : keep) p *= static_cast<long>(v == 0 ? 1 : v);
    return p;
  };
  // Takes one aim at a time from the shot that has the most. With 40 and 12 aims and a limit of
  // 300, the 40 shrinks to 25, as 25 * 12 = 300.
  while (product() > options.comboLimit) {
    size_t widest = 0;
    for (size_t s = 1; s < keep.size(); ++s)
      if (keep[s] > keep[widest]) widest = s;
    keep[widest] -= 1;
  }
  // Starts from one empty combination and extends it shot by shot. A shot without a robust aim
  // leaves no combinations at all, and the round then has no choices.
  std::vector<std::vector<int>> combos(1);
  for (int s = 0; s < k; ++s) {
    std::vector<std::vector<int>> next;
    for (const auto& c : combos)
      for (size_t i = 0; i < keep[static_cast<size_t>(s)]; ++i) {
        auto n = c;
        n.push_back(solo[static_cast<size_t>(s)][i].aims[0]);
        next.push_back(n);
      }
    combos = next;
  }
  if (combos.empty() || combos[0].size() != static_cast<size_t>(k)) return {};

  auto flyAll = [&](const std::vector<int>& aims, int shotNudged, int delta) {
    std::vector<float> angles;
    for (int s = 0; s < k; ++s)
      angles.push_back(AimAngle(aims[static_cast<size_t>(s)], shotNudged < 0 || shotNudged == s ? delta : 0));
    return Fly(node, angles);
  };
  std::vector<std::string> raw = ParallelMap(static_cast<int>(combos.size()), [&](int i) {
    return EncodeOutcome(flyAll(combos[static_cast<size_t>(i)], -1, 0));
  });
  // One combination per distinct outcome, then its nudges: all shots together and each alone.
  std::vector<size_t> picks;
  std::vector<Outcome> pickOut;
  // The first combination with a given effect stands for all others with it, which saves flying
  // their nudges.
  for (size_t i = 0; i < combos.size(); ++i) {
    Outcome o = DecodeOutcome(raw[i]);
    bool dup = false;
    for (const Outcome& p : pickOut) dup = dup || SameEffect(p, o);
    if (!dup) {
      picks.push_back(i);
      pickOut.push_back(o);
    }
  }
  // Two shots make 10 nudges: six of both together and two of each alone.
  std::vector<std::pair<int, int>> nudges;  // (shot or -1 for all, delta)
  for (int d = -kNudge; d <= kNudge; ++d)
    if (d != 0) nudges.push_back({-1, d});
  for (int s = 0; s < k; ++s) {
    nudges.push_back({s, -kNudge});
    nudges.push_back({s, kNudge});
  }
  std::vector<std::string> checked = ParallelMap(static_cast<int>(picks.size() * nudges.size()), [&](int i) {
    // With 10 nudges, i = 23 is pick 2 with nudge 3, which turns all shots by 1.
    size_t p = static_cast<size_t>(i) / nudges.size(), n = static_cast<size_t>(i) % nudges.size();
    return EncodeOutcome(flyAll(combos[picks[p]], nudges[n].first, nudges[n].second));
  });
  std::vector<Choice> choices;
  for (size_t p = 0; p < picks.size(); ++p) {
    Choice ch;
    ch.aims = combos[picks[p]];
    ch.outcome = pickOut[p];
    ch.longest = ch.outcome.frames;
    bool same = true;
    for (size_t n = 0; n < nudges.size(); ++n) {
      Outcome o = DecodeOutcome(checked[p * nudges.size() + n]);
      same = same && SameEffect(o, ch.outcome);
      ch.longest = std::max(ch.longest, o.frames);
    }
    if (same) choices.push_back(ch);
  }
  return choices;
}

bool Solver::Solve(int stage, const SearchOptions& options, Plan* plan) {
  Node start = Start(stage);
  if (rounds <= 0) return false;
  // The queue puts the node that is worse than no other on top: fewest targets, then the earlier
  // round, fewer blocks and fewer frames.
  auto worse = [](const Node* a, const Node* b) {
    if (a->targets != b->targets) return a->targets > b->targets;
    if (a->round != b->round) return a->round > b->round;
    if (a->blocks != b->blocks) return a->blocks > b->blocks;
    return a->frames > b->frames;
  };
  // Owns the nodes while the queue holds plain pointers; the nodes stay in place when this vector
  // grows.
  std::vector<std::unique_ptr<Node>> nodes;
  std::priority_queue<Node*, std::vector<Node*>, decltype(worse)> open(worse);
  // The round is part of the key, because the same field reached later leaves fewer rounds to
  // play.
  std::set<std::pair<int, std::string>> seen;
  nodes.push_back(std::make_unique<Node>(start));
  open.push(nodes.back().get());
  int expansions = 0;
  while (!open.empty() && expansions < options.maxExpansions) {
    Node* node = open.top();
    open.pop();
    ++expansions;
    std::vector<Choice> choices = RoundChoices(*node, options);
    if (options.verbose)
      std::fprintf(stderr, "expand %d: round %d, %d targets, %d blocks: %zu choices\n", expansions, node->round + 1,
                   node->targets, node->blocks, choices.size());
    // A clear wins once its whole replay clears with every nudge; the quickest first.
    std::vector<const Choice*> clears;
    for (const Choice& c : choices)
      if (c.outcome.cleared) clears.push_back(&c);
    std::stable_sort(clears.begin(), clears.end(),
                     [](const Choice* a, const Choice* b) { return a->longest < b->longest; });
    for (const Choice* c : clears) {
      Plan candidate;
      candidate.stage = stage;
      candidate.rounds = node->path;
      // A slowest flight of 300 frames gives a wait of 305 from the launch press to the next key.
      candidate.rounds.push_back({c->aims, c->longest + 1 + kWaitMargin});
      int launch = 0;
      PlanEvents(candidate, &launch);
      bool ok = true;
      // Verify plays whole replays and overwrites the simulator's state, which does no harm here
      // because Fly restores its node first. A single -1 rejects the candidate.
      for (int f : Verify(candidate, launch + c->longest + 200)) ok = ok && f >= 0;
      if (options.verbose) std::fprintf(stderr, "  clear found, replay %s\n", ok ? "holds" : "fails");
      if (ok) {
        *plan = candidate;
        return true;
      }
    }
    // Rounds count from 0, so with 3 rounds a node at round 2 has played its last and gets no
    // children.
    if (node->round + 1 >= rounds) continue;
    for (const Choice& c : choices) {
      if (!seen.insert({node->round + 1, c.outcome.grid}).second) continue;
      auto child = std::make_unique<Node>();
      std::vector<float> angles;
      for (int t : c.aims) angles.push_back(AimAngle(t));
      // Flown again in this process, since the workers sent back only the outcome and not the
      // state behind it.
      Fly(*node, angles, -1, &child->snap);
      child->round = node->round + 1;
      child->path = node->path;
      child->path.push_back({c.aims, c.longest + 1 + kWaitMargin});
      child->targets = CountTargets(c.outcome.grid);
      child->blocks = CountBlocks(c.outcome.grid);
      child->frames = node->frames + c.longest;
      open.push(child.get());
      nodes.push_back(std::move(child));
    }
  }
  return false;
}

int Solver::Replay(int stage, const std::vector<KeyEvent>& events, int maxFrames) {
  sim_.StartStage(stage);
  size_t cursor = 0;
  while (sim_.Frame() < maxFrames) {
    int f = sim_.Step(events, &cursor);
    // Stages count from 1, the flags from 0.
    if (g_ClearFlags[stage - 1] == 1) return f;
  }
  return -1;
}

std::vector<int> Solver::Verify(const Plan& plan, int maxFrames) {
  std::vector<KeyEvent> events = PlanEvents(plan);
  std::vector<int> out;
  // The results run from -3 to 3, so index 3 is the plan as written.
  for (int d = -kNudge; d <= kNudge; ++d) out.push_back(Replay(plan.stage, FineVariant(events, d), maxFrames));
  return out;
}

std::vector<std::pair<int, int>> Solver::OneShotClears(int stage, int step) {
  Node start = Start(stage);
  int queue = g_QueueLength;
  std::vector<std::pair<int, int>> tries;
  for (int shot = 0; shot < queue; ++shot)
    for (int t = kMinAimTenths; t <= kMaxAimTenths; t += step) tries.push_back({shot, t});
  std::vector<std::string> raw = ParallelMap(static_cast<int>(tries.size()), [&](int i) {
    auto [shot, t] = tries[static_cast<size_t>(i)];
    sim_.Restore(start.snap);
    // Every shot before this one is spent without effect: placed, launched and gone.
    for (int b = 0; b < shot; ++b) {
      g_Balls[b].launched = 1;
      g_Balls[b].bounces = -1;
    }
    // Fly takes the ball at this index as the first of its round, so the angle goes to exactly
    // this shot of the queue.
    g_PlacedTotal = shot;
    g_PlaceLimit = shot + 1;
    g_QueueLength -= shot;
    Node from;
    // Fly restores whatever node it gets, so the altered state has to be saved into one first.
    sim_.Save(&from.snap);
    Outcome o = Fly(from, {AimAngle(t)});
    return std::string(1, o.cleared ? 1 : 0);
  });
  std::vector<std::pair<int, int>> clears;
  for (size_t i = 0; i < tries.size(); ++i)
    if (raw[i][0]) clears.push_back(tries[i]);
  return clears;
}
