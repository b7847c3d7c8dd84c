// The aim window of a stage: every aim of every round flown at each tenth of a degree, runs of equal
// effect, and a search for the way through whose narrowest run is widest.
#include "window.h"

#include <algorithm>

#include "parallel.h"
#include "plan.h"

namespace {

constexpr int kAims = kMaxAimTenths - kMinAimTenths + 1;
constexpr long kComboLimit = 400;  // joint aims weighed for a round of several shots

// A stretch of neighbouring aims, both ends included, with one effect. Tolerance rounds down, so
// an even number of aims is centred on the lower middle one: 10 to 15 gives tolerance 2 and centre
// 12, and 12 plus or minus 2 stays inside.
struct Run {
  int lo, hi;  // tenths
  Outcome outcome;
  int Tolerance() const { return (hi - lo) / 2; }
  int Centre() const { return lo + Tolerance(); }
};

// An index is turned straight into an aim, so seen must hold one outcome per tenth in order from
// kMinAimTenths. Equal effects with a different one between them stay separate runs.
std::vector<Run> RunsOf(const std::vector<Outcome>& seen) {
  std::vector<Run> runs;
  for (size_t i = 0; i < seen.size();) {
    size_t j = i;
    while (j + 1 < seen.size() && SameEffect(seen[j + 1], seen[i])) ++j;
    runs.push_back({kMinAimTenths + static_cast<int>(i), kMinAimTenths + static_cast<int>(j), seen[i]});
    i = j + 1;
  }
  return runs;
}

std::vector<float> Angles(const std::vector<int>& aims) {
  std::vector<float> angles;
  for (int t : aims) angles.push_back(AimAngle(t));
  return angles;
}

}  // namespace

// Outcomes cross ParallelMap as strings, hence the encoding and decoding. Callers index the result
// by position, so it has to keep the order of rounds. A solo of -1 flies the whole round,
// otherwise it names the one shot flown.
std::vector<Outcome> WindowMeter::FlyAll(const Node& node, const std::vector<std::vector<float>>& rounds, int solo) {
  std::vector<std::string> raw = ParallelMap(static_cast<int>(rounds.size()), [&](int i) {
    return EncodeOutcome(solver_.Fly(node, rounds[static_cast<size_t>(i)], solo));
  });
  flights_ += static_cast<long>(rounds.size());
  std::vector<Outcome> out;
  for (const std::string& r : raw) out.push_back(DecodeOutcome(r));
  return out;
}

void WindowMeter::Scan(const Node& node, const std::string& grid, Field* field) {
  field->scanned = true;
  int k = solver_.shotsPerRound;
  std::vector<std::vector<Run>> shots;
  for (int s = 0; s < k; ++s) {
    std::vector<std::vector<float>> rounds;
    for (int t = kMinAimTenths; t <= kMaxAimTenths; ++t) {
      std::vector<float> angles(static_cast<size_t>(k), 270.0f);
      angles[static_cast<size_t>(s)] = AimAngle(t);
      rounds.push_back(angles);
    }
    shots.push_back(RunsOf(FlyAll(node, rounds, k > 1 ? s : -1)));
  }
  std::vector<Candidate>& out = field->candidates;
  if (k == 1) {
    for (const Run& r : shots[0]) {
      Candidate c;
      c.aims = {r.Centre()};
      c.bound = c.tolerance = r.Tolerance();
      c.flown = c.exact = true;
      c.outcome = r.outcome;
      out.push_back(c);
    }
  } else {
    // Each shot's runs that do something, widest first, and its widest run that does nothing (a shot
    // spent); as many of each as keep the joint aims within the limit.
    std::vector<std::vector<Run>> keep;
    std::vector<Run> idle;
    for (const std::vector<Run>& runs : shots) {
      std::vector<Run> useful;
      // hi below lo marks that no idle run was found yet; its width of -1 lets even a single-aim
      // run replace it.
      Run spent{0, -1, {}};
      for (const Run& r : runs) {
        if (Progress(grid, r.outcome) > 0)
          useful.push_back(r);
        else if (r.hi - r.lo > spent.hi - spent.lo)
          spent = r;
      }
      std::stable_sort(useful.begin(), useful.end(),
                       [](const Run& a, const Run& b) { return a.Tolerance() > b.Tolerance(); });
      keep.push_back(useful);
      idle.push_back(spent);
    }
    auto product = [&] {
      long p = 1;
      for (size_t s = 0; s < keep.size(); ++s) p *= static_cast<long>(keep[s].size() + (idle[s].hi >= idle[s].lo));
      return p;
    };
    // Drops the narrowest run of the shot with the most left. Two shots with 30 and 20 useful runs
    // and an idle one each start at 31 * 21 = 651 joint aims and end at 19 each, 20 * 20 = 400.
    while (product() > kComboLimit) {
      size_t most = 0;
      for (size_t s = 1; s < keep.size(); ++s)
        if (keep[s].size() > keep[most].size()) most = s;
      keep[most].pop_back();
    }
    for (size_t s = 0; s < keep.size(); ++s)
      if (idle[s].hi >= idle[s].lo) keep[s].push_back(idle[s]);
    std::vector<Candidate> combos(1);
    for (const std::vector<Run>& runs : keep) {
      std::vector<Candidate> next;
      for (const Candidate& c : combos)
        for (const Run& r : runs) {
          Candidate n = c;
          n.aims.push_back(r.Centre());
          n.bound = n.aims.size() == 1 ? r.Tolerance() : std::min(n.bound, r.Tolerance());
          next.push_back(n);
        }
      combos = next;
    }
    out = combos;
  }
  // Value stops at the first candidate whose bound cannot beat its best, which relies on this
  // order.
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
}

void WindowMeter::FlyCandidate(const Node& node, Candidate* c, int want) {
  int k = static_cast<int>(c->aims.size());
  // bound is the smallest of the shots' run tolerances, so no slip up to reach takes an aim out of
  // its run.
  int reach = std::min(c->bound, kWindowCap);
  if (!c->flown) {
    c->outcome = FlyAll(node, {Angles(c->aims)}, -1)[0];
    c->flown = true;
    c->tolerance = 0;
    c->exact = reach == 0;
  }
  // Slip levels 1..want first, the rest only when those all hold. A level d: each shot slipped alone by d
  // either way, the others at their centres, and all of them slipped together by d in every direction.
  int corners = 1 << k;
  int perLevel = 2 * k + corners;
  // For two shots a level is 4 single slips and 4 joint ones. With want 5 and reach 30 the first
  // pass flies 40 rounds, and the second flies the other 200 only if all of those hold.
  for (int upTo : {std::min(want, reach), reach}) {
    if (c->exact || c->tolerance >= upTo) continue;
    int from = c->tolerance + 1;
    std::vector<std::vector<float>> rounds;
    for (int d = from; d <= upTo; ++d) {
      for (int s = 0; s < k; ++s)
        for (int side : {-1, 1}) {
          std::vector<int> aims = c->aims;
          aims[static_cast<size_t>(s)] += side * d;
          rounds.push_back(Angles(aims));
        }
      for (int m = 0; m < corners; ++m) {
        std::vector<int> aims = c->aims;
        for (int s = 0; s < k; ++s) aims[static_cast<size_t>(s)] += (m >> s & 1) ? d : -d;
        rounds.push_back(Angles(aims));
      }
    }
    std::vector<Outcome> seen = FlyAll(node, rounds, -1);
    // The first level with a differing outcome fixes the tolerance at the level before it,
    // whatever the wider levels gave.
    for (int d = from; d <= upTo && !c->exact; ++d) {
      for (int i = 0; i < perLevel; ++i)
        if (!SameEffect(seen[static_cast<size_t>((d - from) * perLevel + i)], c->outcome)) c->exact = true;
      if (!c->exact) c->tolerance = d;
    }
    if (c->tolerance == reach) c->exact = true;
  }
}

// Depth-first search that remembers each round and grid. A way through is worth its narrowest
// round, so a child gets the best so far as its floor and this round's tolerance as its cap, and
// choices that cannot matter are cut off early.
int WindowMeter::Value(const Node& node, const std::string& grid, int floor, int cap, std::vector<WindowRound>* path) {
  Field& f = fields_[{node.round, grid}];
  if (f.lower >= cap || (f.lower == f.upper && f.lower > floor)) {
    *path = f.path;
    return std::min(f.lower, cap);
  }
  if (f.upper <= floor) return f.upper;
  if (!f.scanned) {
    // Budget is spent once per field, on its first scan. When it runs out, exhausted_ stays set
    // for the rest of the measurement and no more upper bounds are recorded.
    if (budget_ <= 0) {
      exhausted_ = true;
      return std::max(floor, f.lower);
    }
    --budget_;
    Scan(node, grid, &f);
  }
  int best = floor;
  std::vector<WindowRound> bestPath;
  if (f.lower > floor) {
    best = f.lower;
    bestPath = f.path;
  }
  bool lastRound = node.round + 1 >= solver_.rounds;
  for (size_t i = 0; i < f.candidates.size(); ++i) {
    Candidate& c = f.candidates[i];
    if (std::min(c.bound, cap) <= best) break;
    if (!c.exact) FlyCandidate(node, &c, best + 1);
    int limit = std::min(c.tolerance, cap);
    if (limit <= best) continue;
    int v = -1;
    std::vector<WindowRound> sub;
    if (c.outcome.cleared) {
      v = limit;
    } else if (!lastRound) {
      Node child;
      // Flown once more at the centre aims, this time to fill the snapshot the next round starts
      // from.
      solver_.Fly(node, Angles(c.aims), -1, &child.snap);
      child.round = node.round + 1;
      std::string childGrid = c.outcome.grid;
      v = std::min(limit, Value(child, childGrid, best, limit, &sub));
    }
    if (v > best) {
      best = v;
      bestPath = {{c.aims, c.tolerance}};
      bestPath.insert(bestPath.end(), sub.begin(), sub.end());
    }
    if (best >= cap) break;
  }
  if (best > f.lower) {
    f.lower = best;
    f.path = bestPath;
  }
  // Every choice that could beat best was weighed (unless the budget cut the search short).
  if (!exhausted_ && best < cap) f.upper = std::min(f.upper, best);
  // With equal bounds a later call returns at one of the two checks at the top whatever its floor,
  // so the candidates are not needed again. The swap releases their memory.
  if (f.lower == f.upper) std::vector<Candidate>().swap(f.candidates);
  *path = bestPath;
  return best;
}

WindowResult WindowMeter::Measure(int stage, int fieldBudget) {
  fields_.clear();
  budget_ = fieldBudget;
  exhausted_ = false;
  flights_ = 0;
  Node start = solver_.Start(stage);
  WindowResult result;
  if (solver_.rounds > 0) {
    // GridKey takes no node and reads the live stage, so it is called before any flight.
    std::string grid = GridKey();
    result.tolerance = Value(start, grid, -1, kWindowCap, &result.path);
  }
  result.fields = fieldBudget - budget_;
  result.flights = flights_;
  result.complete = !exhausted_;
  return result;
}
