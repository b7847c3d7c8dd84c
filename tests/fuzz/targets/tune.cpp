// Fuzzes tunes: any bytes as a music file, loaded as the sound slots load it (the guarded read and the
// standard MIDI check) and, when accepted, played on the real synthesizer with the soundfont for a few
// passes of its loop or a bounded time, whichever comes first.
#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/common/midi_file.h"
#include "platform/common/tune_synth.h"
#include "platform/files.h"
#include "support/fuzz_support.h"

namespace {

constexpr int kRate = 44100;
const AudioBackend* s_Mixer = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzFolder();
  // The mixer itself stays closed: loading only reads and checks the file.
  s_Mixer = SdlMixerAudioBackend();
  const char* why = nullptr;
  FUZZ_CHECK(TuneSynthOpen(kRate, FindGeneralMidiSoundFont(), &why));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput("tune.mid", data, size);
  Sound* sound = s_Mixer->load("tune.mid", true);
  std::vector<unsigned char> bytes;
  MidiTune tune;
  const bool read = ReadWholeFile("tune.mid", FileKind::Tune, bytes) &&
                    ReadMidiFile(bytes.data(), bytes.size(), kRate, &tune, nullptr);
  FUZZ_CHECK(read == (sound != nullptr));
  if (sound) s_Mixer->free(sound);
  if (!read) return 0;

  FUZZ_CHECK(tune.loopFrames >= kMidiMinLoopFrames);
  FUZZ_CHECK(tune.events.size() <= kMidiMaxEvents);
  for (size_t i = 0; i < tune.events.size(); ++i) {
    const MidiEvent& e = tune.events[i];
    FUZZ_CHECK(e.frame < tune.loopFrames && (i == 0 || tune.events[i - 1].frame <= e.frame));
    FUZZ_CHECK(e.status >= 0x80 && e.status < 0xF0 && e.data1 < 0x80 && e.data2 < 0x80);
  }
  // Three passes or a quarter of a second, in the blocks the mixer asks for.
  static int16_t block[1024 * 2];
  const uint64_t frames = std::min<uint64_t>(3 * tune.loopFrames, kRate / 4);
  TuneSynthPlay(&tune);
  for (uint64_t done = 0; done < frames; done += 1024) FUZZ_CHECK(TuneSynthRender(block, 1024));
  // A stop fades what sounds out within one block; nothing sounds after it.
  TuneSynthPlay(nullptr);
  TuneSynthRender(block, 1024);
  FUZZ_CHECK(!TuneSynthRender(block, 1024));
  return 0;
}
