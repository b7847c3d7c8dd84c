// One FluidSynth synth for every tune: the soundfont is loaded once, and a tune change only resets the synth.
#include "platform/common/tune_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/common/fade_out.h"
#include "platform/common/midi_file.h"
#include "platform/files.h"

namespace {

// Debian's General MIDI soundfonts, best first.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",    // timgm6mb-soundfont
    "/usr/share/sounds/sf2/default-GM.sf2",  // the alternatives link
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",  // fluid-soundfont-gm
    "/usr/share/sounds/sf2/FluidR3_GS.sf2",  // fluid-soundfont-gs
    "/usr/share/soundfonts/default.sf2",     // the freedesktop location
    "/usr/share/soundfonts/FluidR3_GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",  // musescore-general-soundfont
    "/usr/share/sounds/sf3/MuseScore_General.sf3",
};

// The loudness SDL_mixer's own FluidSynth player gave the tunes at the game's music volume: clean for a full
// arrangement and below the effects.
constexpr float kGain = 0.45f;
// Events sent per rendered block at most: far more than any tune needs, few enough to bound the block's work.
constexpr int kEventsPerBlock = 4096;
constexpr int kChunkFrames = 1024;

fluid_settings_t* s_Settings = nullptr;
fluid_synth_t* s_Synth = nullptr;
const MidiTune* s_Tune = nullptr;
bool s_Reset = false;
size_t s_Next = 0;   // the next event of the tune
uint64_t s_Pos = 0;  // frames into the current pass
float s_Mix[kChunkFrames * 2];
uint64_t s_Handed = 0;    // frames the synth has handed out since it was made
bool s_Sounding = false;  // the synth holds a tune's sound: one has rendered since the last reset
// What the synth still sounded when its tune was stopped or changed, faded out, and how much of it is heard.
int16_t s_Tail[kFadeOutFrames * 2];
int s_TailHeard = kFadeOutFrames;

void Send(const MidiEvent& e) {
  const int channel = e.status & 0x0F;
  switch (e.status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(s_Synth, channel, e.data1);
      break;
    case 0x90:
      fluid_synth_noteon(s_Synth, channel, e.data1, e.data2);
      break;
    case 0xA0:
      fluid_synth_key_pressure(s_Synth, channel, e.data1, e.data2);
      break;
    case 0xB0:
      fluid_synth_cc(s_Synth, channel, e.data1, e.data2);
      break;
    case 0xC0:
      fluid_synth_program_change(s_Synth, channel, e.data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(s_Synth, channel, e.data1);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(s_Synth, channel, e.data1 | e.data2 << 7);
      break;
  }
}

void Write(int16_t* out, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, kChunkFrames);
    fluid_synth_write_float(s_Synth, n, s_Mix, 0, 2, s_Mix, 1, 2);
    s_Handed += n;
    for (int i = 0; i < n * 2; ++i) {
      const float v = std::clamp(s_Mix[i] * 32768.0f, -32768.0f, 32767.0f);
      out[i] = static_cast<int16_t>(std::lrint(v));
    }
    out += n * 2;
    frames -= n;
  }
}

// The synth renders whole blocks of its own and hands them out a part at a time: what is left of the block it
// rendered last is sound from before a reset, and goes unheard.
void DropRendered() {
  const int block = fluid_synth_get_internal_bufsize(s_Synth);
  if (block <= 0) return;
  for (int left = static_cast<int>((block - s_Handed % block) % block); left > 0;) {
    const int n = std::min(left, kChunkFrames);
    fluid_synth_write_float(s_Synth, n, s_Mix, 0, 2, s_Mix, 1, 2);
    s_Handed += n;
    left -= n;
  }
}

// The tune from where it stands, events sent on time, into frames of out.
void RenderTune(int16_t* out, int frames) {
  const std::vector<MidiEvent>& events = s_Tune->events;
  int budget = kEventsPerBlock;
  while (frames > 0) {
    if (s_Pos >= s_Tune->loopFrames) {
      s_Pos = 0;
      s_Next = 0;
    }
    for (; budget > 0 && s_Next < events.size() && events[s_Next].frame <= s_Pos; ++s_Next, --budget)
      Send(events[s_Next]);
    uint64_t until = std::min<uint64_t>(s_Pos + frames, s_Tune->loopFrames);
    if (budget > 0 && s_Next < events.size()) until = std::min(until, events[s_Next].frame);
    const int n = static_cast<int>(until - s_Pos);
    Write(out, n);
    out += n * 2;
    frames -= n;
    s_Pos = until;
  }
}

void Quiet(int, const char*, void*) {}

// FluidSynth reads the soundfont through the guarded reader: never blocking, only a regular file, never past
// the bound.
void* OpenSoundFont(const char* path) { return OpenFileForReading(path, FileKind::SoundFont); }
int ReadSoundFont(void* buf, fluid_long_long_t count, void* file) {
  return count <= 0 || std::fread(buf, static_cast<size_t>(count), 1, static_cast<std::FILE*>(file)) == 1
             ? FLUID_OK
             : FLUID_FAILED;
}
int SeekSoundFont(void* file, fluid_long_long_t offset, int origin) {
  return fseeko(static_cast<std::FILE*>(file), offset, origin) == 0 ? FLUID_OK : FLUID_FAILED;
}
fluid_long_long_t TellSoundFont(void* file) { return ftello(static_cast<std::FILE*>(file)); }
int CloseSoundFont(void* file) { return std::fclose(static_cast<std::FILE*>(file)) == 0 ? FLUID_OK : FLUID_FAILED; }

// Why the synth could not be made, for the caller's message.
std::string s_Why;
// What FluidSynth said of the soundfont it refused.
std::string s_FluidError;
void KeepError(int, const char* message, void*) {
  if (message && s_FluidError.empty()) s_FluidError = message;
}

bool Fail(const char** why, std::string reason) {
  s_Why = std::move(reason);
  *why = s_Why.c_str();
  TuneSynthClose();
  return false;
}

}  // namespace

const char* FindSoundFont(const char* const* places, size_t count, std::string* problem) {
  if (problem) problem->clear();
  for (size_t i = 0; i < count; ++i) {
    const std::string why = WhyNotReadable(places[i], FileKind::SoundFont);
    if (why.empty()) {
      if (problem) problem->clear();
      return places[i];
    }
    // A soundfont that is there but cannot be read is worth more words than one that is missing.
    if (problem && problem->empty() && why != "not found") *problem = std::string(places[i]) + ": " + why;
  }
  return nullptr;
}

const char* FindGeneralMidiSoundFont(std::string* problem) {
  return FindSoundFont(kSoundFonts, sizeof kSoundFonts / sizeof kSoundFonts[0], problem);
}

bool TuneSynthOpen(int sampleRate, const char* soundFont, const char** why) {
  TuneSynthClose();
  // FluidSynth's warnings (a preset the soundfont lacks) are not the player's business.
  fluid_set_log_function(FLUID_WARN, Quiet, nullptr);
  fluid_set_log_function(FLUID_INFO, Quiet, nullptr);
  fluid_set_log_function(FLUID_DBG, Quiet, nullptr);
  s_Settings = new_fluid_settings();
  if (!s_Settings) return Fail(why, "FluidSynth cannot be set up");
  fluid_settings_setnum(s_Settings, "synth.sample-rate", sampleRate);
  fluid_settings_setnum(s_Settings, "synth.gain", kGain);
  // Locking the soundfont into memory is refused under the usual limits and gains nothing here.
  fluid_settings_setint(s_Settings, "synth.lock-memory", 0);
  // Every sound plays on a plain stereo path, without reverb or chorus; so no tail of one tune lingers into
  // the next either.
  fluid_settings_setint(s_Settings, "synth.reverb.active", 0);
  fluid_settings_setint(s_Settings, "synth.chorus.active", 0);
  s_Synth = new_fluid_synth(s_Settings);
  if (!s_Synth) return Fail(why, "the synthesizer cannot be made");
  if (!soundFont) return true;
  // Checked before FluidSynth sees the path: each of its loaders opens it on its own, and one of them would
  // wait for ever on a FIFO.
  const std::string unreadable = WhyNotReadable(soundFont, FileKind::SoundFont);
  if (!unreadable.empty()) return Fail(why, std::string("the soundfont ") + soundFont + " is " + unreadable);
  // Tried first: the guarded reader, the one that loads every good soundfont.
  fluid_sfloader_t* loader = new_fluid_defsfloader(s_Settings);
  if (loader) {
    fluid_sfloader_set_callbacks(loader, OpenSoundFont, ReadSoundFont, SeekSoundFont, TellSoundFont, CloseSoundFont);
    fluid_synth_add_sfloader(s_Synth, loader);
  }
  // What FluidSynth finds wrong with the file goes into the message rather than to stderr.
  s_FluidError.clear();
  fluid_set_log_function(FLUID_ERR, KeepError, nullptr);
  const bool loaded = fluid_synth_sfload(s_Synth, soundFont, 1) != FLUID_FAILED;
  fluid_set_log_function(FLUID_ERR, fluid_default_log_function, nullptr);
  if (!loaded)
    return Fail(why, std::string("the soundfont ") + soundFont + " cannot be loaded" +
                         (s_FluidError.empty() ? "" : ": " + s_FluidError));
  return true;
}

void TuneSynthClose() {
  if (s_Synth) delete_fluid_synth(s_Synth);
  if (s_Settings) delete_fluid_settings(s_Settings);
  s_Synth = nullptr;
  s_Settings = nullptr;
  s_Tune = nullptr;
  s_Reset = s_Sounding = false;
  s_TailHeard = kFadeOutFrames;
  s_Handed = 0;
}

void TuneSynthPlay(const MidiTune* tune) {
  s_Tune = tune;
  s_Next = 0;
  s_Pos = 0;
  s_Reset = true;
}

const MidiTune* TuneSynthCurrent() { return s_Tune; }

bool TuneSynthRender(int16_t* out, int frames) {
  if (!s_Synth) return false;
  if (s_Reset) {
    // What sounds is rendered a few milliseconds on and faded out, to be heard over whatever starts now
    // (silence, or the next tune from its very beginning), so no stop or change of tune clicks.
    if (s_Sounding) {
      Write(s_Tail, kFadeOutFrames);
      FadeOut(s_Tail, kFadeOutFrames, 2, kFadeOutFrames, kFadeOutFrames);
      s_TailHeard = 0;
    }
    // What the last tune left (programs, controllers, notes) goes at once; the new one starts from silence.
    // The reset alone lets the old notes ring out, so their voices are cut after it.
    fluid_synth_system_reset(s_Synth);
    fluid_synth_all_sounds_off(s_Synth, -1);
    DropRendered();
    s_Reset = s_Sounding = false;
  }
  const int tail = std::min(frames, kFadeOutFrames - s_TailHeard);
  if (!s_Tune && tail == 0) return false;
  if (s_Tune) {
    RenderTune(out, frames);
    s_Sounding = true;
  } else {
    std::fill(out, out + frames * 2, int16_t{0});
  }
  const int16_t* from = s_Tail + s_TailHeard * 2;
  for (int i = 0; i < tail * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(out[i] + from[i], -32768, 32767));
  s_TailHeard += tail;
  return true;
}
