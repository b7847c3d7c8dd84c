// Per-frame cost of the busiest frames: the game's own work on the null device, then the reference device
// and Mesa's OpenGL drawing the same recorded frames.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/alloc_count.h"
#include "bench/benchmarks.h"
#include "bench/busy_scenes.h"
#include "bench/results.h"
#include "bench/spawn.h"
#include "platform/gl/gl_device.h"
#include "platform/soft/soft_device.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Screen pixels the quad covers (clipped to the screen; culled quads cover none).
double CoveredPixels(const CapturedDraw& d) {
  if (d.clear) return double(SCREEN_WIDTH) * double(SCREEN_HEIGHT);
  double poly[16][2], next[16][2];
  int n = 4;
  for (int i = 0; i < 4; ++i) {
    poly[i][0] = d.quad[i].x;
    poly[i][1] = d.quad[i].y;
  }
  const double bounds[4] = {0, 0, double(SCREEN_WIDTH), double(SCREEN_HEIGHT)};
  for (int edge = 0; edge < 4 && n > 0; ++edge) {
    int axis = edge % 2;
    bool low = edge < 2;
    double limit = bounds[edge];
    auto inside = [&](const double* p) { return low ? p[axis] >= limit : p[axis] <= limit; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const double* a = poly[i];
      const double* b = poly[(i + 1) % n];
      if (inside(a)) {
        next[m][0] = a[0];
        next[m][1] = a[1];
        ++m;
      }
      if (inside(a) != inside(b)) {
        double t = (limit - a[axis]) / (b[axis] - a[axis]);
        next[m][0] = a[0] + t * (b[0] - a[0]);
        next[m][1] = a[1] + t * (b[1] - a[1]);
        ++m;
      }
    }
    n = m;
    std::copy(&next[0][0], &next[0][0] + 2 * m, &poly[0][0]);
  }
  double area = 0;
  for (int i = 0; i < n; ++i) area += poly[i][0] * poly[(i + 1) % n][1] - poly[(i + 1) % n][0] * poly[i][1];
  return area > 0 ? area / 2 : 0;  // screen-clockwise (y down) is positive: the drawn side
}

void SceneCounters(benchmark::State& state, const BusyScene& scene) {
  double pixels = 0;
  for (const CapturedFrame& f : scene.frames)
    for (const CapturedDraw& d : f) pixels += CoveredPixels(d);
  state.counters["quads"] = scene.drawsPerFrame;
  state.counters["Mpx"] = pixels / double(scene.frames.size()) / 1e6;
}

// The timed frames of a logic measurement, in a function of their own so a profiler can be told to look at them
// alone: valgrind --tool=callgrind --toggle-collect='*RunLogicBatch*' pellox-bench --benchmark_filter=Logic/stage
[[gnu::noinline]] void RunLogicBatch() {
  for (int i = 0; i < kLogicBatch; ++i) RunGameFrame();
}

void LogicFrames(benchmark::State& state, const char* name) {
  const BusyScene* scene = FindBusyScene(name);
  if (!scene) {
    state.SkipWithError("the scene could not be set up");
    return;
  }
  long allocations = 0;
  for (auto _ : state) {
    scene->state.Restore();
    long before = ThreadAllocations();
    Clock::time_point start = Clock::now();
    RunLogicBatch();
    std::chrono::duration<double> took = Clock::now() - start;
    allocations += ThreadAllocations() - before;
    state.SetIterationTime(took.count() / kLogicBatch);
  }
  SceneCounters(state, *scene);
  state.counters["allocs/frame"] = double(allocations) / (double(state.iterations()) * kLogicBatch);
}

// A device with every texture of the recorded frames loaded.
struct ReplayTarget {
  const DeviceOps* ops = nullptr;
  std::vector<Texture*> textures;
};

std::vector<CapturedFrame> AllFrames() {
  std::vector<CapturedFrame> all;
  for (const BusyScene& s : BusyScenes()) all.insert(all.end(), s.frames.begin(), s.frames.end());
  return all;
}

ReplayTarget& Reference() {
  static ReplayTarget target;
  if (!target.ops) {
    std::vector<CapturedFrame> frames = AllFrames();
    target.ops = CreateSoftDevice(nullptr, nullptr);
    target.textures = LoadSources(*target.ops, frames);
  }
  return target;
}

// One OpenGL device at a time, in a window of the offscreen video driver.
struct GlTarget {
  SDL_Window* window = nullptr;
  const DeviceOps* device = nullptr;
  DeviceKind kind = DeviceKind::Reference;
  ReplayTarget target;
  void (*finish)() = nullptr;
};

GlTarget s_Gl;

const ReplayTarget* OpenGl(DeviceKind kind) {
  if (s_Gl.target.ops && s_Gl.kind == kind) return &s_Gl.target;
  s_Gl.target = ReplayTarget{};
  s_Gl.target.ops = OpenGlDevice(kind);
  if (!s_Gl.target.ops) return nullptr;
  s_Gl.kind = kind;
  s_Gl.target.textures = LoadSources(*s_Gl.target.ops, AllFrames());
  s_Gl.finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  return &s_Gl.target;
}

void Replay(benchmark::State& state, const ReplayTarget& target, const BusyScene& scene, void (*finish)()) {
  // Once through untimed: llvmpipe compiles its shaders for each new drawing state on first use.
  for (const CapturedFrame& f : scene.frames) ReplayFrame(*target.ops, f, target.textures);
  if (finish) finish();
  size_t i = 0;
  for (auto _ : state) {
    ReplayFrame(*target.ops, scene.frames[i++ % scene.frames.size()], target.textures);
    if (finish) finish();  // the frame counts once the driver has drawn it
  }
  SceneCounters(state, scene);
}

void ReferenceFrames(benchmark::State& state, const char* name, int threads) {
  const BusyScene* scene = FindBusyScene(name);
  if (!scene) {
    state.SkipWithError("the scene could not be set up");
    return;
  }
  const ReplayTarget& target = Reference();
  SoftDeviceSetThreads(threads);
  Replay(state, target, *scene, nullptr);
  SoftDeviceSetThreads(0);
}

void GlFrames(benchmark::State& state, const char* name, DeviceKind kind) {
  const BusyScene* scene = FindBusyScene(name);
  if (!scene) {
    state.SkipWithError("the scene could not be set up");
    return;
  }
  const ReplayTarget* target = OpenGl(kind);
  if (!target) {
    state.SkipWithError("no OpenGL context of this kind here");
    return;
  }
  Replay(state, *target, *scene, s_Gl.finish);
  // The comparison is fair only if both devices drew the same picture: pixels of the first frame that differ by
  // more than the rounding of blends (2 of 255 in a channel, as the devices' own tests allow), and the worst.
  std::vector<uint32_t> gl(SCREEN_WIDTH * SCREEN_HEIGHT), ref(SCREEN_WIDTH * SCREEN_HEIGHT);
  const ReplayTarget& reference = Reference();
  ReplayFrame(*target->ops, scene->frames[0], target->textures);
  ReplayFrame(*reference.ops, scene->frames[0], reference.textures);
  if (target->ops->readPixels(gl.data()) && reference.ops->readPixels(ref.data())) {
    int differ = 0, most = 0;
    for (size_t i = 0; i < gl.size(); ++i) {
      int d = 0;
      for (int shift = 0; shift < 24; shift += 8)
        d = std::max(d, std::abs(int(gl[i] >> shift & 0xFF) - int(ref[i] >> shift & 0xFF)));
      differ += d > 2;
      most = std::max(most, d);
    }
    state.counters["px_differ"] = differ;
    state.counters["most_differ"] = most;
  }
}

}  // namespace

const DeviceOps* OpenGlDevice(DeviceKind kind) {
  if (s_Gl.device) s_Gl.device->release();
  s_Gl.device = nullptr;
  s_Gl.target = ReplayTarget{};
  if (!s_Gl.window) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    s_Gl.window = SDL_CreateWindow("pellox-bench", 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, SDL_WINDOW_OPENGL);
    if (!s_Gl.window) return nullptr;
  }
  s_Gl.device = CreateGlDevice(kind, s_Gl.window, true, true);
  return s_Gl.device;
}

void RegisterFrameBenchmarks() {
  for (const char* scene : kBusyGameScenes)
    // The time reported is a sixteenth of each batch's: a short minimum keeps the run to a second or so.
    benchmark::RegisterBenchmark((std::string("Logic/") + scene).c_str(), LogicFrames, scene)
        ->UseManualTime()
        ->MinTime(0.05)
        ->Unit(benchmark::kMicrosecond);
  for (const char* scene : kBusyFrames) {
    for (int threads : {1, 4, 8, 0})
      benchmark::RegisterBenchmark(
          ("Reference/" + std::string(scene) + "/threads:" + (threads ? std::to_string(threads) : std::string("all")))
              .c_str(),
          ReferenceFrames, scene, threads)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("GL33/" + std::string(scene)).c_str(), GlFrames, scene, DeviceKind::GlHardware)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("GL21/" + std::string(scene)).c_str(), GlFrames, scene, DeviceKind::GlBasic)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
}

void MeasureGlOnOneThread() {
  if (std::getenv("PELLOX_BENCH_CHILD")) return;
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  self[n] = 0;
  const std::string csv = fs::current_path().string() + "/gl_one_thread.csv";
  // llvmpipe reads its thread count when its first context is made, so only a new process can change it.
  setenv("LP_NUM_THREADS", "1", 1);
  setenv("PELLOX_BENCH_CHILD", "1", 1);
  ChildRun run = RunChild({self, "--benchmark_filter=^GL33/", "--benchmark_out=" + csv, "--benchmark_out_format=csv"});
  unsetenv("LP_NUM_THREADS");
  unsetenv("PELLOX_BENCH_CHILD");
  if (run.exitCode != 0) return;
  std::ifstream in(csv);
  for (std::string line; std::getline(in, line);) {
    // "GL33/<scene>/real_time",iterations,real_time,cpu_time,time_unit,...
    if (line.rfind("\"GL33/", 0) != 0) continue;
    std::string scene = line.substr(6, line.find('/', 6) - 6);
    std::stringstream fields(line.substr(line.find("\",") + 2));
    std::string iterations, real, cpu, unit;
    std::getline(fields, iterations, ',');
    std::getline(fields, real, ',');
    std::getline(fields, cpu, ',');
    std::getline(fields, unit, ',');
    double scale = unit == "ms" ? 1e-3 : unit == "us" ? 1e-6 : unit == "ns" ? 1e-9 : 1.0;
    Result r;
    r.seconds = std::atof(real.c_str()) * scale;
    StoreResult("GL33/" + scene + "/llvmpipe_threads:1", r);
  }
}

void ReleaseFrameDevices() {
  if (s_Gl.device) s_Gl.device->release();
  s_Gl.device = nullptr;
  s_Gl.target = ReplayTarget{};
  if (s_Gl.window) SDL_DestroyWindow(s_Gl.window);
  s_Gl.window = nullptr;
}

}  // namespace bench
