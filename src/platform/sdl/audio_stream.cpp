// The movie's sound track on SDL2_mixer: a channel kept from the effects plays endless silence, and an effect
// on that channel puts the queued stream in its place, converted to the device's format by an SDL_AudioStream.
// It mixes with the music and the effects at full volume: the track is made at the level it is to be heard.
// Dropped, what still waits fades out within a few milliseconds instead of stopping dead (a click).
#include "platform/sdl/audio_stream.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/common/fade_out.h"

namespace {

constexpr int kRate = 44100;
// A whole number of frames for any channel count a device may have.
Uint8 s_Silence[12288];
Mix_Chunk s_Carrier = {0, s_Silence, sizeof s_Silence, MIX_MAX_VOLUME};

// The stream is shared with the mixer's thread, under the lock.
SDL_mutex* s_Lock = nullptr;
SDL_AudioStream* s_Stream = nullptr;
int s_Freq = 0, s_Channels = 0;
Uint16 s_Format = 0;
int s_FadeLeft = 0;  // device frames of the fade after a drop still to play; 0: none

int FadeFrames() { return std::max(1, kFadeOutFrames * s_Freq / kRate); }

// The fade's gain falls from 1 to 0 over FadeFrames() at the device's rate, then the rest is dropped.
void Fade(Uint8* out, int len) {
  const int frameBytes = s_Channels * static_cast<int>(sizeof(int16_t));
  s_FadeLeft = FadeOut(reinterpret_cast<int16_t*>(out), len / frameBytes, s_Channels, s_FadeLeft, FadeFrames());
  if (s_FadeLeft == 0) SDL_AudioStreamClear(s_Stream);
}

void Fill(int, void* out, int len, void*) {
  SDL_LockMutex(s_Lock);
  int got = s_Stream ? SDL_AudioStreamGet(s_Stream, out, len) : 0;
  if (got < 0) got = 0;
  if (got < len) SDL_memset(static_cast<Uint8*>(out) + got, 0, static_cast<size_t>(len - got));
  if (s_FadeLeft > 0) Fade(static_cast<Uint8*>(out), len);
  SDL_UnlockMutex(s_Lock);
}

bool Playing() { return Mix_Playing(kStreamChannel) && Mix_GetChunk(kStreamChannel) == &s_Carrier; }

void Drop() {
  SDL_LockMutex(s_Lock);
  if (s_Stream) {
    // The mixer's format is 16-bit (MIX_DEFAULT_FORMAT, which it does not let the device change).
    if (Playing() && s_Format == AUDIO_S16SYS && SDL_AudioStreamAvailable(s_Stream) > 0)
      s_FadeLeft = FadeFrames();
    else
      SDL_AudioStreamClear(s_Stream);
  }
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
  s_Freq = freq, s_Format = format, s_Channels = channels;
  s_FadeLeft = 0;
  SDL_UnlockMutex(s_Lock);
  if (old) SDL_FreeAudioStream(old);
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
    if (s_FadeLeft > 0) {
      // Queued again before the fade ended: the old track goes at once.
      s_FadeLeft = 0;
      SDL_AudioStreamClear(s_Stream);
    }
    SDL_AudioStreamPut(s_Stream, pcm, frames * 4);
    SDL_UnlockMutex(s_Lock);
    if (!Playing()) {
      // Starting a channel drops its effects, so the effect comes after; at worst the first mix is silence.
      Mix_ReserveChannels(1);
      Mix_Volume(kStreamChannel, MIX_MAX_VOLUME);
      Mix_PlayChannel(kStreamChannel, &s_Carrier, -1);
      Mix_RegisterEffect(kStreamChannel, Fill, nullptr, nullptr);
    }
  }
  return s_Stream ? Waiting() : 0;
}
