// The check every sound file passes before a backend takes it, so that a file fails the same everywhere: read
// within its bound, a tune read whole by our standard MIDI reader, an effect's WAV header bounding what the
// effect becomes once converted to the mixer's format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/midi_file.h"

// The mixer's format: interleaved 16-bit stereo frames at this rate. Every effect is converted to it once,
// when it loads, and kept so.
constexpr int kMixerRate = 44100;
constexpr int kMixerFrameBytes = 4;

// The most an effect may take once converted: as much as its file may take on disk (16 MiB, some 95 s of
// sound). The game's own effects take at most 141 KB.
size_t EffectMixedLimit();

// What the WAV file's effect takes once converted to the mixer's format, from its header (never less than
// the conversion makes of it). False with a short reason when the file is no WAV the mixer decodes.
bool WavMixedBytes(const unsigned char* data, size_t size, uint64_t* bytes, const char** why);

// Reads a sound file within its bound and checks it: a tune whole, into tune; an effect by its header,
// refused when it would take more than EffectMixedLimit() once converted. False, with the reason written to
// the debugger output, when the file cannot be read or fails its check.
bool ReadSoundFile(const char* path, bool isMidi, std::vector<unsigned char>* bytes, MidiTune* tune);

// Writes "audio: WHAT (WHY)" to the debugger output.
void SayAudio(const char* what, const char* why);
