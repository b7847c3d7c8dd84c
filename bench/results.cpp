// The table of targets: every ratio the project aims at, worked out from figures of this one run.
#include "bench/results.h"

#include <cstdio>
#include <vector>

#include "bench/busy_scenes.h"

namespace bench {
namespace {

std::map<std::string, Result> s_Results;

double Seconds(const std::string& name) {
  const Result* r = FindResult(name);
  return r ? r->seconds : 0;
}

double Counter(const std::string& name, const char* counter) {
  const Result* r = FindResult(name);
  if (!r) return 0;
  auto it = r->counters.find(counter);
  return it == r->counters.end() ? 0 : it->second;
}

const char* Verdict(bool measured, bool met) { return !measured ? "not measured" : met ? "met" : "MISSED"; }

// "12.34 ms" or "-" for a figure that was not measured.
std::string Ms(double seconds) {
  if (seconds <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  return text;
}

std::string Ratio(double a, double b) {
  if (a <= 0 || b <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", a / b);
  return text;
}

void PrintFrames() {
  std::printf("\nDrawing the busiest frames at 640x480, the same recorded draws into each device\n");
  std::printf(
      "  (reference: our rasterizer, on one thread and on every core; GL 3.3 / GL 2.1: Mesa llvmpipe on the\n"
      "  offscreen driver, one thread per core unless said; ratio: GL 3.3 time over reference time, every core)\n");
  std::printf("  %-7s %6s %6s %11s %11s %11s %11s %11s %8s  %s\n", "scene", "quads", "Mpx", "ref 1 thr", "ref all",
              "GL3.3 1 thr", "GL 3.3", "GL 2.1", "ratio", "target: ratio >= 1 (aim 2)");
  std::string busiest;
  double busiestTime = 0;
  for (const char* scene : kBusyFrames) {
    std::string s = scene;
    double one = Seconds("Reference/" + s + "/threads:1"), all = Seconds("Reference/" + s + "/threads:all");
    double gl3 = Seconds("GL33/" + s), gl2 = Seconds("GL21/" + s),
           gl3one = Seconds("GL33/" + s + "/llvmpipe_threads:1");
    std::string name = "Reference/" + s + "/threads:all";
    std::printf("  %-7s %6.0f %6.2f %11s %11s %11s %11s %11s %8s  %s\n", scene, Counter(name, "quads"),
                Counter(name, "Mpx"), Ms(one).c_str(), Ms(all).c_str(), Ms(gl3one).c_str(), Ms(gl3).c_str(),
                Ms(gl2).c_str(), Ratio(gl3, all).c_str(), Verdict(all > 0 && gl3 > 0, gl3 >= all));
    if (s != "synthetic" && gl3 > busiestTime) {
      busiestTime = gl3;
      busiest = s;
    }
  }
  if (!busiest.empty()) {
    double all = Seconds("Reference/" + busiest + "/threads:all");
    std::printf("  busiest game frame (longest for llvmpipe): %s, reference %s faster than GL 3.3: %s (aim 2x: %s)\n",
                busiest.c_str(), Ratio(busiestTime, all).c_str(), Verdict(all > 0, busiestTime >= all),
                Verdict(all > 0, busiestTime >= 2 * all));
    double one = Seconds("Reference/" + busiest + "/threads:1");
    double glOne = Seconds("GL33/" + busiest + "/llvmpipe_threads:1");
    if (one > 0 && glOne > 0)
      std::printf("  the same on one thread each: reference %s faster than llvmpipe\n", Ratio(glOne, one).c_str());
  }
}

void PrintLogic() {
  std::printf("\nGame logic per frame on the null device (nothing rasterized), against the 10 ms frame budget\n");
  std::printf("  %-7s %12s %12s %14s  %s\n", "scene", "per frame", "of budget", "allocs/frame", "target: < 1 %");
  for (const char* scene : kBusyGameScenes) {
    std::string name = std::string("Logic/") + scene;
    double s = Seconds(name);
    char perFrame[32] = "-", share[32] = "-";
    if (s > 0) {
      std::snprintf(perFrame, sizeof perFrame, "%.1f us", s * 1e6);
      std::snprintf(share, sizeof share, "%.3f %%", s / 0.010 * 100);
    }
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
  const Row rows[] = {
      {"start-up to the first drawn frame", "Startup/first_frame", "Startup/decode_its_files"},
      {"title: every shared picture and sound", "Title/load_shared_media", "Title/decode_its_files"},
  };
  for (const Row& r : rows) {
    double run = Seconds(r.run), decode = Seconds(r.decode);
    std::printf("  %-36s %12s %12s %8s  %s\n", r.label, Ms(run).c_str(), Ms(decode).c_str(), Ratio(run, decode).c_str(),
                Verdict(run > 0 && decode > 0, run <= 2 * decode));
  }
  double title = Seconds("Title/load_shared_media");
  std::printf("  %-36s %12s %12s %8s  target: <= 150 ms: %s\n", "title loading", Ms(title).c_str(), "", "",
              Verdict(title > 0, title <= 0.150));
  double start = Seconds("Music/tune_start"), gap = Seconds("Music/tune_change_gap");
  std::printf("  %-36s %12s %12s %8s  target: <= 5 ms: %s\n", "tune start (slowest, in its frame)", Ms(start).c_str(),
              "", "", Verdict(start > 0, start <= 0.005));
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
    if (!FindResult(run)) continue;
    const bool now = std::string(run) == "Memory/real_game";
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
    double copies = Counter(name, "copies");
    std::printf("  %-10s holds %.1f MB for %.1f MB of pictures: %.2f copies  %s\n", d, Counter(name, "held_MB"),
                Counter(name, "pictures_MB"), copies, Verdict(FindResult(name), copies < 1.5));
  }
}

}  // namespace

void StoreResult(const std::string& name, const Result& result) { s_Results[name] = result; }

const Result* FindResult(const std::string& name) {
  auto it = s_Results.find(name);
  return it == s_Results.end() ? nullptr : &it->second;
}

void PrintTargets() {
  std::printf("\n==== Targets (ratios of figures measured side by side in this run) ====\n");
  PrintFrames();
  PrintLogic();
  PrintStartup();
  PrintContentAndMemory();
  std::fflush(stdout);
}

}  // namespace bench
