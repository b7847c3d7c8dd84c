// A tune as notes on General MIDI tracks, and its standard MIDI file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kPpq = 480;  // ticks per quarter note

struct MidiNote {
  uint32_t tick, length;
  uint8_t key, velocity;
};

struct MidiTrack {
  std::string name;
  uint8_t channel = 0, program = 0;
  uint8_t volume = 100, pan = 64, reverb = 40, chorus = 0;
  std::vector<MidiNote> notes;
};

struct Song {
  std::string name;
  int bpm = 120;
  int beatsPerBar = 4;
  uint32_t lengthTicks = 0;  // the loop: every track ends here, and no note sounds past it
  std::vector<MidiTrack> tracks;
};

// Format 1: a tempo track, then one track per instrument. False when the file cannot be written.
bool WriteSmf(const std::string& path, const Song& song);
