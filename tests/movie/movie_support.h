// Helpers of the movie tests: small MPEG-1 program streams made here, a controlled clock and a device that
// records the pictures the movie presents.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/recording_platform.h"

// Frame i is one flat grey of level FrameLevel(i); with a sound track, a sine tone plays throughout.
bool WriteTestMpeg(const std::string& path, int frames, int fps, int width, int height, bool withSound);
int FrameLevel(int index);
// The frame index a presented grey level stands for.
int FrameFromLevel(int level);

// Installs the recording window; its UTF-8 texts of the "ERROR" boxes (cleared now).
std::vector<std::string>& InstallErrorRecorder();

struct Presented {
  uint32_t timeMs;
  int width, height;
  int frame;  // from the grey level at the picture's centre
};
struct MovieRig {
  uint32_t& now = fake::g_Now;  // the recording clock, at 1000 when installed
  std::vector<Presented> presents;
};
// Installs the controlled clock and the recording device (created at once), and the FFmpeg movie backend.
MovieRig& InstallMovieRig();
