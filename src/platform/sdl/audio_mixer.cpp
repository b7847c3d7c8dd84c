// Sound on SDL2_mixer: WAV effects as chunks on free channels, one standard MIDI tune as the music,
// rendered by FluidSynth with a General MIDI soundfont. Without a device or a soundfont the game plays silent.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/debug.h"
#include "platform/sdl/audio_stream.h"

// A loaded sound. Chunk and music both null: a silent stand-in for a file that exists but cannot be heard here.
// SDL_mixer's FluidSynth player cannot be rewound (started again, it resumes on its old timeline), so a tune
// keeps its file and gets a fresh player each time it starts again.
struct Sound {
  Mix_Chunk* chunk;
  Mix_Music* music;
  std::vector<uint8_t> midi;
  bool started;
};

namespace {

constexpr int kChannels = 32;
constexpr int kMusicVolume = 48;  // of MIX_MAX_VOLUME (128)

bool s_SubsystemOpen = false;  // we hold a reference on SDL's audio subsystem
bool s_MixerOpen = false;      // effects can be heard
bool s_MidiReady = false;      // music can be heard

// Debian's General MIDI soundfonts, best first.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",    // timgm6mb-soundfont
    "/usr/share/sounds/sf2/default-GM.sf2",  // the alternatives link
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",  // fluid-soundfont-gm
    "/usr/share/sounds/sf2/FluidR3_GS.sf2",  // fluid-soundfont-gs
    "/usr/share/soundfonts/default.sf2",     // the freedesktop location
    "/usr/share/soundfonts/FluidR3_GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",  // musescore-general-soundfont
    "/usr/share/sounds/sf3/MuseScore_General.sf3",
};

void Say(const char* what, const char* why) {
  char line[512];
  std::snprintf(line, sizeof line, "audio: %s (%s)\n", what, why);
  PlatformDebugOutput(line);
}

bool Readable(const char* path) {
  SDL_RWops* rw = SDL_RWFromFile(path, "rb");
  if (!rw) return false;
  bool ok = SDL_RWsize(rw) > 0;
  SDL_RWclose(rw);
  return ok;
}

const char* FindSoundFont() {
  for (const char* path : kSoundFonts)
    if (Readable(path)) return path;
  return nullptr;
}

void Close();

bool Open() {
  if (s_SubsystemOpen) Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Say("no audio device, the game plays silent", SDL_GetError());
    return true;
  }
  s_SubsystemOpen = true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Say("the audio device cannot be opened, the game plays silent", Mix_GetError());
    return true;
  }
  s_MixerOpen = true;
  Mix_AllocateChannels(kChannels);
  // SDL_mixer drives FluidSynth at up to 1.2 times its gain, which clips a full arrangement; this level
  // keeps the tunes clean and below the effects.
  Mix_VolumeMusic(kMusicVolume);

  const char* font = FindSoundFont();
  if (!font) {
    Say("no General MIDI soundfont found, music plays silent", "install timgm6mb-soundfont");
  } else if ((Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
    Say("MIDI cannot be rendered, music plays silent", Mix_GetError());
  } else if (!Mix_SetSoundFonts(font)) {
    Say("the soundfont cannot be used, music plays silent", Mix_GetError());
  } else {
    s_MidiReady = true;
  }
  return true;
}

// Told MIDI, the file is read as MIDI only, whatever else it could be.
Mix_Music* NewPlayer(const std::vector<uint8_t>& midi) {
  return Mix_LoadMUSType_RW(SDL_RWFromConstMem(midi.data(), static_cast<int>(midi.size())), MUS_MID, 1);
}

bool ReadWhole(const char* path, std::vector<uint8_t>* out) {
  size_t size = 0;
  void* data = SDL_LoadFile(path, &size);
  if (!data) return false;
  out->assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  SDL_free(data);
  return size > 0;
}

Sound* Load(const char* path, bool isMidi) {
  Sound sound = {nullptr, nullptr, {}, false};
  if (isMidi && s_MidiReady) {
    if (!ReadWhole(path, &sound.midi) || !(sound.music = NewPlayer(sound.midi))) {
      Say(path, sound.midi.empty() ? "cannot be read" : Mix_GetError());
      return nullptr;
    }
  } else if (!isMidi && s_MixerOpen) {
    sound.chunk = Mix_LoadWAV(path);
    if (!sound.chunk) {
      Say(path, Mix_GetError());
      return nullptr;
    }
  } else if (!Readable(path)) {
    // Silent, but a file that is not there is still a failure.
    Say(path, "cannot be read");
    return nullptr;
  }
  return new Sound(sound);
}

void Free(Sound* sound) {
  // Freeing halts the channels or the music that play it.
  if (sound->chunk) Mix_FreeChunk(sound->chunk);
  if (sound->music) Mix_FreeMusic(sound->music);
  delete sound;
}

void PlayMusic(Sound* sound) {
  if (!s_MixerOpen) return;
  if (sound->music) {
    if (sound->started) {
      if (Mix_Music* fresh = NewPlayer(sound->midi)) {
        Mix_FreeMusic(sound->music);
        sound->music = fresh;
      }
    }
    sound->started = true;
    Mix_PlayMusic(sound->music, -1);
  } else
    Mix_HaltMusic();  // a silent tune still replaces the one playing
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
  Mix_HaltMusic();
}

void Close() {
  if (s_MixerOpen) {
    StopAll();
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (s_SubsystemOpen) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s_MixerOpen = s_MidiReady = s_SubsystemOpen = false;
}

constexpr AudioBackend kMixer = {Open, Load, Free, PlayMusic, PlayEffect, StopAll, Close, MixerQueueStream};

}  // namespace

const AudioBackend* SdlMixerAudioBackend() { return &kMixer; }
