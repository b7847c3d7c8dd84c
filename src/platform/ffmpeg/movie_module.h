// The seam between the program and its movie decoder, a module of its own ("pellox-movie.so", beside the
// program) that is the only code linking FFmpeg; the program loads it when it first opens a movie.
#pragma once
#include <cstdint>
#include <cstdio>

struct Movie;

// Raised whenever either table below changes, so a stale module is refused rather than misread.
constexpr int kMovieModuleVersion = 1;
constexpr const char* kMovieModuleFile = "pellox-movie.so";
constexpr const char* kMovieModuleEntry = "PelloxMovieModule";

// What the decoder may use of the program.
struct MovieHost {
  uint32_t (*timeMs)();
  void (*presentImage)(const uint32_t* argb, int width, int height, int pitchPixels);
  void (*debugOutput)(const char* text);
  // AudioQueueStream (platform/audio.h).
  int (*queueSound)(const int16_t* stereo, int frames);
};

// The decoder. open takes a file the program has already opened through its reading guard and owns it from
// then on, also when it fails; path only names it in messages. The rest is the movie service itself.
struct MovieDecoder {
  Movie* (*open)(std::FILE* file, const char* path);
  void (*run)(Movie* movie);
  void (*stop)(Movie* movie);
  void (*setVisible)(Movie* movie, bool visible);
  bool (*getEvent)(Movie* movie, int32_t* code);
  void (*release)(Movie* movie);
};

// The module's one export: its decoder, or null when version is not its own.
using MovieModuleEntry = const MovieDecoder* (*)(int version, const MovieHost* host);
