// The standard MIDI file reader: checks a tune completely, with a bound on every length and count, and turns
// it into one list of channel messages timed in sample frames, ready for the synthesizer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct MidiEvent {
  uint64_t frame;  // from the start of the tune
  uint8_t status;  // a channel message, 0x80 to 0xEF
  uint8_t data1, data2;
};

struct MidiTune {
  std::vector<MidiEvent> events;  // in play order
  uint64_t loopFrames = 0;        // one pass of the tune, at least kMidiMinLoopFrames
};

constexpr size_t kMidiMaxTracks = 256;
constexpr size_t kMidiMaxEvents = size_t(1) << 19;
constexpr double kMidiMaxSeconds = 3600;  // one pass
// A pass shorter than this (an empty tune) still takes this long, so looping always moves the music on.
constexpr uint64_t kMidiMinLoopFrames = 441;

// Format 0 or 1, ticks per quarter or SMPTE timing. False with a short reason when the file breaks any rule;
// the tune is then left empty.
bool ReadMidiFile(const unsigned char* data, size_t size, int sampleRate, MidiTune* tune, const char** why);
