// Helpers of the movie tests: the small MPEG-1 program streams the build writes for them (writer/), the
// recording clock and device (support/recording_platform.h) and an audio service that records the sound track
// the movie queues, with when each of its frames would be heard.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/recording_platform.h"

// The build's test movies: 25 frames at 25 fps, frame i one flat grey of level FrameLevel(i).
//   grey_320.mpg, grey_160.mpg    320x240 and 160x120, no sound
//   grey_320_sound.mpg            320x240 with a 440 Hz tone throughout
//   tone_*.mpg                    160x120; silence, then a 440 Hz tone from the time of frame 10 (400 ms).
//                                 The sound starts with the picture (together), 200 ms before it
//                                 (audio_early) or 200 ms after it (audio_late).
//   sound_flood_*.mpg             10 frames of 32x32 with a silent track, whose sound up to an hour (first,
//                                 14.5 MB) or ten minutes (later) in is read between the first and the second
//                                 frame (first) or the fifth and the sixth (later)
//   pictures_at_once.mpg          50,000 frames of 32x32 of one grey, all with the time of the first
std::string TestMovie(const char* name);
int FrameLevel(int index);
// The frame index a presented grey level stands for.
int FrameFromLevel(int level);

// Installs the recording window, its records cleared: the error boxes are fake::Texts(RecordKind::Error).
void InstallErrorRecorder();

struct Presented {
  uint32_t timeMs;
  int width, height;
  int frame;  // from the grey level at the picture's centre
};
// One frame of sound as it would be heard: the queue plays without a pause while it holds anything.
struct Heard {
  double timeMs;
  int16_t left, right;
};
struct MovieRig {
  uint32_t& now = fake::g_Now;  // the recording clock, at 1000 when installed
  std::vector<Presented> presents;
  bool soundHeard = true;  // false: the audio service has no device
  std::vector<Heard> sound;
  double queueEndMs = 0;  // when what is queued has all been heard
};
// Installs the controlled clock, the recording device (created at once) and audio service, and the FFmpeg
// movie backend.
MovieRig& InstallMovieRig();
