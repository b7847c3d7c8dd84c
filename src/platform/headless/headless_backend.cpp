// The headless services: window and boxes, virtual clock, scripted keyboards, logged sound, movie and files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/common/sound_file.h"
#include "platform/files.h"
#include "platform/headless/headless_internal.h"

namespace {

// Serves the window, clock, input, audio, movie and file calls from tables of lambdas that share
// the statics below and log through HeadlessRecord. InstallHeadlessBackend resets that state and
// then puts the tables in place. Reading the keyboard state opens a frame and delivers the
// scripted keys due by then; the next sleep moves the clock, closes the frame and calls the frame
// hook. Movie and file calls go on to real implementations, sound calls only when the options name
// a mixer.
HeadlessOptions s_Options;
std::vector<GameRecord> s_Records;
char s_Title[256];
uint32_t s_Now = 0;
int s_Frame = -1;
// True from the keyboard-state read to the first sleep after it, so further sleeps in that frame
// move the clock without ending the frame again.
bool s_FrameOpen = false;
bool s_LoopStarted = false;

// Null text becomes "", and text that is too long is cut to size - 1 bytes plus the terminator.
void CopyText(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// Window, boxes and debugger output

const WindowBackend kWindow = {
    [](const char* title, int, int, int, int) {
      // A refused window leaves no record and does not touch the title.
      if (s_Options.failWindow) return false;
      CopyText(s_Title, sizeof s_Title, title);
      HeadlessRecord(RecordKind::Window, "create", -1, title);
      return true;
    },
    [] {
      s_Title[0] = 0;
      HeadlessRecord(RecordKind::Window, "destroy");
    },
    [] {},
    [](const char* title) {
      CopyText(s_Title, sizeof s_Title, title);
      HeadlessRecord(RecordKind::Title, "", -1, title);
    },
    [](bool) {},
    [](bool wait) {
      if (!s_LoopStarted) {
        // Set before the hook runs, so a hook that pumps messages itself does not start a second
        // call.
        s_LoopStarted = true;
        if (s_Options.loopStarted) s_Options.loopStarted(s_Options.hookContext);
      }
      // Nothing outside the game ever posts here; a wait must not hang.
      if (wait) PlatformPostMessage(nullptr, MSG_NULL, 0, 0);
    },
    [](const char* text, const char* caption) {
      HeadlessRecord(RecordKind::Question, caption, -1, text, s_Options.answer);
      return s_Options.answer;
    },
    [](const char* text, const char* caption) { HeadlessRecord(RecordKind::Error, caption, -1, text); },
    [](const char* text) { HeadlessRecord(RecordKind::Debug, "", -1, text); },
};

// Clock: only sleeping moves it. The sleep after a frame ends that frame.

const ClockBackend kClock = {
    [] { return s_Now; },
    [](uint32_t ms) {
      // Unsigned arithmetic wraps: at 0xFFFFFFF0 a sleep of 0x20 ms gives 0x10.
      s_Now += ms;
      if (!s_FrameOpen) return;
      // Closed before the hook runs, so a sleep inside the hook cannot end the same frame twice.
      s_FrameOpen = false;
      if (s_Options.frameEnded) s_Options.frameEnded(s_Frame, s_Options.hookContext);
    },
    [] { return s_Options.calendarSeconds; },
};

// Keyboards: scripted events by frame, delivered into each device's buffer when the frame starts.

struct ScriptedKey {
  int frame, device;
  uint32_t scanCode;
  bool down;
};
// A ring: head is the oldest event and the next one goes to (head + count) % INPUT_BUFFER_EVENTS.
// With head 98 and count 3 that is 101 % 100, slot 1.
struct DeviceBuffer {
  InputEvent events[INPUT_BUFFER_EVENTS];
  int head, count;
};
std::deque<ScriptedKey> s_Script;  // keys still to come, sorted by frame, stable; delivered ones are dropped
std::vector<DeviceBuffer> s_Buffers;
ActionBinding s_Bindings[32];
int s_BindingCount = 0;

void Deliver(const ScriptedKey& key) {
  // An Escape press also reaches the window as a key message. This comes before the device check,
  // so it happens even for a device number that is not attached.
  if (key.scanCode == static_cast<uint32_t>(HeadlessKey::Escape) && key.down && PlatformCurrentWindow())
    PlatformPostMessage(PlatformCurrentWindow(), MSG_KEYDOWN, KEY_ESCAPE, 0);
  if (key.device < 0 || key.device >= static_cast<int>(s_Buffers.size())) return;
  DeviceBuffer& b = s_Buffers[key.device];
  // A key bound to several actions gives one event per binding, in binding order; an unbound key
  // gives none.
  for (int i = 0; i < s_BindingCount; ++i) {
    if (s_Bindings[i].scanCode != key.scanCode) continue;
    if (b.count == INPUT_BUFFER_EVENTS) return;  // a full buffer loses what comes next
    b.events[(b.head + b.count) % INPUT_BUFFER_EVENTS] = InputEvent{s_Bindings[i].appId, key.down ? 0x80 : 0};
    ++b.count;
  }
}

const InputBackend kInput = {
    [](const ActionBinding* bindings, int count) {
      // Bindings past the table's 32 entries are dropped.
      s_BindingCount = std::min(count, static_cast<int>(sizeof s_Bindings / sizeof s_Bindings[0]));
      std::copy(bindings, bindings + s_BindingCount, s_Bindings);
      int devices = s_Options.keyboards;
      // Opening again discards events not yet read. With keyboards at -1 there are no buffers, and
      // the open reports failure instead of zero devices.
      s_Buffers.assign(devices > 0 ? devices : 0, DeviceBuffer{});
      HeadlessRecord(RecordKind::Input, "open", -1, "", devices);
      return devices < 0 ? -1 : devices;
    },
    [] {
      ++s_Frame;
      s_FrameOpen = true;
      HeadlessDeviceBeginFrame();
      // The script is sorted by frame, so the loop can stop at the first later key. The <= picks
      // up keys scripted late: one added for frame 3 while frame 5 runs arrives when frame 6
      // starts.
      while (!s_Script.empty() && s_Script.front().frame <= s_Frame) {
        Deliver(s_Script.front());
        s_Script.pop_front();
      }
      return true;
    },
    [](int device, InputEvent* out) {
      if (device < 0 || device >= static_cast<int>(s_Buffers.size())) return false;
      DeviceBuffer& b = s_Buffers[device];
      if (b.count == 0) return false;
      *out = b.events[b.head];
      b.head = (b.head + 1) % INPUT_BUFFER_EVENTS;
      --b.count;
      return true;
    },
    [] {
      // With no buffers left, later reads fail their range check and return false. Scripted keys
      // stay queued.
      s_Buffers.clear();
      HeadlessRecord(RecordKind::Input, "close");
    },
};

// Sound: every call logged; without a real mixer a file loads when it passes the mixer's check.

struct SoundEntry {
  bool used;
  Sound* handle;
  char path[200];
};
// Remembers each loaded sound's path, so later calls on its handle can be logged with the file.
// When all 64 entries are taken, a real mixer still loads the sound but its later records carry an
// empty path; without a mixer the load fails, as there is no entry to serve as its handle.
SoundEntry s_Sounds[64];

const SoundEntry* EntryOf(Sound* sound) {
  for (const SoundEntry& e : s_Sounds)
    if (e.used && e.handle == sound) return &e;
  return nullptr;
}
const char* PathOf(Sound* sound) {
  const SoundEntry* e = EntryOf(sound);
  return e ? e->path : "";
}
// A call on one sound: named by the slot that holds it and its file.
void LogSound(const char* op, Sound* sound) {
  HeadlessRecord(RecordKind::Sound, op, RecordSoundSlot(s_Options.slots, sound), PathOf(sound), kRecordNoValue, sound);
}

// Without a real mixer a file passes the mixer's own check, so it loads here exactly when it would there.
bool PassesMixerCheck(const char* path, bool isMidi) {
  // The bytes and the tune are thrown away; only the verdict counts.
  std::vector<unsigned char> bytes;
  MidiTune tune;
  return ReadSoundFile(path, isMidi, &bytes, &tune);
}

const AudioBackend kAudio = {
    [] {
      bool ok = s_Options.audio ? s_Options.audio->open() : true;
      HeadlessRecord(RecordKind::Sound, "open", -1, "", ok ? kRecordNoValue : -1);
      return ok;
    },
    [](const char* path, bool isMidi) -> Sound* {
      SoundEntry* slot = nullptr;
      for (SoundEntry& e : s_Sounds)
        if (!e.used) {
          slot = &e;
          break;
        }
      // Without a mixer the handle is the address of the free table entry. It serves only as an
      // identity, and a later load may get the same one once the entry is freed.
      Sound* handle = nullptr;
      if (s_Options.audio)
        handle = s_Options.audio->load(path, isMidi);
      else if (slot && PassesMixerCheck(path, isMidi))
        handle = reinterpret_cast<Sound*>(slot);
      // Failed loads are recorded too, with the value -1 and a null handle.
      HeadlessRecord(RecordKind::Sound, "load", -1, path, handle ? kRecordNoValue : -1, handle);
      if (handle && slot) {
        slot->used = true;
        slot->handle = handle;
        CopyText(slot->path, sizeof slot->path, path);
      }
      return handle;
    },
    [](Sound* sound) {
      // Logged first, because the path is found through the entry that is given up below.
      LogSound("free", sound);
      if (s_Options.audio) s_Options.audio->free(sound);
      for (SoundEntry& e : s_Sounds)
        if (e.used && e.handle == sound) e.used = false;
    },
    [](Sound* sound) {
      LogSound("play-music", sound);
      if (s_Options.audio) s_Options.audio->playMusic(sound);
    },
    [](Sound* sound) {
      LogSound("play-effect", sound);
      if (s_Options.audio) s_Options.audio->playEffect(sound);
    },
    [] {
      HeadlessRecord(RecordKind::Sound, "stop-all");
      if (s_Options.audio) s_Options.audio->stopAll();
    },
    [] {
      HeadlessRecord(RecordKind::Sound, "close");
      if (s_Options.audio) s_Options.audio->close();
    },
    // The movie's sound track: heard only through a real mixer.
    [](const int16_t* pcm, int frames) {
      // A mixer may leave queueStream null; -1 is also what the SDL mixer returns when it has no
      // device.
      return s_Options.audio && s_Options.audio->queueStream ? s_Options.audio->queueStream(pcm, frames) : -1;
    },
};

// Movie: the FFmpeg player (timed by the virtual clock), logged; its sound track goes to the audio service.

const MovieBackend* s_Movie = nullptr;
// The path of the latest open, even a failed one; records of later movie calls use it whichever
// movie they name.
char s_MoviePath[200];

void LogMovie(const char* op, Movie* movie) {
  HeadlessRecord(RecordKind::Movie, op, -1, s_MoviePath, kRecordNoValue, movie);
}

const MovieBackend kMovie = {
    [](const char* path) {
      Movie* movie = s_Movie->open(path);
      CopyText(s_MoviePath, sizeof s_MoviePath, path);
      HeadlessRecord(RecordKind::Movie, "open", -1, path, movie ? kRecordNoValue : -1, movie);
      return movie;
    },
    [](Movie* movie) {
      LogMovie("run", movie);
      s_Movie->run(movie);
    },
    [](Movie* movie) {
      LogMovie("stop", movie);
      s_Movie->stop(movie);
    },
    [](Movie* movie, bool visible) {
      LogMovie(visible ? "show" : "hide", movie);
      s_Movie->setVisible(movie, visible);
    },
    [](Movie* movie, int32_t* code) {
      bool got = s_Movie->getEvent(movie, code);
      // The code is read only when an event was reported, and polls that find nothing are not
      // logged.
      if (got) HeadlessRecord(RecordKind::Movie, "event", -1, s_MoviePath, *code, movie);
      return got;
    },
    [](Movie* movie) {
      LogMovie("release", movie);
      s_Movie->release(movie);
    },
};

// Files: the real atomic writer, logged.

const FileBackend kFiles = {
    [](const char* path, const void* data, size_t size) {
      bool ok = WriteFileAtomicPosix(path, data, size);
      // Recording formats text and may allocate, either of which can change errno, so the writer's
      // value is kept for the caller.
      int why = errno;
      HeadlessRecord(RecordKind::File, "write", -1, path, ok ? static_cast<int64_t>(size) : -1);
      errno = why;
      return ok;
    },
};

}  // namespace

void HeadlessRecord(RecordKind kind, const char* op, int slot, const char* text, int64_t value, const void* handle) {
  GameRecord& r = s_Records.emplace_back();
  // Stays -1 for everything recorded before the first keyboard read.
  r.frame = s_Frame;
  r.kind = kind;
  CopyText(r.op, sizeof r.op, op);
  r.slot = slot;
  CopyText(r.text, sizeof r.text, text);
  r.value = value;
  r.handle = handle;
}

const RecordSlots& HeadlessSlots() { return s_Options.slots; }

void InstallHeadlessBackend(const HeadlessOptions& options) {
  // The struct is copied, but the mixer and the hook context are kept as pointers and must outlive
  // their use here.
  s_Options = options;
  s_Records.clear();
  // Room for 4096 records before the vector has to move them.
  s_Records.reserve(4096);
  s_Title[0] = 0;
  s_Now = options.startTimeMs;
  s_Frame = -1;
  s_FrameOpen = false;
  s_LoopStarted = false;
  s_Script.clear();
  s_Buffers.clear();
  s_BindingCount = 0;
  // Clearing the flag is enough, since the lookups skip unused entries and a load overwrites the
  // rest.
  for (SoundEntry& e : s_Sounds) e.used = false;
  s_MoviePath[0] = 0;
  s_Movie = FfmpegMovieBackend();
  HeadlessDeviceInstall(options.noDevice, options.rasterize);

  InstallWindowBackend(&kWindow);
  InstallClockBackend(&kClock);
  InstallDeviceBackend(HeadlessDeviceBackend());
  InstallInputBackend(&kInput);
  InstallAudioBackend(&kAudio);
  // Without a movie player a null service goes in, because kMovie's functions call through s_Movie
  // unchecked.
  InstallMovieBackend(s_Movie ? &kMovie : nullptr);
  InstallFileBackend(&kFiles);
}

int HeadlessFrame() { return s_Frame; }

void HeadlessScriptKey(int frame, int device, HeadlessKey key, bool down) {
  ScriptedKey k{frame, device, static_cast<uint32_t>(key), down};
  // upper_bound inserts after keys of the same frame, so a press and a release both scripted for
  // frame 5 arrive in the order they were scripted.
  auto at = std::upper_bound(s_Script.begin(), s_Script.end(), k,
                             [](const ScriptedKey& a, const ScriptedKey& b) { return a.frame < b.frame; });
  s_Script.insert(at, k);
}

bool HeadlessKeyFromName(const char* name, HeadlessKey* out) {
  static constexpr struct {
    const char* name;
    HeadlessKey key;
  } kNames[] = {
      {"left", HeadlessKey::Left},   {"right", HeadlessKey::Right},   {"up", HeadlessKey::Up},
      {"down", HeadlessKey::Down},   {"return", HeadlessKey::Return}, {"escape", HeadlessKey::Escape},
      {"space", HeadlessKey::Space}, {"z", HeadlessKey::Z},           {"x", HeadlessKey::X},
      {"c", HeadlessKey::C},         {"s", HeadlessKey::S},
  };
  // Names match exactly, case included: "Left" is not found. On failure *out is left as it was.
  for (const auto& k : kNames)
    if (std::strcmp(k.name, name) == 0) {
      *out = k.key;
      return true;
    }
  return false;
}

size_t HeadlessRecordCount() { return s_Records.size(); }
void HeadlessClearRecords() { s_Records.clear(); }
// The index must be below the count. The reference holds until the records are cleared or the list
// grows past its capacity.
const GameRecord& HeadlessRecordAt(size_t index) { return s_Records[index]; }
const char* HeadlessWindowTitle() { return s_Title; }
