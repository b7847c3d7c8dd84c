// Standard MIDI files: every chunk, track and event is checked against the bytes that hold it before it is
// used, so a broken or hostile tune is refused here and never reaches the synthesizer.
#include "platform/common/midi_file.h"

#include <algorithm>
#include <cmath>

namespace {

struct Reader {
  const unsigned char* p;
  const unsigned char* end;
  bool Has(size_t n) const { return size_t(end - p) >= n; }
  uint32_t Be(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | *p++;
    return v;
  }
  // A variable-length quantity: at most four bytes, as the format allows.
  bool VarLen(uint32_t* out) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      if (!Has(1)) return false;
      unsigned char b = *p++;
      v = v << 7 | (b & 0x7F);
      if (!(b & 0x80)) {
        *out = v;
        return true;
      }
    }
    return false;
  }
};

// One message of a track before the tracks are merged: channel messages and tempo changes.
struct Timed {
  uint64_t tick;
  uint32_t order;  // track, then position in it: keeps the file's order for equal ticks
  uint32_t tempo;  // microseconds per quarter, for a tempo change; 0 for a channel message
  unsigned char msg[3];
};

int DataBytes(unsigned char status) {
  unsigned char kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool Fail(const char** why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// Reads one track's events into out; end receives the tick its end-of-track event (or its last event) falls on.
const char* ReadTrack(Reader r, uint32_t track, std::vector<Timed>* out, uint64_t* end) {
  uint64_t tick = 0;
  unsigned char running = 0;
  uint32_t index = 0;
  while (r.p < r.end) {
    uint32_t delta = 0;
    if (!r.VarLen(&delta)) return "a delta time runs past its track";
    tick += delta;
    if (!r.Has(1)) return "a track ends inside an event";
    unsigned char status = *r.p;
    if (status & 0x80)
      ++r.p;
    else if (running)
      status = running;
    else
      return "a data byte without a status";
    if (status < 0xF0) {
      running = status;
      Timed t = {tick, 0, 0, {status, 0, 0}};
      const int n = DataBytes(status);
      if (!r.Has(size_t(n))) return "a track ends inside an event";
      for (int i = 0; i < n; ++i) {
        if (r.p[i] & 0x80) return "a status byte where a data byte belongs";
        t.msg[1 + i] = r.p[i];
      }
      r.p += n;
      if (out->size() >= kMidiMaxEvents) return "too many events";
      t.order = track << 23 | std::min<uint32_t>(index++, (1u << 23) - 1);
      out->push_back(t);
    } else if (status == 0xFF) {
      if (!r.Has(1)) return "a track ends inside an event";
      const unsigned char type = *r.p++;
      uint32_t length = 0;
      if (!r.VarLen(&length) || !r.Has(length)) return "a meta event runs past its track";
      if (type == 0x2F) break;  // end of track: what follows is ignored
      if (type == 0x51) {
        if (length != 3) return "a tempo of the wrong size";
        Reader tempo = {r.p, r.p + 3};
        uint32_t us = tempo.Be(3);
        if (us == 0) return "a tempo of zero";
        if (out->size() >= kMidiMaxEvents) return "too many events";
        out->push_back({tick, track << 23 | std::min<uint32_t>(index++, (1u << 23) - 1), us, {0, 0, 0}});
      }
      r.p += length;
    } else if (status == 0xF0 || status == 0xF7) {
      // System exclusive data is not sent: the tunes need none and a synthesizer reset could cut the music.
      uint32_t length = 0;
      if (!r.VarLen(&length) || !r.Has(length)) return "a system exclusive event runs past its track";
      r.p += length;
      running = 0;
    } else {
      return "a system message that has no place in a file";
    }
  }
  *end = tick;
  return nullptr;
}

}  // namespace

bool ReadMidiFile(const unsigned char* data, size_t size, int sampleRate, MidiTune* tune, const char** why) {
  tune->events.clear();
  tune->loopFrames = 0;
  if (!data || sampleRate <= 0) return Fail(why, "nothing to read");
  Reader r = {data, data + size};
  if (!r.Has(8) || r.Be(4) != 0x4D546864) return Fail(why, "not a standard MIDI file");
  const uint32_t headerLength = r.Be(4);
  if (headerLength < 6 || !r.Has(headerLength)) return Fail(why, "a broken header");
  const unsigned char* afterHeader = r.p + headerLength;
  const uint32_t format = r.Be(2), tracks = r.Be(2), division = r.Be(2);
  r.p = afterHeader;
  if (format > 1) return Fail(why, "neither format 0 nor format 1");
  if (tracks == 0 || tracks > kMidiMaxTracks || (format == 0 && tracks != 1)) return Fail(why, "a bad track count");

  // Seconds per tick: from the tempo for ticks per quarter, fixed for SMPTE timing.
  double smpteSecondsPerTick = 0;
  if (division & 0x8000) {
    const int fps = -static_cast<int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xFF;
    if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || ticksPerFrame == 0) return Fail(why, "bad SMPTE timing");
    smpteSecondsPerTick = 1.0 / ((fps == 29 ? 29.97 : fps) * ticksPerFrame);
  } else if (division == 0) {
    return Fail(why, "zero ticks per quarter");
  }

  std::vector<Timed> timed;
  uint64_t endTick = 0;
  uint32_t found = 0;
  while (found < tracks) {
    if (!r.Has(8)) return Fail(why, "fewer tracks than the header counts");
    const uint32_t id = r.Be(4), length = r.Be(4);
    if (!r.Has(length)) return Fail(why, "a chunk runs past the end of the file");
    if (id == 0x4D54726B) {  // "MTrk"; other chunks are skipped, as the format asks
      uint64_t end = 0;
      if (const char* broken = ReadTrack({r.p, r.p + length}, found, &timed, &end)) return Fail(why, broken);
      endTick = std::max(endTick, end);
      ++found;
    }
    r.p += length;
  }

  std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  // Walk the merged tracks, turning ticks into seconds under the tempo in force.
  double seconds = 0, secondsPerTick = smpteSecondsPerTick ? smpteSecondsPerTick : 0.5 / division;
  uint64_t lastTick = 0;
  tune->events.reserve(timed.size());
  for (const Timed& t : timed) {
    seconds += double(t.tick - lastTick) * secondsPerTick;
    lastTick = t.tick;
    if (seconds > kMidiMaxSeconds) {
      tune->events.clear();
      return Fail(why, "longer than an hour");
    }
    if (t.tempo) {
      if (!smpteSecondsPerTick) secondsPerTick = t.tempo / 1e6 / division;
      continue;
    }
    tune->events.push_back({static_cast<uint64_t>(std::llround(seconds * sampleRate)), t.msg[0], t.msg[1], t.msg[2]});
  }
  seconds += double(endTick - lastTick) * secondsPerTick;
  if (seconds > kMidiMaxSeconds) {
    tune->events.clear();
    return Fail(why, "longer than an hour");
  }
  uint64_t loop = static_cast<uint64_t>(std::llround(seconds * sampleRate));
  if (!tune->events.empty()) loop = std::max(loop, tune->events.back().frame + 1);
  tune->loopFrames = std::max(loop, kMidiMinLoopFrames);
  return true;
}
