// Helpers of the sound tests: tiny WAV and MIDI files and a capture of everything the mixer plays; the error
// boxes and debugger output are the recording platform's (fake::InstallWindow, fake::Texts).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/recording_platform.h"

// A file of the running test's own in the build folder: test_audio_TESTNAME followed by the suffix.
std::string Scratch(const std::string& suffix);

// A mono 16-bit WAV of a sine tone.
void WriteToneWav(const std::string& path, double hz, double seconds, double amplitude);
// A mono 16-bit WAV at the mixer's rate that holds one level: wherever it stops, its wave steps.
void WriteLevelWav(const std::string& path, double seconds, int level);
// A one-track standard MIDI file that holds one note on a General MIDI instrument for `seconds`
// (tempo 120), struck `lead` seconds into the tune; the tune ends `rest` seconds after the note.
void WriteNoteMidi(const std::string& path, int program, int note, double seconds, double rest = 0, double lead = 0);

// Points SDL at its disk driver writing to `rawFile`, faster than real time.
void UseDiskAudio(const std::string& rawFile);

// Everything the mixer outputs from Start on, as the left channel at 44.1 kHz. Needs an open mixer.
class MixCapture {
 public:
  void Start();
  // Waits until `seconds` of output have been captured since Start (false on a time-out).
  bool WaitFor(double seconds);
  // Frames mixed since Start (the current play position).
  int64_t Position();
  // Root mean square of the captured samples between the two times after Start.
  double Rms(double from, double to);
  // Strength of one frequency in the captured samples between the two times (Goertzel, normalised).
  double Tone(double hz, double from, double to);
  // The captured samples between the two frames after Start (to: at most what is captured).
  std::vector<int16_t> Samples(int64_t from, int64_t to);
  void Stop();
};

// A test on the real mixer (the sound slots over it), on SDL's disk driver, its output captured from the
// start; the mixer says nothing on the debugger output as it opens.
class RealMixerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Seconds played so far.
  double Now() { return double(capture.Position()) / 44100; }
  MixCapture capture;
};
