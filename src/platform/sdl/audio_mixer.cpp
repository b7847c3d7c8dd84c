// Placeholder until the SDL2_mixer backend is built.
#include "platform/backend.h"

const AudioBackend* SdlMixerAudioBackend() { return nullptr; }
