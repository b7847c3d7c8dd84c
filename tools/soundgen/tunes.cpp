// The six tunes: each a few sections over a chord progression, with melody, harmony, bass and drums on
// General MIDI instruments. Every tune ends exactly on a bar line and loops back to its first bar.
#include <cstdio>
#include <string>
#include <vector>

#include "compose.h"
#include "soundgen.h"

namespace {

// One instrument's settings, in two halves. Track copies the name, program and mix levels into the
// MidiTrack, while velocity and legato stay behind and Build hands them to the calls that add
// notes.
struct Voice {
  const char* name = "";
  // Track narrows these to uint8_t without a range check, and MIDI data bytes end at 127, so keep
  // each within 0 to 127.
  int program = 0, volume = 0, pan = 64, reverb = 0, chorus = 0;
  int velocity = 0;
  float legato = 1;  // sounding part of each written length
};

// A stretch of whole bars. The chords alone set its length; melody and counter must fill exactly
// that length or Build fails, and pad, figure, bass and drums are generated to fit it.
struct Section {
  // The const char* members hold only a pointer, so the text must outlive the Section. The
  // composing functions give them literals, whereas lines joined at run time go into the
  // std::string members, which keep their own copy.
  const char* chords;
  std::string melody;  // none when empty
  // Must be 0 or 1: it indexes Tune::lead for velocity and legato, and also picks the track, lead0
  // or lead1.
  int lead = 0;        // which lead voice sings it
  // Used unchecked as an index into Tune::grooves, so it must be below that vector's size.
  int groove = -1;     // index of the tune's groove, none when negative
  // kCrash and kFill, joined with |. They reach only AddDrums, so they have no effect while groove
  // is negative.
  int drumFlags = 0;
  // Build tests for "none" by reading the first character, here and for bass, so use an empty
  // string and not a null pointer.
  const char* figure = "";  // the figure voice's pattern, none when empty
  bool pad = false;
  const char* bass = "";
  std::string counter;  // a second line for the counter voice, none when empty
  int counterTranspose = 0;
};

// Everything Build needs for one file. The composing functions fill it with designated
// initialisers, which C++ requires in declaration order, so moving a member here means moving it
// in each of them too. A voice left out keeps the Voice defaults, which is harmless as long as no
// section uses it.
struct Tune {
  const char* title;
  int bpm;
  uint32_t seed;
  Voice lead[2], counter, pad, figure, bass;  // the figure steps in eighths
  // Pitch limits for the generated parts: pad and figure get a low and a high bound, the bass only
  // a low one. Melody and counter carry their own octaves and ignore these.
  int padLow, padHigh, figureLow, figureHigh, bassLow;
  std::vector<Groove> grooves;
  std::vector<Section> sections;
};

// Makes a track with its settings and no notes yet; Build adds those section by section.
MidiTrack Track(const Voice& v, uint8_t channel) {
  MidiTrack t;
  t.name = v.name;
  t.channel = channel;
  t.program = static_cast<uint8_t>(v.program);
  t.volume = static_cast<uint8_t>(v.volume);
  t.pan = static_cast<uint8_t>(v.pan);
  t.reverb = static_cast<uint8_t>(v.reverb);
  t.chorus = static_cast<uint8_t>(v.chorus);
  return t;
}

// Works in two passes: the first parses all the chords and fixes where each section starts, the
// second adds each section's parts to tracks that last the whole tune. A length mismatch returns
// false before anything is written.
bool Build(const Tune& tune, const std::string& path) {
  Song song;
  song.name = tune.title;
  song.bpm = tune.bpm;
  // One Humaniser, seeded from the tune, serves every part, so each tune has its own seed and does
  // not depend on which tunes were built before it.
  Humaniser human(tune.seed);
  const int beats = song.beatsPerBar;

  // The whole progression first, so that the accompaniment runs on across sections.
  std::vector<Chord> chords;
  // Start tick of each section, parallel to tune.sections. The second pass takes a section's end
  // from the next entry.
  std::vector<uint32_t> starts;
  uint32_t tick = 0;
  for (const Section& s : tune.sections) {
    int bars = 0;
    // The chords are placed from the running tick, so their times count from the start of the tune
    // and not of the section. ParseChords also reports the bar count, which moves the tick on:
    // four bars of four beats take 4 * 4 * 480 = 7680 ticks.
    std::vector<Chord> part = ParseChords(s.chords, tick, beats, &bars);
    starts.push_back(tick);
    chords.insert(chords.end(), part.begin(), part.end());
    tick += bars * beats * kPpq;
  }
  song.lengthTicks = tick;

  MidiTrack lead0 = Track(tune.lead[0], 0), lead1 = Track(tune.lead[1], 1), counter = Track(tune.counter, 2);
  MidiTrack pad = Track(tune.pad, 3), figure = Track(tune.figure, 4), bass = Track(tune.bass, 5);
  // Velocity can be 0 here because AddDrums takes none; only the name and mix levels of this voice
  // are used.
  Voice kit = {"Drums", 0, 100, 64, 30, 0, 0, 1};
  // Channels count from 0, so 9 is the General MIDI percussion channel, where the key chooses a
  // drum. The melodic parts keep to 0 to 5 to stay clear of it.
  MidiTrack drums = Track(kit, 9);
  for (size_t i = 0; i < tune.sections.size(); ++i) {
    const Section& s = tune.sections[i];
    // The last section has no successor, so it ends at the loop point.
    const uint32_t from = starts[i], to = i + 1 < starts.size() ? starts[i + 1] : song.lengthTicks;
    // Divides without remainder, since the first pass advanced by whole bars of beats * kPpq
    // ticks.
    const int bars = static_cast<int>((to - from) / (beats * kPpq));
    if (!s.melody.empty()) {
      const Voice& v = tune.lead[s.lead];
      uint32_t end = AddMelody(s.lead ? lead1 : lead0, s.melody.c_str(), from, beats, v.velocity, 0, v.legato, human);
      // AddMelody returns the tick where the line ended, which must be the section's end. A line
      // one quarter short stops 480 ticks early and is refused, as it would otherwise leave the
      // tune out of step with its chords.
      if (end != to) {
        std::fprintf(stderr, "soundgen: %s: section %zu: melody and chords differ in length\n", path.c_str(), i + 1);
        return false;
      }
    }
    if (!s.counter.empty()) {
      uint32_t end = AddMelody(counter, s.counter.c_str(), from, beats, tune.counter.velocity, s.counterTranspose,
                               tune.counter.legato, human);
      if (end != to) {
        std::fprintf(stderr, "soundgen: %s: section %zu: counter line and chords differ in length\n", path.c_str(),
                     i + 1);
        return false;
      }
    }
    // The generated parts get the whole progression plus a from and to window, so they can look at
    // chords on either side of the section.
    if (s.pad) AddHeldChords(pad, chords, from, to, tune.padLow, tune.padHigh, tune.pad.velocity, human);
    // A step is 480 / 2 = 240 ticks, so the eight-character patterns used below fill one 4/4 bar
    // of 1920 ticks.
    if (*s.figure)
      AddFigure(figure, chords, from, to, s.figure, kPpq / 2, tune.figureLow, tune.figureHigh, tune.figure.velocity,
                human);
    if (*s.bass) AddBass(bass, chords, from, to, s.bass, tune.bassLow, tune.bass.velocity, human);
    if (s.groove >= 0) AddDrums(drums, tune.grooves[s.groove], from, bars, beats, s.drumFlags, human);
  }
  // Pointers let the tracks be moved into the song; a braced list of the tracks themselves would
  // hold const copies. Parts that no section used are dropped, such as the counter in a tune
  // without one. The moved tracks must not be used after this loop.
  for (MidiTrack* t : {&lead0, &lead1, &counter, &pad, &figure, &bass, &drums})
    if (!t->notes.empty()) song.tracks.push_back(std::move(*t));
  return WriteSmf(path, song);
}

constexpr int kCrash = DRUM_CRASH_FIRST, kFill = DRUM_FILL_LAST;

// Title: bright and inviting, C major.
Tune TitleTune() {
  // Notes read as letter, optional # or b, octave and length: e, q, h and w are eighth, quarter,
  // half and whole, a dot adds half again, and r is a rest. Each bar must add up to four beats:
  // the first is 0.5 + 0.5 + 1 + 0.5 + 0.5 + 1. Adjacent literals are joined, so a line that
  // breaks between bars needs its closing bar sign.
  const char* a1 =
      "E5e G5e C6q B5e A5e G5q | D5e G5e B5q A5e G5e D5q | C5e E5e A5q G5e E5e C6q | B5h. rq | "
      "A5e C6e F6q E6e D6e C6q | G5e C6e E6q D6e C6e G5q | F5q A5q C6q D6q | B5h G5h";
  // The same first six bars as a1, but the last two come to rest on C, where a1 stops on the open
  // G chord.
  const char* a2 =
      "E5e G5e C6q B5e A5e G5q | D5e G5e B5q A5e G5e D5q | C5e E5e A5q G5e E5e C6q | B5h. rq | "
      "A5e C6e F6q E6e D6e C6q | G5e C6e E6q D6e C6e G5q | F5q A5e B5e D6q B5q | C6h. rq";
  const char* b =
      "A5q. B5e C6q A5q | G5h. E5q | F5q. G5e A5q C6q | G5w | F5q. E5e D5q F5q | E5q. D5e C5q E5q | "
      "D5q F5q A5q C6q | B5h D6h";
  const char* intro =
      "C6e G5e E6e G5e C6e G5e E6e G5e | C6e A5e E6e A5e C6e A5e E6e A5e | "
      "C6e A5e F6e A5e C6e A5e F6e A5e | D6e B5e G6e B5e D6e B5e G6e F6e";
  const char* aChords = "C | G/B | Am | Em/G | F | C/E | Dm7 | G";
  // Squeezes Dm7 and G7 into bar seven so that C arrives in bar eight. The count stays at eight
  // bars, as a2 requires.
  const char* a2Chords = "C | G/B | Am | Em/G | F | C/E | Dm7 G7 | C";
  Tune t{.title = "Pellox Title",
         .bpm = 120,
         .seed = 0x5eed0001,
         .lead = {{"Piano", 0, 104, 60, 40, 0, 92, 0.92f}, {"Flute", 73, 100, 68, 50, 10, 96, 0.96f}},
         .counter = {"Glockenspiel", 9, 58, 80, 50, 0, 80, 0.8f},
         .pad = {"Strings", 48, 66, 64, 60, 20, 62, 1.0f},
         .figure = {"Guitar", 24, 74, 40, 40, 0, 70, 1.0f},
         .bass = {"Bass", 33, 96, 64, 20, 0, 92, 0.9f},
         .padLow = 55,
         .padHigh = 76,
         .figureLow = 52,
         .figureHigh = 76,
         .bassLow = 28,
         .grooves = {{{{36, "x...x..........."}, {42, "o.o.o.o.o.o.o.o."}}},
                     {{{36, "X.......x.x....."}, {38, "....X.......X..."}, {42, "x.o.x.o.x.o.x.o."}}}}};
  // 4 + 4 * 8 = 36 bars, or 69120 ticks. The third section gives a2 to the counter voice as well,
  // transposed by 12, so the glockenspiel doubles the piano an octave higher.
  t.sections = {
      {.chords = "C | Am | F | G",
       .groove = 0,
       .drumFlags = kCrash | kFill,
       .pad = true,
       .bass = "R-------",
       .counter = intro},
      {.chords = aChords,
       .melody = a1,
       .groove = 1,
       .drumFlags = kCrash,
       .figure = "01232123",
       .pad = false,
       .bass = "R-R5O-5-"},
      {.chords = a2Chords,
       .melody = a2,
       .groove = 1,
       .drumFlags = kFill,
       .figure = "01232123",
       .pad = true,
       .bass = "R-R5O-5-",
       .counter = a2,
       .counterTranspose = 12},
      {.chords = "Am | Em | F | C | Dm | Am | F | G",
       .melody = b,
       .lead = 1,
       .groove = 1,
       .drumFlags = kCrash | kFill,
       .figure = "0-1-2-1-",
       .pad = true,
       .bass = "R---5-A-"},
      {.chords = a2Chords,
       .melody = a2,
       .groove = 1,
       .drumFlags = kCrash | kFill,
       .figure = "01232123",
       .pad = true,
       .bass = "R-R5O-5-"},
  };
  return t;
}

// Menu: calm and glowing, F major with a light swing of sevenths.
Tune MenuTune() {
  const char* a =
      "A5q. G5e A5q C6q | B5q. A5e G5q E5q | F5h A5q F5q | Eb5q. D5e C5q A4q | D5q. C5e D5q F5q | "
      "E5q. D5e C5q F#5q | G5h. Bb5q | F5h E5h";
  // Repeats the first six bars of a, then closes on F to match a2Chords, where a ends over C7 and
  // leads onward.
  const char* a2 =
      "A5q. G5e A5q C6q | B5q. A5e G5q E5q | F5h A5q F5q | Eb5q. D5e C5q A4q | D5q. C5e D5q F5q | "
      "E5q. D5e C5q F#5q | Bb5q A5q G5q E5q | F5w";
  const char* b =
      "D6q. C6e A5q F5q | E5q. G5e C6h | C6q. B5e A5q E5q | F5h. A5q | Bb5q. A5e G5q D5q | E5q. F5e G5q Bb5q | "
      "A5w | G5q F5q E5q C5q";
  const char* aChords = "Fmaj7 | Em7 A7 | Dm7 | Cm7 F7 | Bbmaj7 | Am7 D7 | Gm7 | C7sus C7";
  const char* a2Chords = "Fmaj7 | Em7 A7 | Dm7 | Cm7 F7 | Bbmaj7 | Am7 D7 | Gm7 C7 | Fmaj7";
  // Sets no counter voice, and no section below has a counter line, so Build leaves that track
  // out.
  Tune t{.title = "Pellox Menu",
         .bpm = 96,
         .seed = 0x5eed0002,
         .lead = {{"Vibraphone", 11, 104, 58, 60, 20, 92, 0.95f}, {"Flute", 73, 96, 70, 60, 10, 92, 0.96f}},
         .pad = {"Warm pad", 89, 60, 64, 70, 30, 60, 1.0f},
         .figure = {"Electric piano", 4, 76, 44, 45, 20, 66, 1.0f},
         .bass = {"Fretless bass", 35, 96, 64, 25, 0, 90, 0.95f},
         .padLow = 53,
         .padHigh = 74,
         .figureLow = 55,
         .figureHigh = 74,
         .bassLow = 29,
         .grooves = {{{{36, "x.........x....."}, {37, "....x.......x..."}, {42, "o.o.o.o.o.o.o.o."}}}}};
  const char* comp = "X--X-.X-";
  const char* line = "R--R5-A-";
  t.sections = {
      {.chords = aChords, .melody = a, .groove = 0, .drumFlags = kCrash, .figure = comp, .pad = true, .bass = line},
      {.chords = a2Chords, .melody = a2, .groove = 0, .figure = comp, .pad = true, .bass = line},
      {.chords = "Bbmaj7 | C/Bb | Am7 | Dm7 | Gm7 | C7 | Fmaj7 | Gm7 C7",
       .melody = b,
       .lead = 1,
       .groove = 0,
       .drumFlags = kCrash | kFill,
       .figure = comp,
       .pad = true,
       .bass = line},
      {.chords = a2Chords, .melody = a2, .groove = 0, .drumFlags = kFill, .figure = comp, .pad = true, .bass = line},
  };
  return t;
}

// Stage select: brisk and cheerful, off into the field, G major.
Tune SelectTune() {
  // Six bars shared by both endings. The trailing bar sign matters, because two more bars are
  // appended directly to make the eight that the chords need.
  const char* head =
      "D5e G5e B5e D6e re B5e D6q | C6e A5e F#5e A5e D6q. re | B5e G5e E5e G5e B5q. A5e | G5q E5q C5q rq | "
      "D5e G5e B5e D6e re G6e F#6e E6e | F#6q D6q A5q F#5q | ";
  const std::string a = std::string(head) + "G5e A5e B5e C6e E6q C6q | D6h. rq";
  const std::string a2 = std::string(head) + "E6e D6e C6e B5e A5q D6q | G5h. rq";
  const char* b =
      "B5q. A5e G5q E5q | C6q. B5e A5q G5q | B5h D6h | A5h F#5q A5q | G5q. F#5e E5q G5q | C6q. B5e A5q E6q | "
      "D6q C6q B5q A5q | F#5h A5h";
  Tune t{
      .title = "Pellox Stage Select",
      .bpm = 132,
      .seed = 0x5eed0003,
      .lead = {{"Square lead", 80, 84, 64, 45, 10, 90, 0.85f}, {"Flute", 73, 100, 70, 55, 10, 96, 0.95f}},
      .pad = {"Synth strings", 50, 56, 64, 60, 20, 58, 1.0f},
      .figure = {"Steel guitar", 25, 72, 40, 40, 10, 68, 1.0f},
      .bass = {"Finger bass", 33, 98, 64, 20, 0, 92, 0.85f},
      .padLow = 55,
      .padHigh = 76,
      .figureLow = 52,
      .figureHigh = 72,
      .bassLow = 31,
      .grooves = {
          {{{36, "X.......X......."}, {42, "x.x.x.x.x.x.x.x."}}},
          {{{36, "X.....x.X.x....."}, {38, "....X.......X..."}, {42, "x.x.x.x.x.x.x.x."}, {54, "....o.......o..."}}}}};
  const char* strum = "X-.XX-.X";
  const char* line = "R-RR5-OR";
  // A two-bar lead-in on the lighter groove has no melody, so only figure, bass and drums play.
  // With four sections of eight bars the loop is 34 bars.
  t.sections = {
      {.chords = "C | D", .groove = 0, .drumFlags = kCrash | kFill, .figure = strum, .bass = line},
      {.chords = "G | D/F# | Em | C | G | D | C | D",
       .melody = a,
       .groove = 1,
       .drumFlags = kCrash,
       .figure = strum,
       .bass = line},
      {.chords = "G | D/F# | Em | C | G | D | C D | G",
       .melody = a2,
       .groove = 1,
       .drumFlags = kFill,
       .figure = strum,
       .pad = true,
       .bass = line},
      {.chords = "Em | C | G | D | Em | C | Am7 | D7",
       .melody = b,
       .lead = 1,
       .groove = 1,
       .drumFlags = kCrash | kFill,
       .figure = "0-1-2-1-",
       .pad = true,
       .bass = "R-.R5-A-"},
      {.chords = "G | D/F# | Em | C | G | D | C D | G",
       .melody = a2,
       .groove = 1,
       .drumFlags = kCrash | kFill,
       .figure = strum,
       .pad = true,
       .bass = line},
  };
  return t;
}

// How-to: gentle and misty, D dorian.
Tune HowToTune() {
  const char* head = "A5h. F5q | G5q. A5e B5q D6q | A5h. rq | G5q. E5e C5q E5q | F5q. G5e F5q D5q | C5h A4q C5q | ";
  // Ends on C#, the third of the closing A chord, which pulls back towards D; a2 resolves there
  // instead.
  const std::string a = std::string(head) + "D5q. E5e F5q G5q | E5h C#5h";
  const std::string a2 = std::string(head) + "Bb5q A5q G5q E5q | D5w";
  const char* b =
      "C6h. A5q | G5q. E5e G5q C6q | D6q. C6e Bb5q F5q | A5w | F5q. E5e D5q A5q | B5q. A5e G5q D5q | "
      "F5q G5q A5q D6q | C#6h. rq";
  Tune t{.title = "Pellox How To",
         .bpm = 84,
         .seed = 0x5eed0004,
         .lead = {{"Celesta", 8, 104, 60, 70, 20, 90, 0.95f}, {"Ocarina", 79, 96, 68, 70, 10, 90, 0.95f}},
         .pad = {"New age pad", 88, 62, 64, 80, 40, 58, 1.0f},
         .figure = {"Harp", 46, 74, 44, 60, 10, 64, 1.0f},
         .bass = {"Acoustic bass", 32, 92, 64, 30, 0, 86, 0.95f},
         .padLow = 50,
         .padHigh = 72,
         .figureLow = 50,
         .figureHigh = 74,
         .bassLow = 33,
         .grooves = {{{{36, "x.......o......."}, {70, "o.x.o.x.o.x.o.x."}, {37, "........o......."}}}}};
  const char* harp = "01232123";
  // The last section puts Gm and A together in bar seven, leaving bar eight for the home chord and
  // the whole-note D that ends a2.
  t.sections = {
      {.chords = "Dm | G | Dm | C | Bb | F/A | Gm | A",
       .melody = a,
       .groove = 0,
       .drumFlags = kCrash,
       .figure = harp,
       .pad = true,
       .bass = "R---5---"},
      {.chords = "F | C | Bb | F | Dm | G | Bb | A",
       .melody = b,
       .lead = 1,
       .groove = 0,
       .drumFlags = kFill,
       .figure = harp,
       .pad = true,
       .bass = "R---5-A-"},
      {.chords = "Dm | G | Dm | C | Bb | F/A | Gm A | Dm",
       .melody = a2,
       .groove = 0,
       .drumFlags = kFill,
       .figure = harp,
       .pad = true,
       .bass = "R---5---"},
  };
  return t;
}

// Ending and staff roll: a warm, deep ballad from C minor up to E-flat major and home again.
Tune EndingTune() {
  const char* head =
      "G5q. F5e Eb5q G5q | C6h. Bb5q | G5q. F5e Eb5q Bb4q | F5h. D5q | Eb5q. D5e C5q G5q | Ab5q. G5e F5q Eb5q | ";
  const std::string a = std::string(head) + "F5q. G5e Ab5q C6q | B5h G5h";
  const std::string a2 = std::string(head) + "Ab5q G5q F5q D5q | C5w";
  const char* b =
      "C6q. Bb5e C6q Eb6q | D6h. Bb5q | Bb5q. C6e D6q G5q | Eb6w | Ab6q. G6e F6q Eb6q | D6q. Eb6e F6q Bb5q | "
      "G6h Eb6q F6q | D6h B5h";
  // Seven whole notes and two halves make 32 beats, the same eight bars as b, under which it is
  // sung. Changing the length of either means changing both and the chords.
  const char* choir = "Eb5w | F5w | D5w | G5w | C5w | D5w | Eb5w | D5h B4h";
  Tune t{.title = "Pellox Ending",
         .bpm = 72,
         .seed = 0x5eed0005,
         .lead = {{"Piano", 0, 104, 60, 60, 0, 90, 0.98f}, {"Strings lead", 48, 108, 64, 70, 20, 96, 1.0f}},
         .counter = {"Choir", 52, 70, 72, 80, 20, 70, 1.0f},
         .pad = {"Slow strings", 49, 64, 60, 80, 20, 60, 1.0f},
         .figure = {"Piano arpeggio", 0, 70, 48, 60, 0, 56, 1.0f},
         .bass = {"Cello", 42, 96, 64, 40, 0, 88, 1.0f},
         .padLow = 53,
         .padHigh = 72,
         .figureLow = 48,
         .figureHigh = 72,
         .bassLow = 36,
         .grooves = {{{{36, "x.......o......."}, {37, "........o......."}, {42, "o...o...o...o..."}}},
                     {{{36, "x.....o.x......."}, {38, "........X......."}, {51, "x...x...x...x..."}}}}};
  const char* arp = "01232123";
  // The opening two bars name no groove, so the default of -1 keeps the drums out until the melody
  // enters.
  t.sections = {
      {.chords = "Cm | Ab", .figure = arp, .pad = true, .bass = "R-------"},
      {.chords = "Cm | Ab | Eb | Bb | Cm | Ab | Fm7 | G",
       .melody = a,
       .groove = 0,
       .figure = arp,
       .pad = true,
       .bass = "R---5---"},
      {.chords = "Ab | Bb | Gm | Cm | Ab | Bb | Eb | G7",
       .melody = b,
       .lead = 1,
       .groove = 1,
       .drumFlags = kCrash | kFill,
       .figure = arp,
       .pad = true,
       .bass = "R---5-A-",
       .counter = choir},
      {.chords = "Cm | Ab | Eb | Bb | Cm | Ab | Fm7 G | Cm",
       .melody = a2,
       .groove = 0,
       .drumFlags = kCrash,
       .figure = arp,
       .pad = true,
       .bass = "R---5---"},
  };
  return t;
}

// Stage play: a steady, focused groove in A minor that wears well over a long puzzle.
Tune StageTune() {
  const char* a =
      "E5e A5e C6e A5e E5q rq | F5e A5e C6e E6e D6q rq | D6e B5e G5e B5e D6q rq | E6q. D6e B5q G5q | "
      "E5e A5e C6e A5e E6q D6e C6e | A5q. G5e F5q E5q | D5e G5e B5e D6e G6q E6e D6e | E6h. rq";
  const char* b =
      "F5h. A5q | E5h C6h | A5q. G5e F5q C6q | B5h G5h | F6q. E6e D6q A5q | G5q. A5e B5q E6q | C6h. A5q | B5h D6h";
  // Closes on Em7, the minor chord on the fifth step, which leads back to Am7 both between
  // sections and when the tune loops.
  const char* aChords = "Am7 | Fmaj7 | G | Em7 | Am7 | Fmaj7 | G | Em7";
  Tune t{
      .title = "Pellox Stage",
      .bpm = 112,
      .seed = 0x5eed0006,
      .lead = {{"Marimba", 12, 108, 60, 45, 0, 94, 0.9f}, {"Square lead", 80, 76, 68, 50, 20, 86, 0.9f}},
      .pad = {"Polysynth pad", 90, 54, 64, 70, 30, 56, 1.0f},
      .figure = {"Electric piano", 5, 72, 44, 40, 20, 66, 0.9f},
      .bass = {"Synth bass", 38, 92, 64, 15, 0, 90, 0.85f},
      .padLow = 52,
      .padHigh = 74,
      .figureLow = 55,
      .figureHigh = 76,
      .bassLow = 28,
      .grooves = {
          {{{36, "X.........x....."}, {42, "xoxoxoxoxoxoxoxo"}}},
          {{{36, "X.....x...x....."}, {38, "....X.......X..."}, {42, "xoxoxoxoxoxoxoxo"}, {46, "..............o."}}}}};
  const char* comp = "X..X..X.";
  const char* line = "R-.RO-5.";
  // The same melody plays in the first two sections; the second adds the pad and the fuller
  // groove. Four sections of eight bars make 32 bars, or 61440 ticks.
  t.sections = {
      {.chords = aChords, .melody = a, .groove = 0, .drumFlags = kCrash | kFill, .figure = comp, .bass = line},
      {.chords = aChords, .melody = a, .groove = 1, .drumFlags = kCrash, .figure = comp, .pad = true, .bass = line},
      {.chords = "Dm7 | Am7 | Fmaj7 | G | Dm7 | Em7 | Fmaj7 | G",
       .melody = b,
       .lead = 1,
       .groove = 1,
       .drumFlags = kCrash | kFill,
       .figure = comp,
       .pad = true,
       .bass = line},
      {.chords = aChords,
       .melody = a,
       .groove = 1,
       .drumFlags = kCrash | kFill,
       .figure = comp,
       .pad = true,
       .bass = line},
  };
  return t;
}

}  // namespace

// Builds each tune the content manifest lists and writes it under gameDir. True only if all of
// them succeeded.
bool WriteTunes(const std::string& gameDir) {
  struct TuneFile {
    const char* file;
    Tune (*compose)();
  };
  // The manifest's TUNE rows expand into this table, keeping just the file and the function. The
  // composition column must therefore name a function defined above: renaming one, or adding a
  // tune, means editing the manifest as well.
  const TuneFile tunes[] = {
#define TUNE(slot, number, file, composition) {file, composition},
#include "shell/content_manifest.def"
  };
  bool ok = true;
  // Build stands before && so that it runs even after an earlier failure. With the operands
  // swapped, the first failed tune would stop the rest from being written and from reporting their
  // own errors.
  for (const TuneFile& t : tunes) ok = Build(t.compose(), gameDir + "/" + t.file) && ok;
  return ok;
}
