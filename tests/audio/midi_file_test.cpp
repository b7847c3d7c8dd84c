// The tune reader: what a standard MIDI file plays and when, and every broken file refused.
#include "platform/common/midi_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the low n bytes of v, highest first, as MIDI stores numbers: Be(out, 480, 2) adds 01 E0.
void Be(Bytes& out, uint32_t v, int n) {
  for (int shift = 8 * (n - 1); shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}
// The chunk length of 6 covers the three two-byte fields. Nothing checks the values, so the tests
// can build headers that make no sense.
Bytes Header(int format, int tracks, int division) {
  Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  Be(out, format, 2);
  Be(out, tracks, 2);
  Be(out, division, 2);
  return out;
}
// The length comes from the body and is therefore right; a test that wants a wrong one changes the
// bytes afterwards.
Bytes Track(const Bytes& body) {
  Bytes out = {'M', 'T', 'r', 'k'};
  Be(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};
// One note of one quarter at 480 ticks a quarter, then the end.
const Bytes kNote = {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};

// Reads at 1000 frames a second, so every frame number in these tests is a millisecond. The text
// in why changes only when the reader gives a reason.
bool Read(const Bytes& file, MidiTune* tune, std::string* why = nullptr) {
  const char* reason = nullptr;
  bool ok = ReadMidiFile(file.data(), file.size(), 1000, tune, &reason);
  if (why && reason) *why = reason;
  return ok;
}

// The tempo change sits in one track and the notes in another, so the times come out right only if
// the reader merges the tracks before turning ticks into frames.
TEST(MidiFile, TimesEveryTrackMergedUnderTheTempoInForce) {
  // Track 0: tempo 120, then 60 after one quarter. Track 1: notes with running status across the change.
  const Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0xFF,
                       0x51, 0x03, 0x0F, 0x42, 0x40, 0x83, 0x60, 0xFF, 0x2F, 0x00};
  const Bytes notes = {0x00, 0xC0, 19, 0x00, 0x90, 60, 100, 0x83, 0x60, 60,   0,
                       0x00, 64,   90, 0x83, 0x60, 64, 0,   0x00, 0xFF, 0x2F, 0x00};
  MidiTune tune;
  std::string why;
  ASSERT_TRUE(Read(Join({Header(1, 2, 480), Track(tempo), Track(notes)}), &tune, &why)) << why;
  struct Want {
    uint64_t frame;
    uint8_t status, data1, data2;
  };
  // The first 480 ticks run at 500000 microseconds a quarter and take 500 frames; the next 480 run
  // at 1000000 and take 1000, which puts the last event at 1500. Releases written as note-ons of
  // velocity 0 come out unchanged, and tempo and end-of-track events are not listed.
  const Want want[] = {
      {0, 0xC0, 19, 0}, {0, 0x90, 60, 100}, {500, 0x90, 60, 0}, {500, 0x90, 64, 90}, {1500, 0x90, 64, 0}};
  // An assertion rather than an expectation, because the loop below indexes events by the size of
  // want.
  ASSERT_EQ(tune.events.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tune.events[i].frame, want[i].frame);
    EXPECT_EQ(tune.events[i].status, want[i].status);
    EXPECT_EQ(tune.events[i].data1, want[i].data1);
    EXPECT_EQ(tune.events[i].data2, want[i].data2);
  }
  EXPECT_EQ(tune.loopFrames, 1501u);  // the last event's frame is still played before the loop
}

TEST(MidiFile, ThePassEndsAtTheLastEndOfTrackAndOtherChunksAreSkipped) {
  // The rest is a delta of 87 40, 7 * 128 + 64 = 960 ticks, before the end of track. With the
  // note's 480 that makes 1440 ticks, three quarters of 500 ms. A reader that stopped at the last
  // note would loop after about 500 frames.
  const Bytes rest = {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x87, 0x40, 0xFF, 0x2F, 0x00};  // note, rest
  // A well-formed chunk of an unknown type, with three bytes of content. The header still counts
  // one track, so the reader must step over this chunk by its length and not count it.
  Bytes alien = {'X', 'Y', 'Z', 'W', 0, 0, 0, 3, 1, 2, 3};
  MidiTune tune;
  ASSERT_TRUE(Read(Join({Header(0, 1, 480), alien, Track(rest)}), &tune));
  EXPECT_EQ(tune.loopFrames, 1500u);  // 1.5 s at 120 beats a minute

  // SMPTE timing: 25 frames of 40 ticks a second.
  ASSERT_TRUE(Read(Join({Header(0, 1, 0xE728), Track(kNote)}), &tune));
  // The high byte 0xE7 is -25 as a signed byte and the low byte 0x28 is 40, so there are 1000
  // ticks a second. One tick is then one frame here, and the note's 480 ticks end at frame 480.
  EXPECT_EQ(tune.events.back().frame, 480u);

  // An empty tune still takes a little time a pass.
  ASSERT_TRUE(Read(Join({Header(0, 1, 480), Track(kEnd)}), &tune));
  // The same tune object held a note from the read before, so this also shows that a read replaces
  // the old events.
  EXPECT_TRUE(tune.events.empty());
  EXPECT_EQ(tune.loopFrames, kMidiMinLoopFrames);
}

// Each case must be refused with a reason and leave no events behind, so a caller never gets half
// a tune.
TEST(MidiFile, RefusesEveryBrokenFile) {
  const Bytes good = Join({Header(1, 1, 480), Track(kNote)});
  Bytes cut = good;
  // The track still declares its full length, but the last three bytes, its end of track among
  // them, are gone.
  cut.resize(good.size() - 3);
  Bytes longTrack = good;
  // Offset 14 skips the header chunk and 7 reaches the lowest byte of the track's length, which
  // grows from 13 to 23.
  longTrack[14 + 7] += 10;  // the track's length runs past the file
  // A variable-length number may take at most four bytes; here the fourth still announces a fifth.
  Bytes bigDelta = Join({Header(0, 1, 480), Track({0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 1})});
  Bytes endless;  // a tempo so slow that the tune runs for longer than an hour
  // At one tick a quarter, FF FF FF makes each tick last about 16.8 s, and the delta 8F FF FF 7F
  // is 33554431 ticks, far more than an hour.
  endless = Join({Header(0, 1, 1), Track({0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0x8F, 0xFF, 0xFF, 0x7F, 0x90, 60, 1,
                                          0x00, 0xFF, 0x2F, 0x00})});
  // All 300 tracks are really there and well formed, so the refusal can only come from their
  // number and not from a missing track.
  Bytes manyTracks = Header(1, 300, 480);
  for (int i = 0; i < 300; ++i) manyTracks = Join({manyTracks, Track(kEnd)});
  struct Case {
    const char* name;
    Bytes file;
  };
  // Where a case needs a rate that does not exist, 0xE428 has the high byte 0xE4, which is -28;
  // SMPTE timing knows only 24, 25, 29 and 30 frames a second.
  const Case cases[] = {
      {"empty", {}},
      {"not MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0}},
      {"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1}},
      {"header past the end", {'M', 'T', 'h', 'd', 0, 0, 0, 60, 0, 0, 0, 1, 1, 0xE0}},
      {"format 2", Join({Header(2, 1, 480), Track(kNote)})},
      {"format 0 with two tracks", Join({Header(0, 2, 480), Track(kNote), Track(kNote)})},
      {"no tracks", Header(1, 0, 480)},
      {"too many tracks", manyTracks},
      {"zero division", Join({Header(1, 1, 0), Track(kNote)})},
      {"bad SMPTE rate", Join({Header(1, 1, 0xE428), Track(kNote)})},
      {"fewer tracks than counted", Join({Header(1, 2, 480), Track(kNote)})},
      {"cut inside the track", cut},
      {"track longer than the file", longTrack},
      {"delta of five bytes", bigDelta},
      {"data byte first", Join({Header(0, 1, 480), Track({0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00})})},
      {"status inside a message", Join({Header(0, 1, 480), Track({0x00, 0x90, 0x90, 100})})},
      {"message cut by its track", Join({Header(0, 1, 480), Track({0x00, 0x90, 60})})},
      {"meta past its track", Join({Header(0, 1, 480), Track({0x00, 0xFF, 0x01, 0x20, 'a'})})},
      {"meta length too long", Join({Header(0, 1, 480), Track({0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})})},
      {"sysex past its track", Join({Header(0, 1, 480), Track({0x00, 0xF0, 0x05, 0x7E, 0xF7})})},
      {"tempo of four bytes", Join({Header(0, 1, 480), Track({0x00, 0xFF, 0x51, 0x04, 1, 2, 3, 4})})},
      {"tempo of zero", Join({Header(0, 1, 480), Track({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})})},
      {"system message", Join({Header(0, 1, 480), Track({0x00, 0xF8, 0x00, 0xFF, 0x2F, 0x00})})},
      {"longer than an hour", endless},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MidiTune tune;
    std::string why;
    EXPECT_FALSE(Read(c.file, &tune, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(tune.events.empty());
  }
  MidiTune tune;
  // The file that the cut and the overlong track were made from is itself accepted, so those two
  // fail for the change made to them.
  EXPECT_TRUE(Read(good, &tune));
}

TEST(MidiFile, RefusesMoreEventsThanItsBound) {
  Bytes body;
  // The loop runs to kMidiMaxEvents inclusive, one event over the bound. Every delta is 0, so the
  // limit on length cannot trip first. The body has no end of track, so the expected reason also
  // shows that the bound is checked while events are read.
  for (size_t i = 0; i <= kMidiMaxEvents; ++i) body.insert(body.end(), {0x00, 0xB0, 7, 100});
  MidiTune tune;
  std::string why;
  EXPECT_FALSE(Read(Join({Header(0, 1, 480), Track(body)}), &tune, &why));
  EXPECT_EQ(why, "too many events");
}

}  // namespace
