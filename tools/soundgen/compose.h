// Writing tunes: melodies in a small note notation, chord symbols, and the accompaniment made from them
// (held chords, arpeggios, bass lines, drum grooves).
#pragma once
#include <cstdint>
#include <vector>

#include "smf.h"

struct Chord {
  uint32_t tick, length;
  int root, bass;          // pitch classes
  std::vector<int> tones;  // intervals above the root, ascending
};

// Deterministic variation (velocities): the same seed gives the same tune.
class Humaniser {
 public:
  explicit Humaniser(uint32_t seed) : state_(seed ? seed : 1) {}
  int Vary(int velocity, int spread);

 private:
  uint32_t state_;
};

// "C | G/B | Am7 F | Dm7 G7": bars split by '|', a bar's chords share it equally. Fails the run on a bad symbol.
std::vector<Chord> ParseChords(const char* text, uint32_t startTick, int beatsPerBar, int* bars);

// Notes as pitch and length: "E5q G5e. r s C6h~ | C6q ...": pitch A-G, # or b, octave (C4 = 60), or r for a rest;
// length w h q e s (4, 2, 1, 1/2, 1/4 beats), '.' for one and a half times, '~' to tie into the next note.
// Every bar must fill its beats exactly (the run fails otherwise). Returns the tick after the last bar.
uint32_t AddMelody(MidiTrack& track, const char* text, uint32_t startTick, int beatsPerBar, int velocity, int transpose,
                   float legato, Humaniser& human);

// The accompaniment below works on the whole tune's chords (so that voicings and bass approaches run on
// across sections and over the loop) and writes only between the ticks `from` and `to`.

// Chords held for their length, voice-led within [low, high].
void AddHeldChords(MidiTrack& track, const std::vector<Chord>& chords, uint32_t from, uint32_t to, int low, int high,
                   int velocity, Humaniser& human);

// A repeating figure over the chords, one character a step of `stepTicks`:
// 0-9 a tone of the voiced chord from the lowest, 'X' the whole chord, '-' holds, '.' rests.
void AddFigure(MidiTrack& track, const std::vector<Chord>& chords, uint32_t from, uint32_t to, const char* figure,
               uint32_t stepTicks, int low, int high, int velocity, Humaniser& human);

// A bass line, one character an eighth: R root (or the slash bass), 5 fifth, 3 third, O octave above,
// A a step leading to the next chord's root, '-' holds, '.' rests. Notes lie from `low` up an octave.
void AddBass(MidiTrack& track, const std::vector<Chord>& chords, uint32_t from, uint32_t to, const char* line, int low,
             int velocity, Humaniser& human);

// A drum groove on the General MIDI kit: each row is a key and 16 steps a bar ('X' accent, 'x' normal,
// 'o' soft, '.' nothing).
struct DrumRow {
  int key;
  const char* steps;
};
struct Groove {
  std::vector<DrumRow> rows;
};
enum DrumFlags { DRUM_CRASH_FIRST = 1, DRUM_FILL_LAST = 2 };
void AddDrums(MidiTrack& track, const Groove& groove, uint32_t startTick, int bars, int beatsPerBar, int flags,
              Humaniser& human);
