// The check every sound file passes before a backend takes it, so that a file fails the same everywhere: read
// within its bound, a tune read whole by our standard MIDI reader, an effect's WAV header bounding the memory
// the effect takes in the mixer, then the effect decoded as the mixer's loader decodes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/midi_file.h"

// The mixer's format: interleaved 16-bit stereo frames at this rate. Every effect is converted to it once,
// when it loads, and kept so.
constexpr int kMixerRate = 44100;
constexpr int kMixerFrameBytes = 4;

// The most memory an effect may take in the mixer: as much as its file may take on disk (16 MiB, some 95 s
// of sound once converted). The game's own effects take at most 141 KB.
size_t EffectMemoryLimit();

// The most memory the WAV file's effect takes as the mixer loads it, from its header: its samples as long as
// the header says they are, which the mixer reads them into, or what they become converted to the mixer's
// format (never less than the conversion makes of them), whichever is more. False with a short reason when
// the file is no WAV the mixer decodes.
bool WavEffectBytes(const unsigned char* data, size_t size, uint64_t* bytes, const char** why);

// Whether the mixer's own loader takes the WAV (SDL's decoder and its converter to the mixer's format, with
// their limits); false with SDL's reason. Decodes the whole file: check its header first.
bool MixerDecodesWav(const unsigned char* data, size_t size, const char** why);

// Reads a sound file within its bound and checks it: a tune whole, into tune; an effect by its header,
// refused when it would take more than EffectMemoryLimit(), then as the mixer's loader takes it. False, with
// the reason written to the debugger output, when the file cannot be read or fails its check.
bool ReadSoundFile(const char* path, bool isMidi, std::vector<unsigned char>* bytes, MidiTune* tune);

// Writes "audio: WHAT (WHY)" to the debugger output.
void SayAudio(const char* what, const char* why);
