// The music synthesizer: one FluidSynth synth with the General MIDI soundfont loaded once, and the sequencer
// that plays one checked tune on it, looping, rendered a block at a time by whoever owns the audio output.
// Not thread-safe: the owner serialises every call (the mixer's music hook and the calls that start a tune).
#pragma once
#include <cstdint>

struct MidiTune;

// The first General MIDI soundfont Debian installs that is a regular file within its bound, or null.
const char* FindGeneralMidiSoundFont();

// Makes the synth at the given rate and loads the soundfont into it (the slow part: tens of milliseconds).
// The soundfont is read only when it is a regular file within its bound, and never waited for. False with the
// reason when the synth or the soundfont cannot be made; a null soundfont makes a synth that plays silent.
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
