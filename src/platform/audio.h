// Sound: WAV effects over one looping MIDI tune. Without an audio device or soundfont the game plays silent.
#pragma once
#include <cstdint>

struct Sound;

// Opens the mixer; never fatal: without audio it returns true and every call plays nothing
// (the reason is written once to the debugger output). False only when the layer itself is unusable.
bool AudioOpen();
// Loads a WAV effect, or a standard MIDI file checked whole before anything plays it. Null on failure (the
// reason is written to the debugger output).
Sound* AudioLoad(const char* path, bool isMidi);
void AudioFree(Sound* sound);
// Starts music from its beginning, looping forever; replaces the music playing.
void AudioPlayMusic(Sound* sound);
// Plays an effect once over everything else.
void AudioPlayEffect(Sound* sound);
// Silences the music and every effect.
void AudioStopAll();
// The movie's sound track: interleaved 16-bit stereo frames at 44100 Hz, played after those queued before, at
// the level they were made at. frames > 0 queues them; 0 only asks; < 0 drops all that waits. Returns the
// frames waiting to be heard, or -1 when nothing can be heard here.
int AudioQueueStream(const int16_t* pcm, int frames);
void AudioClose();
