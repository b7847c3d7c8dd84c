// Start-up to the first drawn frame and the title scene's loading of every shared picture and sound, each
// beside its floor: every file it loaded decoded once (libpng, SDL's BMP reader, SDL_mixer for the effects)
// and the soundfont loaded once. Then the music: what starting a tune costs the frame, and the silence at
// each tune change the game makes. Sound is the real mixer on SDL's dummy audio driver.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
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
#include "shell/sound.h"
#include "shell/win_main.h"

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

// The pictures and sounds the game loaded (successfully) from the index-th record on.
LoadedFiles FilesLoadedSince(size_t index, int lastFrame) {
  LoadedFiles files;
  files.known = true;
  for (size_t i = index; i < HeadlessRecordCount(); ++i) {
    const GameRecord& r = HeadlessRecordAt(i);
    if (r.frame > lastFrame || std::strcmp(r.op, "load") != 0 || r.value != RECORD_NO_VALUE) continue;
    if (r.kind == RecordKind::Texture) files.pictures.push_back(r.text);
    if (r.kind == RecordKind::Sound) files.sounds.push_back(r.text);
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
  size_t first = HeadlessRecordCount();
  for (auto _ : state) {
    g_FrameNo = SCENE_TITLE;
    Clock::time_point start = Clock::now();
    RunFrame(g_hWnd);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    PlatformSleep(10);
  }
  if (!s_TitleFiles.known) s_TitleFiles = FilesLoadedSince(first, HeadlessFrame());
  StopGame();
}

// The General MIDI soundfont made into a synth once, as any tune needs it.
void LoadSoundFontOnce() {
  const char* font = nullptr;
  for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
    if (FILE* f = std::fopen(path, "rb")) {
      std::fclose(f);
      font = path;
      break;
    }
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (font) fluid_synth_sfload(synth, font, 1);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
}

void DecodeFiles(benchmark::State& state, const LoadedFiles& files) {
  const AudioBackend* mixer = SdlMixerAudioBackend();
  mixer->open();
  const bool tunes =
      std::any_of(files.sounds.begin(), files.sounds.end(), [](const std::string& p) { return EndsWith(p, ".mid"); });
  for (auto _ : state) {
    for (const std::string& path : files.pictures) {
      Image image;
      if (DecodeImageFile(path.c_str(), EndsWith(path, ".bmp") ? COLOUR_KEY_WHITE : COLOUR_KEY_GREEN, &image))
        FreeImage(&image);
    }
    for (const std::string& path : files.sounds)
      if (!EndsWith(path, ".mid"))
        if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) Mix_FreeChunk(chunk);
    if (tunes) LoadSoundFontOnce();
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
    size_t first = HeadlessRecordCount();
    g_FrameNo = SCENE_TITLE;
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

// The tunes in the order the scenes change them: title, menu, stage select, stage, menu, how-to, ending.
constexpr int kTuneChanges[] = {25, 26, 27, 31, 26, 28, 29, 25};

// A started game whose title has loaded every sound; false when it did not start.
bool StartWithEverySound(benchmark::State& state) {
  StopBusyGame();
  if (!StartGame(RealSoundOptions(), nullptr, nullptr)) {
    state.SkipWithError("the game did not start");
    return false;
  }
  g_FrameNo = SCENE_TITLE;
  RunFrame(g_hWnd);
  // The game reaches the title seconds after start-up; by then anything it prepared at start-up is ready.
  PlayMusic(25);
  StopAllSounds();
  return true;
}

// What starting a tune costs the frame that starts it, the slowest of the game's tune changes.
void TuneStart(benchmark::State& state) {
  if (!StartWithEverySound(state)) return;
  double slowest = 0;
  for (auto _ : state) {
    for (int slot : kTuneChanges) {
      Clock::time_point start = Clock::now();
      PlayMusic(slot);
      slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - start).count());
      PlatformSleep(10);
    }
    state.SetIterationTime(slowest);
  }
  StopAllSounds();
  StopGame();
}

// The mixer's output, left channel, from the real device thread.
constexpr int kCaptureFrames = 44100 * 20;
int16_t s_Captured[kCaptureFrames];
std::atomic<int> s_CapturedFrames{0};

void Capture(void*, Uint8* stream, int len) {
  const int16_t* samples = reinterpret_cast<const int16_t*>(stream);
  int at = s_CapturedFrames;
  for (int i = 0; i < len / 4 && at < kCaptureFrames; ++i) s_Captured[at++] = samples[i * 2];
  s_CapturedFrames = at;
}

// The silence at each tune change, from the frame that asks for the new tune to its first sound; every
// shipped tune sounds from its own first frame, so all of it is the change's.
void TuneChangeGap(benchmark::State& state) {
  if (!StartWithEverySound(state)) return;
  double longest = 0;
  for (auto _ : state) {
    s_CapturedFrames = 0;
    Mix_SetPostMix(Capture, nullptr);
    for (int slot : kTuneChanges) {
      const int asked = s_CapturedFrames;
      StopAllSounds();  // as most scene changes do, so the old tune cannot hide the gap
      PlayMusic(slot);
      while (s_CapturedFrames < asked + 44100 * 3 / 2 && s_CapturedFrames < kCaptureFrames) SDL_Delay(5);
      int heard = asked;
      while (heard < s_CapturedFrames && std::abs(s_Captured[heard]) < 64) ++heard;
      longest = std::max(longest, (heard - asked) / 44100.0);
    }
    Mix_SetPostMix(nullptr, nullptr);
    state.SetIterationTime(longest);
  }
  StopAllSounds();
  StopGame();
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
  benchmark::RegisterBenchmark("Music/tune_start", TuneStart)
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Music/tune_change_gap", TuneChangeGap)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
