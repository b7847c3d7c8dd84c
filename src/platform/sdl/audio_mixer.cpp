// Sound on SDL2_mixer: WAV effects as chunks on free channels, the music from our own synthesizer
// (common/tune_synth.cpp) through the mixer's music hook, so effects mix over it. The soundfont is loaded once,
// off the main thread. Without a device or a soundfont the game plays silent.
#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/common/midi_file.h"
#include "platform/common/sound_file.h"
#include "platform/common/tune_synth.h"
#include "platform/sdl/audio_stream.h"

// A loaded sound: an effect's chunk, or a checked tune. An effect without a chunk is a silent stand-in for a
// file that exists but cannot be heard here.
struct Sound {
  Mix_Chunk* chunk = nullptr;
  bool isTune = false;
  MidiTune tune;
};

namespace {

constexpr int kChannels = 32;

bool s_SubsystemOpen = false;  // we hold a reference on SDL's audio subsystem
bool s_MixerOpen = false;      // effects can be heard

// The synth is made on a thread of its own; the first tune started waits for it (by then it is long done).
std::thread s_Loader;
const char* s_LoaderFailure = nullptr;  // written by the loader, read after joining it
bool s_SynthReady = false;              // read on the main thread after joining the loader

// Held by the music hook while it renders (a bounded block) and by whoever changes the tune.
std::mutex s_MusicLock;
bool s_HookReady = false;  // the hook may render; guarded by s_MusicLock

void MusicHook(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> hold(s_MusicLock);
  // The stream comes in silent; with no tune it stays so.
  if (s_HookReady) TuneSynthRender(reinterpret_cast<int16_t*>(stream), len / 4);
}

// Waits for the synth; says once why music will stay silent.
bool SynthReady() {
  if (s_Loader.joinable()) {
    s_Loader.join();
    if (s_LoaderFailure)
      SayAudio("music plays silent", s_LoaderFailure);
    else
      s_SynthReady = true;
  }
  return s_SynthReady;
}

void Close();

bool Open() {
  if (s_SubsystemOpen) Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SayAudio("no audio device, the game plays silent", SDL_GetError());
    return true;
  }
  s_SubsystemOpen = true;
  // Exactly this format: the synth renders straight into the mixer's stream.
  if (Mix_OpenAudioDevice(kMixerRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    SayAudio("the audio device cannot be opened, the game plays silent", Mix_GetError());
    return true;
  }
  s_MixerOpen = true;
  Mix_AllocateChannels(kChannels);
  Mix_HookMusic(MusicHook, nullptr);

  std::string problem;
  const char* font = FindGeneralMidiSoundFont(&problem);
  if (!font) {
    if (problem.empty())
      SayAudio("no General MIDI soundfont found, music plays silent", "install timgm6mb-soundfont");
    else
      SayAudio("the General MIDI soundfont cannot be read, music plays silent", problem.c_str());
    return true;
  }
  s_LoaderFailure = nullptr;
  s_Loader = std::thread([font] {
    const char* why = nullptr;
    if (!TuneSynthOpen(kMixerRate, font, &why)) s_LoaderFailure = why;
  });
  return true;
}

Sound* Load(const char* path, bool isMidi) {
  // Checked whether or not it can be heard, so a broken sound fails the same everywhere.
  std::vector<unsigned char> bytes;
  Sound* sound = new Sound;
  sound->isTune = isMidi;
  if (!ReadSoundFile(path, isMidi, &bytes, &sound->tune)) {
    delete sound;
    return nullptr;
  }
  if (!isMidi && s_MixerOpen) {
    sound->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!sound->chunk) {
      SayAudio(path, Mix_GetError());
      delete sound;
      return nullptr;
    }
  }
  return sound;
}

void StopMusicIf(const Sound* sound) {
  std::lock_guard<std::mutex> hold(s_MusicLock);
  if (!sound || TuneSynthCurrent() == &sound->tune) TuneSynthPlay(nullptr);
}

void Free(Sound* sound) {
  if (sound->isTune) StopMusicIf(sound);
  // Freeing a chunk halts the channels that play it.
  if (sound->chunk) Mix_FreeChunk(sound->chunk);
  delete sound;
}

void PlayMusic(Sound* sound) {
  if (!s_MixerOpen) return;
  if (!sound->isTune || !SynthReady()) {
    StopMusicIf(nullptr);  // a silent tune still replaces the one playing
    return;
  }
  std::lock_guard<std::mutex> hold(s_MusicLock);
  s_HookReady = true;
  TuneSynthPlay(&sound->tune);
}

void PlayEffect(Sound* sound) {
  if (!sound->chunk) return;
  if (Mix_PlayChannel(-1, sound->chunk, 0) >= 0) return;
  // Every channel busy: the newest sound wins over the oldest.
  int oldest = Mix_GroupOldest(-1);
  if (oldest >= 0) Mix_PlayChannel(oldest, sound->chunk, 0);
}

void StopAll() {
  if (!s_MixerOpen) return;
  Mix_HaltChannel(-1);
  StopMusicIf(nullptr);
}

void Close() {
  if (s_MixerOpen) {
    StopAll();
    SynthReady();
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    {
      std::lock_guard<std::mutex> hold(s_MusicLock);
      s_HookReady = false;
    }
    TuneSynthClose();
  }
  if (s_SubsystemOpen) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s_MixerOpen = s_SynthReady = s_SubsystemOpen = false;
}

constexpr AudioBackend kMixer = {Open, Load, Free, PlayMusic, PlayEffect, StopAll, Close, MixerQueueStream};

}  // namespace

const AudioBackend* SdlMixerAudioBackend() { return &kMixer; }

void SdlAudioSettle() { SynthReady(); }
