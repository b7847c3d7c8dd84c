// Sound on SDL2_mixer: WAV effects as chunks on free channels, the music from our own synthesizer
// (common/tune_synth.cpp) through the mixer's music hook, so effects mix over it. The soundfont is loaded once,
// off the main thread. Without a device or a soundfont the game plays silent. Whatever stops while it sounds
// fades out over a few milliseconds in the mixer (common/fade_out.h); the calls that stop it return at once.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/common/fade_out.h"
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
// The effects play on every channel but the movie's track's, as one group.
constexpr int kFirstEffectChannel = kStreamChannel + 1;
constexpr int kEffectGroup = 1;
// How long the close waits at most for the fades of its stop to be mixed and played.
constexpr Uint32 kCloseFadeMs = 200;

bool s_SubsystemOpen = false;  // we hold a reference on SDL's audio subsystem
bool s_MixerOpen = false;      // effects can be heard

// The synth is made on a thread of its own; the first tune started waits for it (by then it is long done).
std::thread s_Loader;
const char* s_LoaderFailure = nullptr;  // written by the loader, read after joining it
bool s_SynthReady = false;              // read on the main thread after joining the loader

// Held by the music hook while it renders (a bounded block) and by whoever changes the tune.
std::mutex s_MusicLock;
bool s_HookReady = false;          // the hook may render; guarded by s_MusicLock
std::atomic<unsigned> s_Mixes{0};  // blocks the mixer has begun, counted by the hook

// Each effect plays through a fade of its own channel, which a stop starts. Only the main thread starts a
// channel (Playing, on an idle one) and stops it (Playing to Stopping); the mixer's thread fades it (to Faded,
// silent from then on) and marks it Idle when its sound ends. The main thread halts a faded channel later
// (Sweep), so a channel is only ever started or halted by the main thread.
enum class ChannelState { Idle, Playing, Stopping, Faded };
struct ChannelFade {
  std::atomic<ChannelState> state{ChannelState::Idle};
  int left = 0;  // frames of the fade to come; set before Stopping, then the mixer's
};
ChannelFade s_Fades[kChannels];
// Chunks freed while a channel still fades them out; each is freed once no channel plays it.
std::vector<Mix_Chunk*> s_Retired;

void FadeChannel(int channel, void* stream, int len, void*) {
  ChannelFade& fade = s_Fades[channel];
  const ChannelState state = fade.state.load();
  if (state == ChannelState::Idle || state == ChannelState::Playing) return;
  fade.left = FadeOut(static_cast<int16_t*>(stream), len / kMixerFrameBytes, 2, fade.left, kFadeOutFrames);
  if (fade.left == 0) fade.state = ChannelState::Faded;
}

void ChannelEnded(int channel, void*) { s_Fades[channel].state = ChannelState::Idle; }

// Starts the channel's fade; false when it has none (its sound could not take one), so it is halted.
bool FadeOutChannel(int channel) {
  ChannelFade& fade = s_Fades[channel];
  ChannelState state = fade.state.load();
  if (state == ChannelState::Playing) {
    fade.left = kFadeOutFrames;
    if (fade.state.compare_exchange_strong(state, ChannelState::Stopping)) return true;
  }
  if (state != ChannelState::Idle) return true;  // fading out already
  Mix_HaltChannel(channel);
  return false;
}

bool ChannelPlays(int channel, const Mix_Chunk* chunk) {
  return Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

// Halts the channels that have faded out and frees the retired chunks no channel plays any longer.
void Sweep() {
  for (int c = kFirstEffectChannel; c < kChannels; ++c)
    if (s_Fades[c].state == ChannelState::Faded) Mix_HaltChannel(c);
  std::erase_if(s_Retired, [](Mix_Chunk* chunk) {
    for (int c = kFirstEffectChannel; c < kChannels; ++c)
      if (ChannelPlays(c, chunk)) return false;
    Mix_FreeChunk(chunk);
    return true;
  });
}

void MusicHook(void*, Uint8* stream, int len) {
  ++s_Mixes;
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
  Mix_GroupChannels(kFirstEffectChannel, kChannels - 1, kEffectGroup);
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
  if (Mix_Chunk* chunk = sound->chunk) {
    Sweep();
    // Freeing a chunk would halt the channels that play it at once: they fade out first.
    bool fading = false;
    for (int c = kFirstEffectChannel; c < kChannels; ++c)
      if (ChannelPlays(c, chunk) && FadeOutChannel(c)) fading = true;
    if (fading)
      s_Retired.push_back(chunk);
    else
      Mix_FreeChunk(chunk);
  }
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
  Sweep();
  int channel = kFirstEffectChannel;
  while (channel < kChannels && Mix_Playing(channel)) ++channel;
  if (channel == kChannels) {
    // Every channel busy: the newest sound wins over the oldest.
    channel = Mix_GroupOldest(kEffectGroup);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
  }
  // The fade goes on the idle channel before its sound starts, which then keeps it until the sound ends.
  s_Fades[channel].state = ChannelState::Playing;
  if (!Mix_RegisterEffect(channel, FadeChannel, ChannelEnded, nullptr)) s_Fades[channel].state = ChannelState::Idle;
  if (Mix_PlayChannel(channel, sound->chunk, 0) < 0) Mix_UnregisterAllEffects(channel);
}

void StopAll() {
  if (!s_MixerOpen) return;
  Sweep();
  for (int c = kFirstEffectChannel; c < kChannels; ++c)
    if (Mix_Playing(c)) FadeOutChannel(c);
  MixerQueueStream(nullptr, -1);
  StopMusicIf(nullptr);
}

// Lets the mixer mix the fades of a stop and the device play them: the first block begun after the stop
// holds them all (a fade is shorter than a block), and two more of silence follow. Bounded, so a stalled
// device cannot hold the quit.
void AwaitFades() {
  const unsigned stop = s_Mixes;
  const Uint32 start = SDL_GetTicks();
  while (s_Mixes - stop < 4 && SDL_GetTicks() - start < kCloseFadeMs) SDL_Delay(1);
}

void Close() {
  if (s_MixerOpen) {
    StopAll();
    SynthReady();
    AwaitFades();
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    for (Mix_Chunk* chunk : s_Retired) Mix_FreeChunk(chunk);
    s_Retired.clear();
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
