/*
 * Sets up a recording platform on which FFmpeg decodes movies while clock, picture and sound are
 * fakes. Each image shown is stored with its time and the frame index read back from its grey
 * level, and each queued sample with the time it would be heard. Both records live in the one
 * s_Rig, which InstallMovieRig clears and returns by reference, so a second call wipes the results
 * of the first.
 */
#include "movie/movie_support.h"

#include <algorithm>
#include <cmath>

#include "platform/backend.h"

namespace {

MovieRig s_Rig;

void RecordImage(const uint32_t* argb, int width, int height, int pitch) {
  // Pitch counts pixels here, not bytes. The green byte of the centre pixel serves as the grey
  // level.
  const uint32_t centre = argb[(height / 2) * pitch + width / 2];
  s_Rig.presents.push_back({s_Rig.now, width, height, FrameFromLevel(static_cast<int>((centre >> 8) & 0xFF))});
}

// The sound track's queue, played from the moment it holds something, at 44100 frames a second.
constexpr double kFrameMs = 1000.0 / 44100;
// Returns the frames still waiting, or -1 when the rig has no sound; 0 frames only asks, and a
// negative count drops the queue. New sound starts at the queue's end, or now if that has passed:
// at 1000 ms with nothing queued, 441 frames end at about 1010 ms.
int QueueStream(const int16_t* pcm, int frames) {
  if (!s_Rig.soundHeard) return -1;
  const double now = s_Rig.now;
  if (frames < 0) {
    // Dropped: nothing from now on is heard.
    while (!s_Rig.sound.empty() && s_Rig.sound.back().timeMs >= now) s_Rig.sound.pop_back();
    s_Rig.queueEndMs = now;
  }
  if (frames > 0) {
    double at = std::max(now, s_Rig.queueEndMs);
    for (int i = 0; i < frames; ++i, at += kFrameMs) s_Rig.sound.push_back({at, pcm[2 * i], pcm[2 * i + 1]});
    s_Rig.queueEndMs = at;
  }
  return static_cast<int>(std::max(0.0, s_Rig.queueEndMs - now) / kFrameMs);
}
bool AudioOk() { return true; }
Sound* AudioNone(const char*, bool) { return nullptr; }
void AudioSound(Sound*) {}
void AudioNothing() {}
const AudioBackend kAudio = {AudioOk,    AudioNone,    AudioSound,   AudioSound,
                             AudioSound, AudioNothing, AudioNothing, QueueStream};

}  // namespace

std::string TestMovie(const char* name) { return std::string(PELLOX_MOVIE_FIXTURES) + "/" + name; }

// Frame 10 has level 24 + 80 = 104 in the stream, about 102 on the screen. FrameFromLevel(102)
// gets 9.95 and rounds to 10; the steps of 8 absorb such rounding.
int FrameLevel(int index) { return 24 + index * 8; }
// Grey levels are video range (16 to 235) in the stream and full range on the screen.
int FrameFromLevel(int level) { return static_cast<int>(std::lround((level * 219.0 / 255.0 + 16 - 24) / 8.0)); }

void InstallErrorRecorder() { fake::InstallWindow(); }

MovieRig& InstallMovieRig() {
  fake::InstallClock();
  fake::g_Now = 1000;
  s_Rig.presents.clear();
  s_Rig.soundHeard = true;
  s_Rig.sound.clear();
  // Lies before the clock's start at 1000, so the first sound queued is heard at once.
  s_Rig.queueEndMs = 0;
  fake::InstallDevice();
  fake::g_OnImage = RecordImage;
  InstallAudioBackend(&kAudio);
  InstallMovieBackend(FfmpegMovieBackend());
  return s_Rig;
}
