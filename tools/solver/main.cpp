// pellox-solver: finds, writes and checks the stages' key replays with the game's own stage rules.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "parallel.h"
#include "plan.h"
#include "play/progress_file.h"
#include "play/stage_globals.h"
#include "play/stage_rules.h"
#include "search.h"
#include "shell/frame.h"
#include "sim.h"
#include "window.h"

namespace {

// Runs one command on a Sim, which steps the stage rules, and a Solver built on it, and turns the
// outcome into an exit code. The commands work on the game's own globals, such as g_Balls and
// g_FrameNo, so the survey and trace commands restore a snapshot before touching the field and
// save it again afterwards. Aims from the solver are whole tenths, printed as 270 - t / 10: t =
// 900 shows as 180.0. main makes paths absolute before it builds the Sim, then looks the command
// up in kCommands.
const char kUsage[] =
    "usage: pellox-solver [--cmap DIR] [--jobs N] COMMAND ...\n"
    "Plays the stage scene in-process (no device, no sound) on the stage files in DIR\n"
    "(default content/text/Cmap).\n"
    "  solve N [--out FILE] [--expansions E] [--scan T] [-v]\n"
    "                 search robust aims that clear stage N; write the replay to FILE\n"
    "  verify N FILE  play the replay and its variants of -3..3 fine steps on every aim\n"
    "  oneshot N [--step T]\n"
    "                 list the single shots (any ball of the queue, the others wasted) that clear stage N\n"
    "  survey N       the robust choices of the first round, what each breaks\n"
    "  trace N A.. [/ A..]\n"
    "                 draw the rounds flown at the given aim angles, \"/\" between rounds\n"
    "  window N.. [--budget F] [-v]\n"
    "                 how forgiving each stage is: the widest slip of the aim, either way, that its most\n"
    "                 forgiving way through takes on every shot and still does what the shot must; -v shows\n"
    "                 that way; at most F fields (default 4000) are searched, a \">=\" says the budget ran out\n"
    "  chain DIR      play DIR/stage1.keys .. stage30.keys in one run from stage 1: each clear must lead\n"
    "                 to the next stage and the last to the ending\n"
    "Exits 0 when every check holds, 1 otherwise, 2 on a usage error.\n";

[[noreturn]] void Usage(const char* problem) {
  std::fprintf(stderr, "pellox-solver: %s\n%s", problem, kUsage);
  std::exit(2);
}

// atoi gives 0 for text that is no number, which falls below the range and ends as a usage error.
// The message spells out 30 while the test uses kStageCount, so the two have to change together.
int StageArg(const char* text) {
  int n = std::atoi(text);
  if (n < 1 || n > kStageCount) Usage("a stage is 1..30");
  return n;
}

// The number is not padded: stage 7 gives DIR/stage7.keys.
std::string ReplayPath(const std::string& dir, int stage) { return dir + "/stage" + std::to_string(stage) + ".keys"; }

// Plays the replay seven times, with its aims shifted by -3 to 3 fine steps. A failed variant does
// not stop the others, so the output shows which shifts hold; the result is 0 only when all seven
// do.
int Verify(Solver& solver, int stage, const std::string& path) {
  std::vector<KeyEvent> events;
  int frames = 0;
  if (!ReadReplay(path, &events, &frames)) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  // A recorded length of 1000 gives a limit of 1200. Without a length (0) the limit counts from
  // the last event: an event at frame 400 gives 400 + 3000 + 200 = 3600.
  int limit = (frames > 0 ? frames : events.back().frame + 3000) + 200;
  bool ok = true;
  for (int d = -3; d <= 3; ++d) {
    int f = solver.Replay(stage, FineVariant(events, d), limit);
    // The failure text ends the line itself; the success text leaves it open for the frame number
    // printed next.
    std::printf("stage %d, fine %+d: %s", stage, d, f < 0 ? "not cleared\n" : "cleared at frame ");
    if (f >= 0) std::printf("%d\n", f);
    // Where the file records a length, the clear must come before it: a clear at exactly that
    // frame counts as a failure.
    ok = ok && f >= 0 && (frames == 0 || f < frames);
  }
  return ok ? 0 : 1;
}

// Reads every replay before playing, so an unreadable file ends the command before the first step.
// The stages are then played without restarting the scene, each replay's events being shifted to
// the frame at which its stage was loaded.
int Chain(Sim& sim, const std::string& dir) {
  std::vector<std::vector<KeyEvent>> replays;
  for (int s = 1; s <= kStageCount; ++s) {
    std::vector<KeyEvent> ev;
    int frames;
    if (!ReadReplay(ReplayPath(dir, s), &ev, &frames)) {
      std::fprintf(stderr, "cannot read %s\n", ReplayPath(dir, s).c_str());
      return 1;
    }
    replays.push_back(ev);
  }
  sim.StartStage(1);
  // Stage s's replay counts its frames from its scene start, whose load comes at frame 11; in the run
  // each stage after the first loads the frame after the previous clear is saved.
  constexpr int kLoadFrame = 11;
  // base is the frame of the run that stands for frame 0 of the current stage's replay; stage 1
  // needs no shift.
  int stage = 1, base = 0;
  std::vector<KeyEvent> events = replays[0];
  size_t cursor = 0;
  // Bounds the run, since a replay that misses its clear might never lead to the ending.
  for (int guard = 0; guard < 200000; ++guard) {
    sim.Step(events, &cursor);
    if (g_FrameNo == SCENE_ENDING || g_FrameNo == SCENE_ENDING_FRAMES) break;
    // Moves on only when the game is on the next stage, its load is no longer pending and the
    // stage just left is flagged as cleared. Flags count from 0, so stage 1 is g_ClearFlags[0].
    if (stage < kStageCount && g_StageNo == stage + 1 && g_StageLoadPending == 0 && g_ClearFlags[stage - 1] == 1) {
      std::printf("stage %d cleared, stage %d loaded at frame %d\n", stage, stage + 1, sim.Frame() - 1);
      ++stage;
      // If sim.Frame() is 512 here, the stage was loaded at frame 511 and base becomes 500, so an
      // event at replay frame 40 is played at 540.
      base = sim.Frame() - 1 - kLoadFrame;
      events.clear();
      // Events up to the load frame are dropped because their time has passed: with base 500,
      // frame 11 would be 511, which has already run.
      for (const KeyEvent& e : replays[static_cast<size_t>(stage - 1)])
        if (e.frame > kLoadFrame) events.push_back({e.frame + base, e.key, e.down});
      // The cursor belongs to the old list and has to start again with the new one.
      cursor = 0;
    }
  }
  int32_t flags[kStageCount];
  // The marks are counted from the progress file rather than from g_ClearFlags, so the saving is
  // checked along with the play.
  ReadProgressFile(flags);
  int marked = 0;
  for (int32_t f : flags) marked += f == 1;
  bool ending = g_FrameNo == SCENE_ENDING || g_FrameNo == SCENE_ENDING_FRAMES;
  std::printf("stage %d last played; %d stages marked; %s at frame %d\n", stage, marked,
              ending ? "the ending started" : "no ending", sim.Frame());
  return ending && marked == kStageCount ? 0 : 1;
}

using Args = std::vector<std::string>;

// Searches for a plan, replays it with its variants and writes it only if they all clear. An
// option that lacks its value matches no branch and ends as a usage error.
int SolveCommand(Sim&, Solver& solver, const Args& args) {
  if (args.empty()) return -1;
  int stage = StageArg(args[0].c_str());
  SearchOptions options;
  std::string out;
  for (size_t k = 1; k < args.size(); ++k) {
    if (args[k] == "--out" && k + 1 < args.size())
      out = args[++k];
    else if (args[k] == "--expansions" && k + 1 < args.size())
      options.maxExpansions = std::atoi(args[++k].c_str());
    else if (args[k] == "--scan" && k + 1 < args.size())
      options.scanStep = std::atoi(args[++k].c_str());
    else if (args[k] == "-v")
      options.verbose = true;
    else
      Usage("unknown solve option");
  }
  Plan plan;
  if (!solver.Solve(stage, options, &plan)) {
    std::printf("stage %d: no solution found\n", stage);
    return 1;
  }
  int launch = 0;
  std::vector<KeyEvent> events = PlanEvents(plan, &launch);
  // PlanEvents sets launch, so it has to run before the limit is worked out. The limit allows the
  // last round's wait and 200 frames more.
  int limit = launch + plan.rounds.back().wait + 200;
  std::vector<int> checks = solver.Verify(plan, limit);
  int longest = 0;
  bool ok = true;
  // A negative entry marks a variant that did not clear; longest ends as the frame of the slowest
  // clear.
  for (int f : checks) {
    ok = ok && f >= 0;
    longest = f > longest ? f : longest;
  }
  std::printf("stage %d: %zu rounds:", stage, plan.rounds.size());
  for (const RoundPlan& r : plan.rounds) {
    std::printf(" [");
    for (size_t s = 0; s < r.aims.size(); ++s) std::printf("%s%.1f", s ? " " : "", 270.0 - r.aims[s] / 10.0);
    std::printf("]");
  }
  std::printf("; replay clears at frames");
  for (int f : checks) std::printf(" %d", f);
  std::printf("\n");
  if (!ok) return 1;
  // The length handed to WriteReplay lies 20 frames past the slowest clear: 980 gives 1000. This
  // keeps every checked clear below it, as Verify demands of a recorded length.
  if (!out.empty() && !WriteReplay(out, plan, events, longest + 20)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

int VerifyCommand(Sim&, Solver& solver, const Args& args) {
  if (args.size() != 2) return -1;
  return Verify(solver, StageArg(args[0].c_str()), args[1]);
}

// Returns 0 when no single shot clears the stage and 1 when some do, so finding a clear is the
// failing outcome.
int OneShotCommand(Sim&, Solver& solver, const Args& args) {
  if (args.empty()) return -1;
  int step = 1;
  if (args.size() == 3 && args[1] == "--step") step = std::atoi(args[2].c_str());
  // A step below 1, which atoi also gives for text that is no number, is raised to 1.
  auto clears = solver.OneShotClears(StageArg(args[0].c_str()), step < 1 ? 1 : step);
  for (auto [shot, t] : clears) std::printf("shot %d at %.1f clears\n", shot + 1, 270.0 - t / 10.0);
  std::printf("stage %s: %zu one-shot clears\n", args[0].c_str(), clears.size());
  return clears.empty() ? 0 : 1;
}

// The robust choices of the first round and the cells each breaks; --budget and --type stand in for every
// ball's own, to see what a ball of that kind could do here.
int SurveyCommand(Sim& sim, Solver& solver, const Args& args) {
  if (args.empty()) return -1;
  int stage = StageArg(args[0].c_str());
  Node start = solver.Start(stage);
  // These defaults leave the balls as they are. Type 0 is a real choice, hence -1 as its default
  // and the >= 0 test below.
  int budget = 0, type = -1;
  for (size_t k = 1; k + 1 < args.size(); k += 2) {
    if (args[k] == "--budget") budget = std::atoi(args[k + 1].c_str());
    if (args[k] == "--type") type = std::atoi(args[k + 1].c_str());
  }
  // The changes are made in the live globals and saved back into the node, because RoundChoices
  // starts from the node it is given.
  sim.Restore(start.snap);
  for (StageObject& ball : g_Balls) {
    if (budget > 0) ball.bounces = budget;
    if (type >= 0) ball.code = type;
  }
  sim.Save(&start.snap);
  std::string before = GridKey();
  SearchOptions options;
  for (const Choice& c : solver.RoundChoices(start, options)) {
    std::printf("aims");
    for (int t : c.aims) std::printf(" %.1f", 270.0 - t / 10.0);
    std::printf(":%s", c.outcome.cleared ? " CLEAR" : "");
    // Compares the field before the round with the one each choice leaves. The index splits by 11
    // into row and column: cell 25 prints as 2,3. T marks a target, b another block.
    for (size_t k = 0; k < before.size(); ++k)
      if (before[k] != c.outcome.grid[k])
        std::printf(" %c%zu,%zu", before[k] == BLOCK_TARGET ? 'T' : 'b', k / 11, k % 11);
    std::printf(" (%d frames)\n", c.longest);
  }
  return 0;
}

// Pictures of rounds flown at the given angles ("/" between rounds): cells as letters, broken cells as *,
// each ball's path as its digit.
int TraceCommand(Sim& sim, Solver& solver, const Args& args) {
  if (args.size() < 2) return -1;
  int stage = StageArg(args[0].c_str());
  Node node = solver.Start(stage);
  // Starts with one empty round, so angles before the first "/" have somewhere to go.
  std::vector<std::vector<float>> rounds(1);
  for (size_t k = 1; k < args.size(); ++k) {
    if (args[k] == "/")
      rounds.emplace_back();
    else
      rounds.back().push_back(std::strtof(args[k].c_str(), nullptr));
  }
  // Indexed by cell code, so its order has to follow the block codes. The leading dot is not
  // drawn, because empty cells are skipped below.
  const char* glyph = ".ABC#S>^<vTrlLR";
  for (const auto& angles : rounds) {
    sim.Restore(node.snap);
    std::string before = GridKey();
    // One character covers 10 units of the field and a cell is 4 by 4 characters, so the 12 grid
    // rows need 48 lines. It is static, and so has to be blanked for each round.
    static char canvas[48][kGridColumns * 4];
    for (auto& row : canvas) std::memset(row, ' ', sizeof row);
    // Balls placed from here on belong to this round; the first of them is drawn as 1.
    int first = g_PlacedTotal;
    for (float a : angles) {
      // The angle goes into the global before PlaceShot is called, since the call itself takes no
      // aim.
      g_AimAngle = a;
      PlaceShot();
    }
    LaunchRound(false);
    int frames = 0;
    // Ends a round that never settles after 8000 steps.
    for (; frames < 8000; ++frames) {
      sim.StepRules();
      bool flying = false;
      for (int b = first; b < g_PlacedTotal; ++b) {
        flying = flying || g_Balls[b].active;
        int x = static_cast<int>(g_Balls[b].x) - 10, y = static_cast<int>(g_Balls[b].y) - 10;
        // Keeps both indexes inside the canvas: y below 480 gives a line of at most 47, and x
        // below kGridColumns * 40 a column below kGridColumns * 4. Balls outside are not drawn but
        // still count as flying.
        if (x >= 0 && y >= 0 && x < kGridColumns * 40 && y < 480)
          canvas[y / 10][x / 10] = static_cast<char>('1' + b - first);
      }
      // A round ends when none of its balls is active, or early once no target is left.
      if (!flying || TargetsLeft() == 0) break;
    }
    std::string after = GridKey();
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < kGridColumns; ++c) {
        // Blocks are drawn after the paths and cover them; a path stays visible only over cells
        // that were empty before the round. A cell counts as broken when its code changed at all.
        int code = before[static_cast<size_t>(r * kGridColumns + c)];
        if (!code) continue;
        bool broken = after[static_cast<size_t>(r * kGridColumns + c)] != code;
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 4; ++x) canvas[r * 4 + y][c * 4 + x] = broken ? '*' : glyph[code];
      }
    // Prints every second line, 22 in all, which covers the first 11 grid rows. The width in %.*s
    // is needed because the rows have no terminator.
    for (int y = 0; y < 44; y += 2) std::printf("|%.*s|\n", kGridColumns * 4, canvas[y]);
    std::printf("round of %zu: %d frames, %d targets left\n", angles.size(), frames, TargetsLeft());
    // The next round starts from the field this one left.
    sim.Save(&node.snap);
  }
  return 0;
}

// Options and stage numbers may be mixed in any order. Whatever is not a known option is read as a
// stage, so a mistyped option ends in StageArg's usage error.
int WindowCommand(Sim&, Solver& solver, const Args& args) {
  std::vector<int> stages;
  int budget = 4000;
  bool verbose = false;
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--budget" && k + 1 < args.size())
      budget = std::atoi(args[++k].c_str());
    else if (args[k] == "-v")
      verbose = true;
    else
      stages.push_back(StageArg(args[k].c_str()));
  }
  if (stages.empty()) return -1;
  WindowMeter meter(solver);
  for (int stage : stages) {
    WindowResult r = meter.Measure(stage, budget);
    std::printf("stage %2d: ", stage);
    // A negative tolerance means that no way through was found. It is reported as a fact only if
    // the search was complete; a tolerance from an incomplete search is a lower bound, hence the
    // ">=".
    if (r.tolerance < 0)
      std::printf("%s", r.complete ? "no way through" : "no way through found");
    else
      std::printf("%s+-%.1f", r.complete ? "" : ">=", r.tolerance / 10.0);
    std::printf(" (%d rounds of %d; %d fields, %ld rounds flown)\n", solver.rounds, solver.shotsPerRound, r.fields,
                r.flights);
    if (!verbose) continue;
    for (size_t i = 0; i < r.path.size(); ++i) {
      std::printf("  round %zu:", i + 1);
      for (int t : r.path[i].aims) std::printf(" %.1f", 270.0 - t / 10.0);
      std::printf(" +-%.1f\n", r.path[i].tolerance / 10.0);
    }
  }
  return 0;
}

int ChainCommand(Sim& sim, Solver&, const Args& args) {
  if (args.size() != 1) return -1;
  return Chain(sim, args[0]);
}

// Each command returns its exit code, or -1 when its arguments do not fit.
constexpr struct {
  const char* name;
  int (*run)(Sim& sim, Solver& solver, const Args& args);
} kCommands[] = {
    {"solve", SolveCommand}, {"verify", VerifyCommand}, {"oneshot", OneShotCommand}, {"survey", SurveyCommand},
    {"trace", TraceCommand}, {"window", WindowCommand}, {"chain", ChainCommand},
};

}  // namespace

int main(int argc, char** argv) {
  std::string cmap = "content/text/Cmap";
  int i = 1;
  // One worker per online processor is the default; it is set before the options are read so that
  // --jobs can replace it.
  SetWorkers(static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
  // Only options before the command are read here; later ones go to the command in args.
  for (; i < argc && argv[i][0] == '-'; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (i + 1 >= argc) Usage("missing value");
    if (a == "--cmap")
      cmap = argv[++i];
    else if (a == "--jobs")
      SetWorkers(std::atoi(argv[++i]));
    else
      Usage("unknown option");
  }
  if (i >= argc) Usage("no command");
  std::string command = argv[i++];
  // Paths given relative to where the tool was started; the sim then works in its scratch folder.
  auto absolute = [](const std::string& p) { return std::filesystem::absolute(p).string(); };
  cmap = absolute(cmap);
  Args args;
  for (; i < argc; ++i) args.push_back(argv[i]);
  // Numbers and options contain no slash and pass through unchanged. The lone "/" between trace
  // rounds is already absolute, so it survives as the separator.
  for (std::string& a : args)
    if (a.find('/') != std::string::npos || a.ends_with(".keys")) a = absolute(a);

  Sim sim(cmap);
  Solver solver(sim);
  for (const auto& c : kCommands) {
    if (command != c.name) continue;
    // A status of -1 falls out of the loop to the same usage error as an unknown command.
    int status = c.run(sim, solver, args);
    if (status >= 0) return status;
  }
  Usage("unknown command or arguments");
}
