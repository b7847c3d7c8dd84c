// Memory: the resident size of the running game (the headless runner, and the real game in a window, timed
// from start to its window and from Esc to its end), and the heap each device holds for its pictures against
// the pictures' own size (one copy of every texture, none kept twice).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_game.h"
#include "bench/benchmarks.h"
#include "bench/spawn.h"
#include "platform/common/image.h"
#include "platform/soft/soft_device.h"
#include "shell/graphics.h"
#include "shell/scene_codes.h"

namespace bench {

std::string BenchGameDir();  // main.cpp

namespace {

namespace fs = std::filesystem;

// The headless runner from the title through the menu and stage select into the first stage, a while there.
void RunningGame(benchmark::State& state) {
  const std::string dir = fs::current_path().string();
  {
    std::ofstream keys(dir + "/memory_keys.txt");
    for (int frame : {100, 300, 500, 700, 900}) keys << frame << " return down\n" << frame + 1 << " return up\n";
  }
  ChildRun run;
  for (auto _ : state) {
    run = RunChild({BenchGameDir() + "/pellox-headless", "--dir", dir, "--set",
                    "g_FrameNo=" + std::to_string(SCENE_TITLE), "--frames", "1100", "--keys", dir + "/memory_keys.txt",
                    "--watch", "g_FrameNo"});
    if (run.exitCode != 0) {
      state.SkipWithError("pellox-headless failed");
      return;
    }
    state.SetIterationTime(run.seconds);
  }
  // The last watched line tells the scene the run ended in.
  size_t at = run.output.rfind("g_FrameNo=");
  state.counters["RSS_MB"] = double(run.maxResidentKb) / 1024.0;
  state.counters["last_scene"] = at == std::string::npos ? -1 : std::atof(run.output.c_str() + at + 10);
}

// The real game in a window under Xvfb, with its device and its sound (SDL's dummy driver), driven by keys
// from the logo through the title, the menu and stage select into the first stage: the time to its question
// box and from the answer to its window, its peak resident memory there, and the time from Esc to its end.
constexpr const char* kRealGameScript = R"script(set -u
game_dir=$1
binary=$2
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
now() { date +%s%N; }
# xwininfo prints a Japanese name only in a UTF-8 locale; C.UTF-8 comes with the C library.
find_window() { LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -E "^ +0x[0-9a-f]+ \"$1" | awk '{print $1}' | head -1; }
wait_window() {
  for _ in $(seq 1000); do
    id=$(find_window "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
unset SDL_VIDEODRIVER
cd "$game_dir" || exit 1
t0=$(now)
"$binary" >"$work/log" 2>&1 &
game_pid=$!
box=$(wait_window "ゲームタイトル") || { echo "error=no question box"; exit 1; }
t_box=$(now)
xdotool key --window "$box" Escape 2>/dev/null
t_answer=$(now)
win=$(wait_window "Pellox") || { echo "error=no game window"; cat "$work/log" >&2; exit 1; }
t_window=$(now)
# Logo, movie, title, menu, stage select, its confirmation: the first choice each time; then the stage.
for _ in 1 2 3 4 5 6 7; do sleep 2.5; xdotool key --window "$win" Return 2>/dev/null; done
for key in space space space z z z x x x z x; do sleep 0.4; xdotool key --window "$win" "$key" 2>/dev/null; done
sleep 1
kill -0 "$game_pid" 2>/dev/null || { echo "error=the game ended early"; cat "$work/log" >&2; exit 1; }
hwm=$(awk "/VmHWM/ {print \$2}" /proc/$game_pid/status)
t_esc=$(now)
xdotool key --window "$win" Escape 2>/dev/null
wait "$game_pid"
code=$?
t_end=$(now)
game_pid=""
echo "start_to_question_ms=$(( (t_box - t0) / 1000000 ))"
echo "answer_to_window_ms=$(( (t_window - t_answer) / 1000000 ))"
echo "peak_rss_kb=$hwm"
echo "esc_to_exit_ms=$(( (t_end - t_esc) / 1000000 ))"
echo "exit_code=$code"
)script";

bool HaveCommand(const char* name) {
  return RunChild({"/bin/bash", "-c", std::string("command -v ") + name + " >/dev/null"}).exitCode == 0;
}

double Field(const std::string& output, const char* name) {
  size_t at = output.find(std::string(name) + "=");
  return at == std::string::npos ? -1 : std::atof(output.c_str() + at + std::strlen(name) + 1);
}

// PELLOX_BENCH_BASELINE names another build's pellox to measure the same way, for a before and after.
void RealGame(benchmark::State& state, bool baseline) {
  const char* other = std::getenv("PELLOX_BENCH_BASELINE");
  const std::string binary = baseline ? (other ? other : "") : BenchGameDir() + "/pellox";
  if (binary.empty()) {
    state.SkipWithError("no PELLOX_BENCH_BASELINE given");
    return;
  }
  if (!HaveCommand("Xvfb") || !HaveCommand("xdotool")) {
    state.SkipWithError("needs Xvfb and xdotool");
    return;
  }
  ChildRun run;
  for (auto _ : state) {
    run = RunChild({"/bin/bash", "-c", kRealGameScript, "real_game", BenchGameDir(), binary});
    if (run.exitCode != 0 || Field(run.output, "exit_code") != 0) {
      state.SkipWithError(("the real game did not run through: " + run.output).c_str());
      return;
    }
    state.SetIterationTime(Field(run.output, "esc_to_exit_ms") / 1e3);
  }
  state.counters["RSS_MB"] = Field(run.output, "peak_rss_kb") / 1024.0;
  state.counters["exit_ms"] = Field(run.output, "esc_to_exit_ms");
  state.counters["question_ms"] = Field(run.output, "start_to_question_ms");
  state.counters["window_ms"] = Field(run.output, "answer_to_window_ms");
}

std::vector<std::string> EveryPicture() {
  std::vector<std::string> paths;
  for (const fs::directory_entry& e : fs::directory_iterator("img"))
    if (e.path().extension() == ".png" || e.path().extension() == ".bmp") paths.push_back(e.path().string());
  return paths;
}

// Loads every picture of the game into the device and weighs what that added to the heap (decoding buffers
// freed again do not count; a second copy kept anywhere, by the device or the driver, would).
void TexturesHeld(benchmark::State& state, DeviceKind kind) {
  std::vector<std::string> paths = EveryPicture();
  double pictureBytes = 0;
  for (const std::string& p : paths) {
    Image image;
    if (!DecodeImageFile(p.c_str(), kColourKeyGreen, &image)) continue;
    pictureBytes += double(image.width) * image.height * 4;
    FreeImage(&image);
  }
  double held = 0;
  for (auto _ : state) {
    const DeviceOps* device = kind == DeviceKind::Reference ? CreateSoftDevice(nullptr, nullptr) : OpenGlDevice(kind);
    if (!device) {
      state.SkipWithError("the device cannot be made here");
      return;
    }
    std::vector<Texture*> textures;
    long long before = HeapBytesInUse();
    for (const std::string& p : paths) {
      Texture* t = nullptr;
      if (device->loadTexture(p.c_str(), kColourKeyGreen, &t) == 0) textures.push_back(t);
    }
    // The OpenGL driver may keep its copy lazily: one draw per picture makes it resident as play would.
    device->beginScene();
    for (Texture* t : textures) {
      device->setTexture(t);
      QuadVertex q[4] = {
          {0, 0, 0, 1, ~0u, 0, 0}, {1, 0, 0, 1, ~0u, 1, 0}, {1, 1, 0, 1, ~0u, 1, 1}, {0, 1, 0, 1, ~0u, 0, 1}};
      device->drawQuad(q);
    }
    device->endScene();
    uint32_t* pixels = new uint32_t[SCREEN_WIDTH * SCREEN_HEIGHT];
    device->readPixels(pixels);
    delete[] pixels;
    held = double(HeapBytesInUse() - before);
    for (Texture* t : textures) device->releaseTexture(t);
  }
  state.counters["pictures_MB"] = pictureBytes / 1048576.0;
  state.counters["held_MB"] = held / 1048576.0;
  state.counters["copies"] = pictureBytes > 0 ? held / pictureBytes : 0;
}

}  // namespace

void RegisterMemoryBenchmarks() {
  benchmark::RegisterBenchmark("Memory/running_game", RunningGame)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Memory/real_game", RealGame, false)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  if (std::getenv("PELLOX_BENCH_BASELINE"))
    benchmark::RegisterBenchmark("Memory/real_game_baseline", RealGame, true)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Memory/textures/reference", TexturesHeld, DeviceKind::Reference)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Memory/textures/GL33", TexturesHeld, DeviceKind::GlHardware)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
