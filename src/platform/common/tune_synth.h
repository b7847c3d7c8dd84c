// The music synthesizer: one FluidSynth synth with the General MIDI soundfont loaded once, and the sequencer
// that plays one checked tune on it, looping, rendered a block at a time by whoever owns the audio output.
// Not thread-safe: the owner serialises every call (the mixer's music hook and the calls that start a tune).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct MidiTune;

// The first of the places that holds a regular file within the soundfont bound, or null; then, where a file
// stands at one of them but cannot be read, problem names the first such and what is wrong with it
// ("/usr/share/sounds/sf2/TimGM6mb.sf2: a FIFO, not a regular file"); else, or when one is found, it is empty.
const char* FindSoundFont(const char* const* places, size_t count, std::string* problem);
// The same over the places Debian installs General MIDI soundfonts in, best first.
const char* FindGeneralMidiSoundFont(std::string* problem = nullptr);

// Makes the synth at the given rate and loads the soundfont into it (the slow part: tens of milliseconds).
// The soundfont is read only when it is a regular file within its bound, and never waited for. False with the
// reason (what is wrong with the soundfont, FluidSynth's words where it refuses it; valid until the next
// call) when the synth or the soundfont cannot be made; a null soundfont makes a synth that plays silent.
bool TuneSynthOpen(int sampleRate, const char* soundFont, const char** why);
void TuneSynthClose();

// Starts the tune from its beginning on a freshly reset synth (at the next rendered block); null stops the
// music. Either way what sounded fades out over the first few milliseconds of that block, over the new tune's
// start. The tune must stay alive until another is started or the music stops.
void TuneSynthPlay(const MidiTune* tune);
const MidiTune* TuneSynthCurrent();

// Renders frames of interleaved 16-bit stereo into out. False (out untouched) when nothing sounds: no tune
// plays and the last one has faded out. The work is bounded whatever the tune holds: at most a fixed number of
// events are sent per call, later ones wait.
bool TuneSynthRender(int16_t* out, int frames);
