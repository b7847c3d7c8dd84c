// The movie's sound track on SDL2_mixer (AudioQueueStream of platform/audio.h).
#pragma once
#include <cstdint>

// The mixer's channel that carries the track: the first, which Mix_ReserveChannels keeps from the effects.
constexpr int kStreamChannel = 0;

int MixerQueueStream(const int16_t* pcm, int frames);
