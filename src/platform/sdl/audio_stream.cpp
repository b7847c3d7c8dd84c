// The movie's sound track on SDL2_mixer: a channel kept from the effects plays endless silence, and an effect
// on that channel puts the queued stream in its place, converted to the device's format by an SDL_AudioStream.
// It mixes with the music and the effects at full volume: the track is made at the level it is to be heard.
#include "platform/sdl/audio_stream.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

constexpr int kChannel = 0;  // the first channel, which Mix_ReserveChannels keeps from the effects
constexpr int kRate = 44100;
// A whole number of frames for any channel count a device may have.
Uint8 s_Silence[12288];
Mix_Chunk s_Carrier = {0, s_Silence, sizeof s_Silence, MIX_MAX_VOLUME};

// The stream is shared with the mixer's thread, under the lock.
SDL_mutex* s_Lock = nullptr;
SDL_AudioStream* s_Stream = nullptr;
int s_Freq = 0, s_Channels = 0;
Uint16 s_Format = 0;

void Fill(int, void* out, int len, void*) {
  SDL_LockMutex(s_Lock);
  int got = s_Stream ? SDL_AudioStreamGet(s_Stream, out, len) : 0;
  SDL_UnlockMutex(s_Lock);
  if (got < 0) got = 0;
  if (got < len) SDL_memset(static_cast<Uint8*>(out) + got, 0, static_cast<size_t>(len - got));
}

bool Playing() { return Mix_Playing(kChannel) && Mix_GetChunk(kChannel) == &s_Carrier; }

void Drop() {
  if (Playing()) Mix_HaltChannel(kChannel);  // its effect goes with it
  Mix_ReserveChannels(0);
  if (!s_Lock) return;
  SDL_LockMutex(s_Lock);
  if (s_Stream) SDL_AudioStreamClear(s_Stream);
  SDL_UnlockMutex(s_Lock);
}

// A stream into the device's format as the mixer has it now.
bool MakeStream(int freq, Uint16 format, int channels) {
  if (s_Stream && freq == s_Freq && format == s_Format && channels == s_Channels) return true;
  SDL_AudioStream* made = SDL_NewAudioStream(AUDIO_S16SYS, 2, kRate, format, static_cast<Uint8>(channels), freq);
  if (!made) return false;
  SDL_LockMutex(s_Lock);
  SDL_AudioStream* old = s_Stream;
  s_Stream = made;
  SDL_UnlockMutex(s_Lock);
  if (old) SDL_FreeAudioStream(old);
  s_Freq = freq, s_Format = format, s_Channels = channels;
  return true;
}

int Waiting() {
  SDL_LockMutex(s_Lock);
  const int64_t bytes = s_Stream ? SDL_AudioStreamAvailable(s_Stream) : 0;
  SDL_UnlockMutex(s_Lock);
  const int64_t frameBytes = s_Channels * (SDL_AUDIO_BITSIZE(s_Format) / 8);
  return frameBytes > 0 ? static_cast<int>(bytes / frameBytes * kRate / s_Freq) : 0;
}

}  // namespace

int MixerQueueStream(const int16_t* pcm, int frames) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels)) return -1;  // no device: silent
  if (!s_Lock && !(s_Lock = SDL_CreateMutex())) return -1;
  if (frames < 0) {
    Drop();
    return 0;
  }
  if (frames > 0 && pcm) {
    if (!MakeStream(freq, format, channels)) return -1;
    SDL_LockMutex(s_Lock);
    SDL_AudioStreamPut(s_Stream, pcm, frames * 4);
    SDL_UnlockMutex(s_Lock);
    if (!Playing()) {
      // Starting a channel drops its effects, so the effect comes after; at worst the first mix is silence.
      Mix_ReserveChannels(1);
      Mix_Volume(kChannel, MIX_MAX_VOLUME);
      Mix_PlayChannel(kChannel, &s_Carrier, -1);
      Mix_RegisterEffect(kChannel, Fill, nullptr, nullptr);
    }
  }
  return s_Stream ? Waiting() : 0;
}
