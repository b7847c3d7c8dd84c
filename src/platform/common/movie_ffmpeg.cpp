// Placeholder until the FFmpeg movie player is built.
#include "platform/backend.h"

const MovieBackend* FfmpegMovieBackend() { return nullptr; }
