#include "movie/movie_support.h"

#include <algorithm>
#include <cmath>

#include "platform/backend.h"

namespace {

MovieRig s_Rig;
std::vector<std::string> s_Errors;

bool NoCreate(const char*, int, int, int, int) { return true; }
void NoText(const char*) {}
void NoCursor(bool) {}
void WindowSize(int* w, int* h) { *w = 640, *h = 480; }
void NoPump(bool) {}
int NoAnswer(const char*, const char*) { return 0; }
void RecordError(const char* text, const char*) { s_Errors.push_back(text); }
void NoNative() {}
const WindowBackend kWindow = {NoCreate,   NoNative, NoNative, NoText,      NoCursor,
                               WindowSize, NoPump,   NoAnswer, RecordError, NoText};

uint32_t Now() { return s_Rig.now; }
void Sleep(uint32_t ms) { s_Rig.now += ms; }
int64_t Calendar() { return 0; }
const ClockBackend kClock = {Now, Sleep, Calendar};

void Clear(uint32_t) {}
void Flag(bool) {}
void Factor(BlendFactor) {}
void AlphaOp(TextureAlphaOp) {}
void SetTexture(Texture*) {}
void Draw(const QuadVertex*) {}
int Ok() { return 0; }
int Load(const char*, uint32_t, Texture**) { return -1; }
Texture* Create(int, int) { return nullptr; }
void Update(Texture*, const uint32_t*, int) {}
void ReleaseTexture(Texture*) {}
void Size(const Texture*, int* w, int* h) { *w = *h = 0; }
bool Read(uint32_t*) { return false; }
void PresentImage(const uint32_t* argb, int width, int height, int pitch) {
  const uint32_t centre = argb[(height / 2) * pitch + width / 2];
  s_Rig.presents.push_back({s_Rig.now, width, height, FrameFromLevel(static_cast<int>((centre >> 8) & 0xFF))});
}
const DeviceOps kDevice = {DeviceKind::Reference,
                           NoNative,
                           NoNative,
                           NoNative,
                           Clear,
                           Flag,
                           Factor,
                           Factor,
                           AlphaOp,
                           SetTexture,
                           Draw,
                           Ok,
                           Ok,
                           Load,
                           Create,
                           Update,
                           ReleaseTexture,
                           Size,
                           Read,
                           PresentImage};
const DeviceOps* CreateDevice(DeviceKind, WindowHandle, bool) { return &kDevice; }
const DeviceBackend kDeviceBackend = {CreateDevice};

// The sound track's queue, played from the moment it holds something, at 44100 frames a second.
constexpr double kFrameMs = 1000.0 / 44100;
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

int FrameLevel(int index) { return 24 + index * 8; }
// Grey levels are video range (16 to 235) in the stream and full range on the screen.
int FrameFromLevel(int level) { return static_cast<int>(std::lround((level * 219.0 / 255.0 + 16 - 24) / 8.0)); }

std::vector<std::string>& InstallErrorRecorder() {
  s_Errors.clear();
  InstallWindowBackend(&kWindow);
  return s_Errors;
}

MovieRig& InstallMovieRig() {
  s_Rig = MovieRig{};
  InstallClockBackend(&kClock);
  InstallDeviceBackend(&kDeviceBackend);
  DeviceCreate(DeviceKind::Reference, nullptr, true);
  InstallAudioBackend(&kAudio);
  InstallMovieBackend(FfmpegMovieBackend());
  return s_Rig;
}
