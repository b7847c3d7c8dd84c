// Per-frame cost of the busiest frames: the game's own work on the null device, the reference device's
// rasterizer alone, then every device drawing and presenting the same recorded frames into a 640x480 and a
// full-screen window, runs of each interleaved with the others.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "bench/alloc_count.h"
#include "bench/benchmarks.h"
#include "bench/busy_scenes.h"
#include "bench/results.h"
#include "bench/spawn.h"
#include "platform/gl/gl_device.h"
#include "platform/sdl/sdl_internal.h"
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
};

GlTarget s_Gl;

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

// The window sizes a frame is presented into: the game's own and a full-screen one.
struct WindowSize {
  const char* name;
  int width, height;
};
constexpr WindowSize kWindowSizes[] = {{"640x480", 640, 480}, {"1280x1024", 1280, 1024}};
constexpr DeviceKind kPresentKinds[] = {DeviceKind::Reference, DeviceKind::GlHardware, DeviceKind::GlBasic};
constexpr int kRounds = 5;        // interleaved runs of every device, size and scene; the figures are medians
constexpr int kTimedFrames = 8;   // frames per scene per run (the scene's recorded frames)
constexpr int kBusiestScene = 0;  // the busiest frame: the first recorded frame of the stage with 30 balls
const char* KindName(DeviceKind kind) {
  return kind == DeviceKind::Reference ? "Reference" : kind == DeviceKind::GlHardware ? "GL33" : "GL21";
}

SDL_Window* s_Windows[2] = {nullptr, nullptr};
std::string s_GlRenderer;

// The device of the kind presenting into a window of that size, its pictures loaded; null when not here.
const ReplayTarget* OpenPresenting(DeviceKind kind, int size, const std::vector<CapturedFrame>& frames) {
  static ReplayTarget target;
  if (s_Gl.device) s_Gl.device->release();
  s_Gl.device = nullptr;
  target = ReplayTarget{};
  if (!s_Windows[size]) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    s_Windows[size] =
        SDL_CreateWindow("pellox-bench", 0, 0, kWindowSizes[size].width, kWindowSizes[size].height, SDL_WINDOW_OPENGL);
    if (!s_Windows[size]) return nullptr;
  }
  if (kind == DeviceKind::Reference) {
    target.ops = SdlMakeDevice(kind, s_Windows[size], true);
  } else {
    s_Gl.device = target.ops = CreateGlDevice(kind, s_Windows[size], true, true);
    if (target.ops && s_GlRenderer.empty()) {
      using GetStringFn = const unsigned char* (*)(unsigned);
      auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
      const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
      if (name) s_GlRenderer = reinterpret_cast<const char*>(name);
    }
  }
  if (!target.ops) return nullptr;
  target.textures = LoadSources(*target.ops, frames);
  return &target;
}

// Seconds per frame: draws, end of scene and present, until the driver has finished.
double TimeFrames(const ReplayTarget& t, const std::vector<CapturedFrame>& frames, size_t first, size_t count,
                  void (*finish)(), bool present = true) {
  Clock::time_point start = Clock::now();
  for (int i = 0; i < kTimedFrames; ++i) {
    ReplayFrame(*t.ops, frames[first + size_t(i) % count], t.textures, present);
    if (finish) finish();
  }
  return std::chrono::duration<double>(Clock::now() - start).count() / kTimedFrames;
}

// Seconds of the present alone, after the frame was drawn.
double TimePresent(const ReplayTarget& t, const CapturedFrame& frame, void (*finish)()) {
  double total = 0;
  for (int i = 0; i < kTimedFrames; ++i) {
    ReplayFrame(*t.ops, frame, t.textures, false);
    if (finish) finish();
    Clock::time_point start = Clock::now();
    t.ops->present();
    if (finish) finish();
    total += std::chrono::duration<double>(Clock::now() - start).count();
  }
  return total / kTimedFrames;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Every device presenting every scene's frames at both sizes, round after round, so that a change in the
// machine's load falls on all figures alike. Also: how many pixels of each recorded frame the OpenGL devices
// draw differently from the reference device (beyond blend rounding), the most over all frames.
void PresentedFrames(benchmark::State& state) {
  const std::vector<BusyScene>& scenes = BusyScenes();
  std::vector<CapturedFrame> frames;
  std::vector<size_t> firstOf;
  for (const BusyScene& s : scenes) {
    firstOf.push_back(frames.size());
    frames.insert(frames.end(), s.frames.begin(), s.frames.end());
  }
  if (frames.empty()) {
    state.SkipWithError("the scenes could not be set up");
    return;
  }
  std::vector<std::vector<uint32_t>> reference;
  {
    const DeviceOps* ref = CreateSoftDevice(nullptr, nullptr);
    std::vector<Texture*> textures = LoadSources(*ref, frames);
    for (const CapturedFrame& f : frames) {
      ReplayFrame(*ref, f, textures);
      reference.emplace_back(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
      ref->readPixels(reference.back().data());
    }
  }
  auto finishFn = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  std::map<std::string, std::vector<double>> times;
  std::map<std::string, double> mostDiffering;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (DeviceKind kind : kPresentKinds) {
        for (int size = 0; size < 2; ++size) {
          const ReplayTarget* t = OpenPresenting(kind, size, frames);
          if (!t) continue;
          void (*finish)() = kind == DeviceKind::Reference ? nullptr : finishFn;
          // Once through untimed: llvmpipe compiles its shaders for each new drawing state on first use.
          for (const CapturedFrame& f : frames) ReplayFrame(*t->ops, f, t->textures);
          const std::string prefix = std::string(KindName(kind)) + "/";
          for (size_t s = 0; s < scenes.size(); ++s)
            times[prefix + scenes[s].name + "/" + kWindowSizes[size].name].push_back(
                TimeFrames(*t, frames, firstOf[s], scenes[s].frames.size(), finish));
          times[prefix + "busiest/" + kWindowSizes[size].name].push_back(
              TimeFrames(*t, frames, firstOf[kBusiestScene], 1, finish));
          times[prefix + "busiest_drawing/" + kWindowSizes[size].name].push_back(
              TimeFrames(*t, frames, firstOf[kBusiestScene], 1, finish, false));
          times[prefix + "present/" + kWindowSizes[size].name].push_back(
              TimePresent(*t, frames[firstOf[kBusiestScene]], finish));
          if (round != 0 || size != 0 || kind == DeviceKind::Reference) continue;
          std::vector<uint32_t> pixels(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
          for (size_t s = 0; s < scenes.size(); ++s) {
            int most = 0;
            for (size_t f = firstOf[s]; f < firstOf[s] + scenes[s].frames.size(); ++f) {
              ReplayFrame(*t->ops, frames[f], t->textures, false);
              if (!t->ops->readPixels(pixels.data())) continue;
              int differ = 0;
              for (size_t i = 0; i < pixels.size(); ++i) {
                int d = 0;
                for (int shift = 0; shift < 24; shift += 8)
                  d = std::max(d, std::abs(int(pixels[i] >> shift & 0xFF) - int(reference[f][i] >> shift & 0xFF)));
                differ += d > 2;
              }
              most = std::max(most, differ);
            }
            mostDiffering[prefix + scenes[s].name] = most;
          }
        }
      }
    }
  }
  if (s_Gl.device) s_Gl.device->release();
  s_Gl.device = nullptr;
  for (const auto& [name, runs] : times) {
    Result r;
    r.seconds = Median(runs);
    StoreResult(name, r);
  }
  for (const auto& [name, most] : mostDiffering) {
    Result r;
    r.counters["px_differ"] = most;
    StoreResult(name + "/differing", r);
  }
  state.counters["rounds"] = kRounds;
}

}  // namespace

const DeviceOps* OpenGlDevice(DeviceKind kind) {
  if (s_Gl.device) s_Gl.device->release();
  s_Gl.device = nullptr;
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
  }
  benchmark::RegisterBenchmark("Frames/presented_interleaved", PresentedFrames)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
}

const std::string& GlRendererName() { return s_GlRenderer; }

void ReleaseFrameDevices() {
  if (s_Gl.device) s_Gl.device->release();
  s_Gl.device = nullptr;
  if (s_Gl.window) SDL_DestroyWindow(s_Gl.window);
  s_Gl.window = nullptr;
  for (SDL_Window*& w : s_Windows) {
    if (w) SDL_DestroyWindow(w);
    w = nullptr;
  }
}

}  // namespace bench
