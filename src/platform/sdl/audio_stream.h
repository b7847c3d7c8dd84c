// The movie's sound track on SDL2_mixer (AudioQueueStream of platform/audio.h).
#pragma once
#include <cstdint>

int MixerQueueStream(const int16_t* pcm, int frames);
