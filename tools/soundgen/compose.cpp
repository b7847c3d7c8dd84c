/*
 * Turns short text notations into timed notes appended to a MIDI track. ParseChords makes a
 * gapless list of chords with ticks, and the held chords, figures and bass are derived from that
 * list, while melody and drums are written from their own text. Voice chooses the keys for held
 * chords and figures, each voicing depending on the one before it, so chords have to be visited in
 * order from the start of the tune. The caller's Humaniser advances with each note written, so
 * changing the order of the calls changes the velocities. Malformed text ends the whole process
 * through Fail.
 */
#include "compose.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& where) {
  std::fprintf(stderr, "soundgen: %s: %s\n", what, where.c_str());
  std::exit(1);
}

// Keeps empty parts, so a doubled or trailing separator yields an empty bar, which ParseChords and
// AddMelody both reject.
std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == by) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// Gives no empty words, so AddMelody can read word[0] unchecked.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  return words;
}

// A letter with its accidental at s[*pos]; advances past it. -1 when there is none.
int PitchClass(const std::string& s, size_t* pos) {
  static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (*pos >= s.size() || s[*pos] < 'A' || s[*pos] > 'G') return -1;
  int pc = kLetters[s[*pos] - 'A'];
  ++*pos;
  // A flat adds 11 instead of taking 1 away, so the sum never goes negative: Ab is (9 + 11) % 12 =
  // 8.
  if (*pos < s.size() && s[*pos] == '#')
    pc += 1, ++*pos;
  else if (*pos < s.size() && s[*pos] == 'b')
    pc += 11, ++*pos;
  return pc % 12;
}

// The quality must match a table name in full, so the table's order does not matter; the empty
// name makes a bare letter a major triad. Am7/G gives root 9, tones 0 3 7 10 and bass 7.
// ParseChords fills in tick and length.
Chord ParseChord(const std::string& sym) {
  struct Quality {
    const char* name;
    std::vector<int> tones;
  };
  static const Quality kQualities[] = {
      {"maj9", {0, 4, 7, 11, 14}}, {"maj7", {0, 4, 7, 11}}, {"m7b5", {0, 3, 6, 10}},  {"madd9", {0, 3, 7, 14}},
      {"m9", {0, 3, 7, 10, 14}},   {"m7", {0, 3, 7, 10}},   {"m6", {0, 3, 7, 9}},     {"m", {0, 3, 7}},
      {"7sus", {0, 5, 7, 10}},     {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},      {"add9", {0, 4, 7, 14}},
      {"dim", {0, 3, 6}},          {"aug", {0, 4, 8}},      {"9", {0, 4, 7, 10, 14}}, {"7", {0, 4, 7, 10}},
      {"6", {0, 4, 7, 9}},         {"", {0, 4, 7}},
  };
  size_t pos = 0;
  Chord c{};
  c.root = PitchClass(sym, &pos);
  if (c.root < 0) Fail("bad chord", sym);
  size_t slash = sym.find('/', pos);
  std::string quality = sym.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
  bool found = false;
  for (const Quality& q : kQualities) {
    if (quality == q.name) {
      c.tones = q.tones;
      found = true;
      break;
    }
  }
  if (!found) Fail("bad chord quality", sym);
  c.bass = c.root;
  if (slash != std::string::npos) {
    size_t b = slash + 1;
    c.bass = PitchClass(sym, &b);
    if (c.bass < 0 || b != sym.size()) Fail("bad slash bass", sym);
  }
  return c;
}

// Voices the chord's pitch classes (at most four, the fifth dropped first) in [low, high], as close as it can
// to the voicing before it.
std::vector<int> Voice(const Chord& c, int low, int high, std::vector<int>* previous) {
  std::vector<int> tones = c.tones;
  // Each five-tone quality in the table contains a 7, and a new one must too: erase needs a found
  // element, not the end iterator.
  if (tones.size() > 4) tones.erase(std::find(tones.begin(), tones.end(), 7));
  std::vector<int> best;
  int bestCost = 1 << 30;
  for (size_t inversion = 0; inversion < tones.size(); ++inversion) {
    const int lowest = (c.root + tones[inversion]) % 12;
    // Starts at the lowest key at or above low with this pitch class: low 50 and pitch class 0
    // give 50 + (0 - 2 + 12) % 12 = 60.
    for (int base = low + (lowest - low % 12 + 12) % 12; base <= high; base += 12) {
      std::vector<int> notes = {base};
      for (size_t k = 1; k < tones.size(); ++k) {
        const int pc = (c.root + tones[(inversion + k) % tones.size()]) % 12;
        int n = notes.back() + 1;
        while (n % 12 != pc) ++n;
        notes.push_back(n);
      }
      if (notes.back() > high) continue;
      int cost = 0;
      // The cost is the total movement from the previous voicing. Without one of the same size it
      // is twice the distance of the average key from the middle of the range: for C in 48 to 72,
      // the keys 55 60 64 give |358 / 3 - 120| = 1 and win over 60 64 67 with 7.
      if (previous && previous->size() == notes.size()) {
        for (size_t k = 0; k < notes.size(); ++k) cost += std::abs(notes[k] - (*previous)[k]);
      } else {
        int sum = 0;
        for (int n : notes) sum += n;
        cost = std::abs(2 * sum / static_cast<int>(notes.size()) - (low + high));
      }
      if (cost < bestCost) bestCost = cost, best = notes;
    }
  }
  if (best.empty()) Fail("no voicing in range for a chord", std::to_string(c.root));
  if (previous) *previous = best;
  return best;
}

// A chord covers its first tick but not its end. Ticks outside the list get the last chord, so the
// list must not be empty; AddFigure and AddBass return early for that reason.
const Chord& ChordAt(const std::vector<Chord>& chords, uint32_t tick) {
  for (const Chord& c : chords)
    if (tick >= c.tick && tick < c.tick + c.length) return c;
  return chords.back();
}

// A MIDI note-on with velocity 0 means note off, hence the floor of 1.
uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 1, 127)); }

}  // namespace

// A 32-bit xorshift step. Zero would map to itself for ever, which is why the constructor replaces
// a zero seed. The state moves on even when spread is 0, so later draws do not depend on it.
// Spread 5 takes the remainder by 11, less 5: -5 to 5.
int Humaniser::Vary(int velocity, int spread) {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  if (spread <= 0) return velocity;
  return velocity + static_cast<int>(state_ % static_cast<uint32_t>(2 * spread + 1)) - spread;
}

std::vector<Chord> ParseChords(const char* text, uint32_t startTick, int beatsPerBar, int* bars) {
  std::vector<Chord> chords;
  const uint32_t barTicks = beatsPerBar * kPpq;
  uint32_t tick = startTick;
  int count = 0;
  for (const std::string& bar : Split(text, '|')) {
    std::vector<std::string> syms = Words(bar);
    // Besides rejecting the bar, this keeps the remainder below from dividing by zero.
    if (syms.empty()) Fail("empty bar in chords", text);
    if (barTicks % syms.size()) Fail("chords do not share the bar evenly", bar);
    for (const std::string& sym : syms) {
      Chord c = ParseChord(sym);
      c.tick = tick;
      c.length = barTicks / static_cast<uint32_t>(syms.size());
      tick += c.length;
      chords.push_back(c);
    }
    ++count;
  }
  *bars = count;
  return chords;
}

uint32_t AddMelody(MidiTrack& track, const char* text, uint32_t startTick, int beatsPerBar, int velocity, int transpose,
                   float legato, Humaniser& human) {
  const uint32_t barTicks = beatsPerBar * kPpq;
  uint32_t tick = startTick;
  bool tieOpen = false;
  for (const std::string& bar : Split(text, '|')) {
    const uint32_t barStart = tick;
    for (const std::string& word : Words(bar)) {
      size_t pos = 0;
      int key = -1;
      if (word[0] == 'r') {
        pos = 1;
      } else {
        int pc = PitchClass(word, &pos);
        if (pc < 0 || pos >= word.size() || !std::isdigit(static_cast<unsigned char>(word[pos])))
          Fail("bad note", word);
        int octave = word[pos++] - '0';
        key = 12 * (octave + 1) + pc + transpose;
      }
      if (pos >= word.size()) Fail("note without length", word);
      uint32_t len = 0;
      switch (word[pos++]) {
        case 'w':
          len = 4 * kPpq;
          break;
        case 'h':
          len = 2 * kPpq;
          break;
        case 'q':
          len = kPpq;
          break;
        case 'e':
          len = kPpq / 2;
          break;
        case 's':
          len = kPpq / 4;
          break;
        default:
          Fail("bad length", word);
      }
      if (pos < word.size() && word[pos] == '.') len += len / 2, ++pos;
      bool tie = pos < word.size() && word[pos] == '~';
      if (tie) ++pos;
      if (pos != word.size()) Fail("bad note", word);
      if (key >= 0) {
        // A tie merges only into the same key; another key starts a new note. tieOpen lives
        // outside the bar loop, so ties cross barlines, and legato is applied once, to the whole
        // merged length, when the last tied part arrives.
        if (tieOpen && !track.notes.empty() && track.notes.back().key == key) {
          track.notes.back().length += len;  // the tied note goes on
        } else {
          const bool onBeat = (tick - barStart) % kPpq == 0, downbeat = tick == barStart;
          int v = velocity + (downbeat ? 8 : onBeat ? 3 : -4);
          track.notes.push_back({tick, len, static_cast<uint8_t>(key), Clamp(human.Vary(v, 5))});
        }
        tieOpen = tie;
        if (!tie) {
          MidiNote& n = track.notes.back();
          n.length = std::max<uint32_t>(1, static_cast<uint32_t>(n.length * legato));
        }
      } else {
        tieOpen = false;
      }
      // Advances by the written length, not the one shortened by legato, so the next note still
      // starts on time.
      tick += len;
    }
    if (tick - barStart != barTicks) Fail("bar does not fill its beats", bar);
  }
  return tick;
}

void AddHeldChords(MidiTrack& track, const std::vector<Chord>& chords, uint32_t from, uint32_t to, int low, int high,
                   int velocity, Humaniser& human) {
  std::vector<int> previous;
  for (const Chord& c : chords) {
    std::vector<int> keys = Voice(c, low, high, &previous);
    // Skipped only after voicing, so that a section starting later gets the same voicings as a
    // pass over the whole tune.
    if (c.tick < from || c.tick >= to) continue;
    for (int key : keys)
      track.notes.push_back({c.tick, c.length, static_cast<uint8_t>(key), Clamp(human.Vary(velocity, 4))});
  }
}

// The figure restarts at from, and strong steps are counted from there too. figure must have at
// least one character and stepTicks must be above 0, or the remainder and the loop break down.
void AddFigure(MidiTrack& track, const std::vector<Chord>& chords, uint32_t from, uint32_t to, const char* figure,
               uint32_t stepTicks, int low, int high, int velocity, Humaniser& human) {
  if (chords.empty()) return;
  const size_t steps = std::strlen(figure);
  std::vector<int> previous;
  const Chord* voiced = nullptr;
  std::vector<int> voicing;
  for (const Chord& c : chords)  // voice-lead up to here
    if (c.tick < from) Voice(c, low, high, &previous);
  std::vector<size_t> open;  // notes sounding, extended by '-'
  size_t i = 0;
  for (uint32_t tick = from; tick < to; tick += stepTicks, ++i) {
    const Chord& c = ChordAt(chords, tick);
    if (&c != voiced) {
      // A chord already voiced in the lead-up comes out the same here, since repeating its own
      // keys costs 0.
      voicing = Voice(c, low, high, &previous);
      voiced = &c;
      open.clear();  // a held figure note stops at the chord change
    }
    const char step = figure[i % steps];
    if (step == '-') {
      for (size_t n : open) track.notes[n].length += stepTicks;
      continue;
    }
    open.clear();
    if (step == '.') continue;
    const bool strong = (tick - from) % kPpq == 0;
    std::vector<int> keys;
    if (step == 'X') {
      keys = voicing;
    } else if (step >= '0' && step <= '9') {
      size_t k = static_cast<size_t>(step - '0');
      // Digits past the top of the voicing go on an octave higher: over 55 60 64, '3' is 67 and
      // '4' is 72.
      int key = voicing[k % voicing.size()] + 12 * static_cast<int>(k / voicing.size());
      keys.push_back(key);
    } else {
      Fail("bad figure step", figure);
    }
    for (int key : keys) {
      open.push_back(track.notes.size());
      track.notes.push_back(
          {tick, stepTicks, static_cast<uint8_t>(key), Clamp(human.Vary(velocity + (strong ? 6 : 0), 5))});
    }
  }
}

void AddBass(MidiTrack& track, const std::vector<Chord>& chords, uint32_t from, uint32_t to, const char* line, int low,
             int velocity, Humaniser& human) {
  if (chords.empty()) return;
  const size_t steps = std::strlen(line);
  const uint32_t step = kPpq / 2;
  const uint32_t songEnd = chords.back().tick + chords.back().length;
  // Finds the lowest key at or above low with this pitch class. pc must be 0 to 11, or the loop
  // would not stop, hence the % 12 in the callers.
  auto place = [&](int pc) {
    int key = low;
    while ((key % 12) != pc) ++key;
    return key;
  };
  int last = -1;
  size_t i = 0;
  for (uint32_t tick = from; tick < to; tick += step, ++i) {
    const Chord& c = ChordAt(chords, tick);
    const char s = line[i % steps];
    if (s == '-') {
      // Unlike in AddFigure, a hold runs on through a chord change. After a rest or at the start
      // last is -1 and there is nothing to lengthen.
      if (last >= 0) track.notes[last].length += step;
      continue;
    }
    last = -1;
    if (s == '.') continue;
    const int root = place(c.bass);
    int key = root;
    switch (s) {
      case 'R':
        break;
      case '5':
        key = place((c.root + 7) % 12);
        break;
      case '3':
        // Takes the chord's second tone, whatever it is: 4 in C, but 5 in Csus4, which gives an F.
        key = place((c.root + c.tones[1]) % 12);
        break;
      case 'O':
        key = root + 12;
        break;
      case 'A': {
        // A half step below the next chord's bass (the tune loops, so after the last comes the first).
        const uint32_t nextTick = c.tick + c.length;
        const Chord& next = nextTick < songEnd ? ChordAt(chords, nextTick) : chords.front();
        const int target = place(next.bass);
        // Approaches from above when the key below would leave the range: with low 36 a target of
        // 36 gives 37, while 43 gives 42.
        key = target - 1 >= low ? target - 1 : target + 1;
        break;
      }
      default:
        Fail("bad bass step", line);
    }
    const bool strong = (tick - from) % kPpq == 0;
    last = static_cast<int>(track.notes.size());
    track.notes.push_back({tick, step, static_cast<uint8_t>(key), Clamp(human.Vary(velocity + (strong ? 6 : 0), 4))});
  }
}

void AddDrums(MidiTrack& track, const Groove& groove, uint32_t startTick, int bars, int beatsPerBar, int flags,
              Humaniser& human) {
  // A bar has 16 steps in any metre: a step is a quarter of a beat with 4 beats and 3/16 of one
  // with 3.
  const uint32_t barTicks = beatsPerBar * kPpq, step = barTicks / 16;
  for (int bar = 0; bar < bars; ++bar) {
    const uint32_t barStart = startTick + bar * barTicks;
    const bool fill = (flags & DRUM_FILL_LAST) && bar == bars - 1;
    for (const DrumRow& row : groove.rows) {
      // The loop below reads 16 characters, so a shorter row would be read past its end.
      if (std::strlen(row.steps) != 16) Fail("a drum row needs 16 steps", row.steps);
      for (int s = 0; s < 16; ++s) {
        // Keys 35 and 36 are the General MIDI bass drums, which play on under the fill.
        if (fill && s >= 8 && row.key != 36 && row.key != 35) continue;  // the fill takes the second half
        const char c = row.steps[s];
        int v = c == 'X' ? 105 : c == 'x' ? 84 : c == 'o' ? 56 : 0;
        if (!v) continue;
        track.notes.push_back({barStart + s * step, step, static_cast<uint8_t>(row.key), Clamp(human.Vary(v, 6))});
      }
    }
    if (fill) {
      // Snare and toms down the second half of the bar.
      static const int kFill[8] = {38, 38, 50, 50, 47, 47, 45, 41};
      // Velocity climbs by 4 a step, from 70 to 98 before variation, so the fill grows into the
      // next bar.
      for (int s = 8; s < 16; ++s)
        track.notes.push_back(
            {barStart + s * step, step, static_cast<uint8_t>(kFill[s - 8]), Clamp(human.Vary(70 + 4 * (s - 8), 5))});
    }
    if ((flags & DRUM_CRASH_FIRST) && bar == 0)
      track.notes.push_back({barStart, barTicks, 49, Clamp(human.Vary(96, 4))});
  }
}
