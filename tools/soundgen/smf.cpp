/*
 * Builds a format 1 Standard MIDI File in memory and writes it out in one go. WriteSmf collects
 * events at absolute ticks, first for a tempo track and then for each track of the song;
 * AppendTrack sorts them, turns ticks into delta times and adds the chunk header. Every track ends
 * at the song's length, so all of them loop together.
 */
#include "smf.h"

#include <algorithm>

#include "soundgen.h"

namespace {

struct Event {
  uint32_t tick;
  int order;  // at one tick: controls first, then note-offs, then note-ons
  std::vector<uint8_t> bytes;
};

// Seven bits a byte, high group first, with the top bit set on all but the last: 200 becomes 81 48
// in hex. Zero still yields one byte.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = v & 0x7F;
    v >>= 7;
  } while (v);
  while (n--) out.push_back(bytes[n] | (n ? 0x80 : 0));
}

void PutBE(std::vector<uint8_t>& out, uint32_t v, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back((v >> (8 * i)) & 0xFF);
}

std::vector<uint8_t> Meta(uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b = {0xFF, type};
  PutVarLen(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

void AppendTrack(std::vector<uint8_t>& file, std::vector<Event> events, uint32_t endTick) {
  // The sort must be stable: events equal in tick and order keep the sequence they were pushed in.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  // Goes on after the sort, so no event may lie past endTick, or the unsigned delta would wrap.
  events.push_back({endTick, 9, Meta(0x2F, {})});
  std::vector<uint8_t> body;
  uint32_t now = 0;
  for (const Event& e : events) {
    PutVarLen(body, e.tick - now);
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  for (char c : std::string("MTrk")) file.push_back(c);
  PutBE(file, static_cast<uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
}

}  // namespace

bool WriteSmf(const std::string& path, const Song& song) {
  std::vector<uint8_t> file;
  for (char c : std::string("MThd")) file.push_back(c);
  PutBE(file, 6, 4);
  PutBE(file, 1, 2);
  PutBE(file, static_cast<uint32_t>(song.tracks.size() + 1), 2);
  PutBE(file, kPpq, 2);

  std::vector<Event> tempo;
  tempo.push_back({0, 0, Meta(0x03, Text(song.name))});
  tempo.push_back({0, 0, Meta(0x58, {static_cast<uint8_t>(song.beatsPerBar), 2, 24, 8})});
  std::vector<uint8_t> usPerQuarter;
  // Microseconds per quarter note: 120 bpm gives 500000. A bpm of 3 would already overflow the
  // three bytes.
  PutBE(usPerQuarter, 60000000u / song.bpm, 3);
  tempo.push_back({0, 0, Meta(0x51, usPerQuarter)});
  AppendTrack(file, tempo, song.lengthTicks);

  for (const MidiTrack& t : song.tracks) {
    std::vector<Event> events;
    const uint8_t ch = t.channel;
    events.push_back({0, 0, Meta(0x03, Text(t.name))});
    // Pushed before the program change, which picks from the bank then in force.
    events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 0, 0}});  // bank 0
    events.push_back({0, 0, {static_cast<uint8_t>(0xC0 | ch), t.program}});
    events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 7, t.volume}});
    events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, t.pan}});
    events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 91, t.reverb}});
    events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 93, t.chorus}});
    for (const MidiNote& n : t.notes) {
      if (n.tick >= song.lengthTicks) continue;
      // Nothing rings over the loop point.
      const uint32_t end = std::min(n.tick + std::max<uint32_t>(n.length, 1), song.lengthTicks);
      // The minimum length of one tick keeps a note's off behind its on, as offs sort first at a
      // shared tick. That order lets a key end and restart on the same tick.
      events.push_back({n.tick, 2, {static_cast<uint8_t>(0x90 | ch), n.key, n.velocity}});
      events.push_back({end, 1, {static_cast<uint8_t>(0x80 | ch), n.key, 0}});
    }
    AppendTrack(file, std::move(events), song.lengthTicks);
  }

  return WriteFileBytes(path, file);
}
