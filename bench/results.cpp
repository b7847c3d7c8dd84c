// The table of targets: every ratio the project aims at, worked out from figures of this one run.
#include "bench/results.h"

#include <cstdio>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/busy_scenes.h"

namespace bench {
namespace {

// Keyed by the benchmark's function name as the reporter passes it to StoreResult. Entries are not
// erased, and a std::map does not move its nodes on insertion, so a pointer from FindResult stays
// valid while further results come in.
std::map<std::string, Result> s_Results;

// Gives 0 for a benchmark without a result. Callers rely on that: they test for > 0 to tell a
// measured time from a missing one.
double Seconds(const std::string& name) {
  const Result* r = FindResult(name);
  return r ? r->seconds : 0;
}

// A missing result and a missing counter both read as 0. Where 0 is also a possible measurement,
// the caller has to ask FindResult whether the benchmark ran.
double Counter(const std::string& name, const char* counter) {
  const Result* r = FindResult(name);
  if (!r) return 0;
  auto it = r->counters.find(counter);
  return it == r->counters.end() ? 0 : it->second;
}

// measured is looked at first because the 0 of an absent figure would otherwise pass as met
// against an upper limit.
const char* Verdict(bool measured, bool met) { return !measured ? "not measured" : met ? "met" : "MISSED"; }

// "12.34 ms" or "-" for a figure that was not measured.
std::string Ms(double seconds) {
  // Takes seconds, so 0.01234 becomes "12.34 ms". The 0 that Seconds gives for a missing result
  // ends here as a dash.
  if (seconds <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  return text;
}

// Tells how many times as long a took as b. Either figure missing gives a dash, which also keeps
// the division away from zero.
std::string Ratio(double a, double b) {
  if (a <= 0 || b <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", a / b);
  return text;
}

void PrintFrames() {
  std::printf("\nDrawing and presenting the busiest frames, the same recorded draws into each device\n");
  std::printf(
      "  (medians of %s interleaved runs; each figure includes the present into a window of the offscreen\n"
      "  driver, 640x480 or full screen 1280x1024; reference: our rasterizer on every core; OpenGL: %s)\n",
      "5", GlRendererName().empty() ? "not available" : GlRendererName().c_str());
  std::printf("  %-9s %6s %6s %10s %10s %10s %10s %10s %10s %10s %8s  %s\n", "scene", "quads", "Mpx", "ref 1 thr",
              "ref 640", "ref full", "GL3.3 640", "GL3.3 full", "GL2.1 640", "GL2.1 full", "ratio",
              "target: ratio >= 1 (aim 2)");
  // The array is copied so that one more row can be added to the recorded scenes; its name goes
  // into the benchmark names below like theirs.
  std::vector<std::string> rows(std::begin(kBusyFrames), std::end(kBusyFrames));
  rows.push_back("busiest");
  for (const std::string& s : rows) {
    // The busiest row shows 0.0 for quads and Mpx and a dash for one thread, whatever was stored;
    // its other columns are looked up as for a scene.
    const std::string counters = "Reference/" + (s == "busiest" ? std::string("stage") : s) + "/threads:all";
    double one = s == "busiest" ? 0 : Seconds("Reference/" + s + "/threads:1");
    double ref = Seconds("Reference/" + s + "/640x480"), refFull = Seconds("Reference/" + s + "/1280x1024");
    double gl3 = Seconds("GL33/" + s + "/640x480"), gl3Full = Seconds("GL33/" + s + "/1280x1024");
    double gl2 = Seconds("GL21/" + s + "/640x480"), gl2Full = Seconds("GL21/" + s + "/1280x1024");
    // The ratio is OpenGL 3.3 time over reference time in the window size: 6 ms against 4 ms gives
    // 1.50x and meets the target. The strings behind the c_str() calls are temporaries that last
    // until the whole printf statement ends.
    std::printf("  %-9s %6.0f %6.2f %10s %10s %10s %10s %10s %10s %10s %8s  %s\n", s.c_str(),
                s == "busiest" ? 0.0 : Counter(counters, "quads"), s == "busiest" ? 0.0 : Counter(counters, "Mpx"),
                Ms(one).c_str(), Ms(ref).c_str(), Ms(refFull).c_str(), Ms(gl3).c_str(), Ms(gl3Full).c_str(),
                Ms(gl2).c_str(), Ms(gl2Full).c_str(), Ratio(gl3, ref).c_str(), Verdict(ref > 0 && gl3 > 0, gl3 >= ref));
  }
  std::printf("  busiest: the first recorded frame of the stage with 30 balls, the same frame in every run\n");
  double present = Seconds("Reference/present/1280x1024");
  std::printf("  reference present alone: 640x480 %s, scaled into 1280x1024 %s  target: full screen <= 1.5 ms: %s\n",
              Ms(Seconds("Reference/present/640x480")).c_str(), Ms(present).c_str(),
              Verdict(present > 0, present <= 0.0015));
  std::printf("  the busiest frame drawn without its present: reference %s, GL 3.3 %s, GL 2.1 %s\n",
              Ms(Seconds("Reference/busiest_drawing/640x480")).c_str(),
              Ms(Seconds("GL33/busiest_drawing/640x480")).c_str(), Ms(Seconds("GL21/busiest_drawing/640x480")).c_str());
  std::printf("  OpenGL present alone, 640x480 / 1280x1024: GL 3.3 %s / %s, GL 2.1 %s / %s\n",
              Ms(Seconds("GL33/present/640x480")).c_str(), Ms(Seconds("GL33/present/1280x1024")).c_str(),
              Ms(Seconds("GL21/present/640x480")).c_str(), Ms(Seconds("GL21/present/1280x1024")).c_str());
  std::printf(
      "  pixels that differ from the reference device (beyond blend rounding), the most on any recorded frame\n"
      "  of the scene; target <= 150 of 307,200:\n");
  for (const char* kind : {"GL33", "GL21"}) {
    std::printf("   %-5s", kind);
    // all holds while each scene has a result within the limit, any as soon as one has a result.
    // With none the verdict is "not measured"; with some missing, all is false and it is "MISSED".
    bool all = true, any = false;
    for (const char* scene : kBusyFrames) {
      const Result* r = FindResult(std::string(kind) + "/" + scene + "/differing");
      // Presence is tested through r and not by the value, since 0 differing pixels is a real and
      // perfect result. The -1 is not printed.
      double most = r ? Counter(std::string(kind) + "/" + scene + "/differing", "px_differ") : -1;
      if (r) any = true;
      all = all && r && most <= 150;
      std::printf(" %s %s", scene, r ? std::to_string(int(most)).c_str() : "-");
    }
    std::printf("  %s\n", Verdict(any, all));
  }
}

void PrintLogic() {
  std::printf("\nGame logic per frame on the null device (nothing rasterized), against the 10 ms frame budget\n");
  std::printf("  %-7s %12s %12s %14s  %s\n", "scene", "per frame", "of budget", "allocs/frame", "target: < 1 %");
  for (const char* scene : kBusyGameScenes) {
    std::string name = std::string("Logic/") + scene;
    double s = Seconds(name);
    char perFrame[32] = "-", share[32] = "-";
    // Both texts keep their dash unless a time exists. A frame of 50 us prints as 50.0 us and
    // 0.500 % of the 10 ms budget.
    if (s > 0) {
      std::snprintf(perFrame, sizeof perFrame, "%.1f us", s * 1e6);
      std::snprintf(share, sizeof share, "%.3f %%", s / 0.010 * 100);
    }
    // 0.0001 s is 1 % of the 10 ms budget, and exactly 1 % does not pass.
    std::printf("  %-7s %12s %12s %14.1f  %s\n", scene, perFrame, share, Counter(name, "allocs/frame"),
                Verdict(s > 0, s < 0.0001));
  }
}

void PrintStartup() {
  std::printf("\nStart-up, against its floor: each picture and effect decoded once, the soundfont loaded once\n");
  std::printf("  %-36s %12s %12s %8s  %s\n", "", "took", "floor", "ratio", "target: ratio <= 2");
  struct Row {
    const char* label;
    const char* run;
    const char* decode;
  };
  // Each row pairs a measured run with the benchmark that gives its floor; the names must match
  // the registered ones, or the row shows dashes.
  const Row rows[] = {
      {"start-up to the first drawn frame", "Startup/first_frame", "Startup/decode_its_files"},
      {"title: every shared picture and sound", "Title/load_shared_media", "Title/decode_its_files"},
  };
  for (const Row& r : rows) {
    double run = Seconds(r.run), decode = Seconds(r.decode);
    // Comparing with twice the floor needs no division: 60 ms over a floor of 40 ms prints 1.50x
    // and is met, 90 ms prints 2.25x and is missed.
    std::printf("  %-36s %12s %12s %8s  %s\n", r.label, Ms(run).c_str(), Ms(decode).c_str(), Ratio(run, decode).c_str(),
                Verdict(run > 0 && decode > 0, run <= 2 * decode));
  }
  // The title loading from the table above, now held to an absolute limit as well. Limits here are
  // in seconds, so 0.150 is 150 ms.
  double title = Seconds("Title/load_shared_media");
  std::printf("  %-36s %12s %12s %8s  target: <= 150 ms: %s\n", "title loading", Ms(title).c_str(), "", "",
              Verdict(title > 0, title <= 0.150));
  double start = Seconds("Music/tune_start"), gap = Seconds("Music/tune_change_gap");
  std::printf("  %-36s %12s %12s %8s  target: <= 5 ms: %s\n", "tune start (slowest, in its frame)", Ms(start).c_str(),
              "", "", Verdict(start > 0, start <= 0.005));
  // No silence at all is a valid outcome, so the verdict asks whether the benchmark has a result
  // instead of testing for a time above 0.
  std::printf("  %-36s %12s %12s %8s  target: <= 25 ms (the tunes' own lead-in is 0): %s\n",
              "silence at a tune change (longest)", Ms(gap).c_str(), "", "",
              Verdict(FindResult("Music/tune_change_gap"), gap <= 0.025));
  double headless = Seconds("Startup/new_process_one_frame");
  std::printf("  %-36s %12s %12s %8s  target: <= 30 ms: %s\n", "a new headless process, one frame",
              Ms(headless).c_str(), "", "", Verdict(headless > 0, headless <= 0.030));
}

void PrintContentAndMemory() {
  std::printf("\nContent generation (each generator into an empty folder)\n");
  for (const char* g : {"pictures", "effects", "tunes", "movie"})
    std::printf("  %-10s %12s\n", g, Ms(Seconds(std::string("Content/") + g)).c_str());
  std::printf("\nMemory\n");
  std::printf("  headless runner (title, menu, stage select, stage): peak resident %.1f MB\n",
              Counter("Memory/running_game", "RSS_MB"));
  // The real game in a window under Xvfb (and an older build's, given PELLOX_BENCH_BASELINE).
  for (const char* run : {"Memory/real_game", "Memory/real_game_baseline"}) {
    // The baseline is registered only when PELLOX_BENCH_BASELINE is set, and a skipped run stores
    // nothing; such a run gets no lines at all.
    if (!FindResult(run)) continue;
    const bool now = std::string(run) == "Memory/real_game";
    // A figure the script did not print comes through as a negative number and a missing counter
    // as 0, so the > 0 tests below count both as not measured. exit is in milliseconds already,
    // hence the limit of 200.
    const double rss = Counter(run, "RSS_MB"), exit = Counter(run, "exit_ms");
    std::printf("  real game%s (logo to a busy stage): peak resident %.1f MB  target: <= 100 MB: %s\n",
                now ? "" : " (baseline)", rss, Verdict(rss > 0, rss <= 100));
    std::printf("    Esc to the end of the process %.0f ms  target: <= 200 ms: %s\n", exit,
                Verdict(exit > 0, exit <= 200));
    std::printf("    start to the question box %.0f ms, answer to the game's window %.0f ms\n",
                Counter(run, "question_ms"), Counter(run, "window_ms"));
  }
  for (const char* d : {"reference", "GL33"}) {
    std::string name = std::string("Memory/textures/") + d;
    // Heap growth divided by the pictures' size at 4 bytes a pixel: 30 MB held for 24 MB of
    // pictures is 1.25 copies and passes, while a full second copy would give about 2 and fail.
    double copies = Counter(name, "copies");
    std::printf("  %-10s holds %.1f MB for %.1f MB of pictures: %.2f copies  %s\n", d, Counter(name, "held_MB"),
                Counter(name, "pictures_MB"), copies, Verdict(FindResult(name), copies < 1.5));
  }
}

}  // namespace

// Storing a name again replaces its result. With repetitions the median is reported after the
// single runs, so it is the one that remains.
void StoreResult(const std::string& name, const Result& result) { s_Results[name] = result; }

// Looks up with find, as operator[] would insert an empty result and make a benchmark that did not
// run seem measured.
const Result* FindResult(const std::string& name) {
  auto it = s_Results.find(name);
  return it == s_Results.end() ? nullptr : &it->second;
}

// Call it after the benchmarks have run, since it reads just what the reporter stored. A filtered
// run still prints the table, with dashes or "not measured" in the gaps.
void PrintTargets() {
  std::printf("\n==== Targets (ratios of figures measured side by side in this run) ====\n");
  PrintFrames();
  PrintLogic();
  PrintStartup();
  PrintContentAndMemory();
  std::fflush(stdout);
}

}  // namespace bench
