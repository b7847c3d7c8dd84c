// Memory: the resident size of the running game, and the heap each device holds for its pictures against the
// pictures' own size (one copy of every texture, none kept twice).
#include <benchmark/benchmark.h>

#include <cstdio>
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
    run = RunChild({BenchGameDir() + "/pellox-headless", "--dir", dir, "--set", "g_FrameNo=0", "--frames", "1100",
                    "--keys", dir + "/memory_keys.txt", "--watch", "g_FrameNo"});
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
    if (!DecodeImageFile(p.c_str(), COLOUR_KEY_GREEN, &image)) continue;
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
      if (device->loadTexture(p.c_str(), COLOUR_KEY_GREEN, &t) == 0) textures.push_back(t);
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
  benchmark::RegisterBenchmark("Memory/textures/reference", TexturesHeld, DeviceKind::Reference)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Memory/textures/GL33", TexturesHeld, DeviceKind::GlHardware)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
