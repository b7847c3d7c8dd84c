// Helpers of the sound tests: tiny WAV and MIDI files and a capture of everything the mixer plays; the error
// boxes and debugger output are the recording platform's (fake::InstallWindow, fake::Texts).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/recording_platform.h"

// A mono 16-bit WAV of a sine tone.
void WriteToneWav(const std::string& path, double hz, double seconds, double amplitude);
// A one-track standard MIDI file that holds one note on a General MIDI instrument for `seconds`
// (tempo 120); the tune ends `rest` seconds after the note.
void WriteNoteMidi(const std::string& path, int program, int note, double seconds, double rest = 0);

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
  void Stop();
};
