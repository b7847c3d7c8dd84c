// Start-up to the first drawn frame and the title scene's loading of every shared picture and sound, each
// beside the bare decoding of the files it loaded (libpng, SDL's BMP reader and SDL_mixer, nothing else).
// Sound is the real mixer on SDL's dummy audio driver, so every effect and tune is really decoded.
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "bench/benchmarks.h"
#include "bench/busy_scenes.h"
#include "bench/spawn.h"
#include "platform/clock.h"
#include "platform/common/image.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/main_window.h"

namespace bench {

std::string BenchGameDir();  // main.cpp

namespace {

using Clock = std::chrono::steady_clock;

struct LoadedFiles {
  std::vector<std::string> pictures;
  std::vector<std::string> sounds;
  bool known = false;
};

bool EndsWith(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The pictures and sounds the game loaded (successfully) from the index-th logged event on.
LoadedFiles FilesLoadedSince(size_t index, int lastFrame) {
  LoadedFiles files;
  files.known = true;
  for (size_t i = index; i < HeadlessEventCount(); ++i) {
    const HeadlessEvent& e = HeadlessEventAt(i);
    if (e.frame > lastFrame || std::strcmp(e.op, "load") != 0 || e.value != 0) continue;
    if (e.kind == HeadlessEventKind::Texture) files.pictures.push_back(e.text);
    if (e.kind == HeadlessEventKind::Sound) files.sounds.push_back(e.text);
  }
  return files;
}

HeadlessOptions RealSoundOptions() {
  HeadlessOptions options;
  options.answer = ANSWER_NO;
  options.audio = SdlMixerAudioBackend();
  return options;
}

// WinMain until its first frame has been drawn and presented; then the window is closed and the program
// shuts down (not timed).
struct FirstFrameRun {
  Clock::time_point drawn;
};

void CloseAfterFirstFrame(int frame, void* context) {
  if (frame != 0) return;
  static_cast<FirstFrameRun*>(context)->drawn = Clock::now();
  PlatformPostMessage(PlatformCurrentWindow(), MSG_CLOSE, 0, 0);
}

LoadedFiles s_FirstFrameFiles;
LoadedFiles s_TitleFiles;

double RunToFirstFrame() {
  ResetGameState();
  FirstFrameRun run;
  HeadlessOptions options = RealSoundOptions();
  options.frameEnded = CloseAfterFirstFrame;
  options.hookContext = &run;
  InstallHeadlessBackend(options);
  Clock::time_point start = Clock::now();
  WinMain(nullptr, nullptr, nullptr, 1);
  if (!s_FirstFrameFiles.known) s_FirstFrameFiles = FilesLoadedSince(0, 0);
  return std::chrono::duration<double>(run.drawn - start).count();
}

void FirstFrame(benchmark::State& state) {
  StopBusyGame();
  for (auto _ : state) state.SetIterationTime(RunToFirstFrame());
}

// The title scene's start and first frame, in a started game (as the ending returns to it).
void TitleLoad(benchmark::State& state) {
  StopBusyGame();
  if (!StartGame(RealSoundOptions(), nullptr, nullptr)) {
    state.SkipWithError("the game did not start");
    return;
  }
  size_t first = HeadlessEventCount();
  for (auto _ : state) {
    g_FrameNo = 0;
    Clock::time_point start = Clock::now();
    RunFrame(g_hWnd);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    PlatformSleep(10);
  }
  if (!s_TitleFiles.known) s_TitleFiles = FilesLoadedSince(first, HeadlessFrame());
  StopGame();
}

void DecodeFiles(benchmark::State& state, const LoadedFiles& files) {
  const AudioBackend* mixer = SdlMixerAudioBackend();
  mixer->open();
  for (auto _ : state) {
    for (const std::string& path : files.pictures) {
      Image image;
      if (DecodeImageFile(path.c_str(), EndsWith(path, ".bmp") ? COLOUR_KEY_WHITE : COLOUR_KEY_GREEN, &image))
        FreeImage(&image);
    }
    for (const std::string& path : files.sounds) {
      if (EndsWith(path, ".mid")) {
        if (Mix_Music* music = Mix_LoadMUS(path.c_str())) Mix_FreeMusic(music);
      } else if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
        Mix_FreeChunk(chunk);
      }
    }
  }
  mixer->close();
  state.counters["pictures"] = double(files.pictures.size());
  state.counters["sounds"] = double(files.sounds.size());
}

void DecodeFirstFrameFiles(benchmark::State& state) {
  if (!s_FirstFrameFiles.known) {
    StopBusyGame();
    RunToFirstFrame();
  }
  DecodeFiles(state, s_FirstFrameFiles);
}

void DecodeTitleFiles(benchmark::State& state) {
  if (!s_TitleFiles.known) {
    StopBusyGame();
    StartGame(RealSoundOptions(), nullptr, nullptr);
    size_t first = HeadlessEventCount();
    g_FrameNo = 0;
    RunFrame(g_hWnd);
    s_TitleFiles = FilesLoadedSince(first, HeadlessFrame());
    StopGame();
  }
  DecodeFiles(state, s_TitleFiles);
}

// A whole new process of the headless runner, to its first frame and out again.
void ProcessFirstFrame(benchmark::State& state) {
  const std::string dir = BenchGameDir();
  for (auto _ : state) {
    ChildRun run = RunChild({dir + "/pellox-headless", "--dir", dir, "--frames", "1"});
    if (run.exitCode != 0) {
      state.SkipWithError("pellox-headless failed");
      return;
    }
    state.SetIterationTime(run.seconds);
  }
}

}  // namespace

void RegisterStartupBenchmarks() {
  benchmark::RegisterBenchmark("Startup/first_frame", FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Startup/decode_its_files", DecodeFirstFrameFiles)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Startup/new_process_one_frame", ProcessFirstFrame)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Title/load_shared_media", TitleLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Title/decode_its_files", DecodeTitleFiles)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
