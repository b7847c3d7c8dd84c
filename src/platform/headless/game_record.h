// The one vocabulary for what the game did through the platform: the headless backend keeps these records,
// pellox-headless --log prints their text form, and the tests' recording platform keeps the same ones.
//
// Text form: KIND[ OP][ SLOT][ TEXT][ VALUE], each part only where the record has one:
//   sound play-effect 7 wav/w_bund.wav      sound load wav/chg.wav      sound load wav/gone.wav -1
//   sound stop-all                          error ERROR 8 音ファイルのロードに失敗
//   file write text/menu/clearC.txt 60      debug ソフトウェアデバイス
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/backend.h"

enum class RecordKind : uint8_t {
  Question,  // text: the start-up question; op: its caption; value: the answer
  Error,     // text: the error box's message; op: its caption
  Debug,     // text: the debugger output
  Title,     // text: the window title
  Window,    // op: "create" (text: the title), "destroy"
  Device,    // op: "create", "release"
  Texture,   // op: "load" (text: the path; value: the result when it failed), "release"
  Input,     // op: "open" (value: the devices), "close"
  Sound,     // op: "open", "load", "free", "play-music", "play-effect", "stop-all", "close"; text: the
             //     sound's file where it has one; value -1: the open or load failed. A load has no slot yet:
             //     the game puts what it gets into one afterwards.
  Movie,     // op: "open" (value -1: failed), "run", "stop", "show", "hide", "event" (value: the code),
             //     "release"; text: the movie's file
  File,      // op: "write"; text: the path; value: the bytes written, -1 when the write failed
};
// "question" "error" "debug" "title" "window" "device" "texture" "input" "sound" "movie" "file"
const char* RecordKindName(RecordKind kind);

constexpr int64_t kRecordNoValue = INT64_MIN;

// One thing the game did, in order.
struct GameRecord {
  int frame = -1;  // the frame it happened in; -1 during start-up, or where frames are not counted
  RecordKind kind = RecordKind::Debug;
  char op[32] = "";                // what happened, as listed above ("" where the kind says it all)
  int slot = -1;                   // the sound or texture slot holding the sound or texture at the call; <0 none
  char text[256] = "";             // UTF-8, cut to fit
  int64_t value = kRecordNoValue;  // what the call reported, as listed above
  const void* handle = nullptr;    // the Sound*, Texture* or Movie* concerned
};
// Fills a record; null texts are empty.
GameRecord MakeRecord(RecordKind kind, const char* op, int slot = -1, const char* text = "",
                      int64_t value = kRecordNoValue, const void* handle = nullptr);
// Writes the text form (one line: without the frame, a trailing newline of the text left off); returns the
// length it needed, as snprintf does.
int FormatRecord(const GameRecord& record, char* out, size_t size);

// One draw: a clear or a quad, with the state it was drawn in.
struct DrawRecord {
  bool clear;  // a clear of the back buffer (colour in clearColour) rather than a quad
  uint32_t clearColour;
  int slot;            // the texture slot holding the bound texture; -1 none bound, -2 held by no slot
  QuadVertex quad[4];  // top-left, top-right, bottom-right, bottom-left
  DeviceState state;   // texture, blend and alpha-op state the quad was drawn with
};

// The game's slot tables, which name a sound or a texture by the slot that holds it. The platform cannot
// see them: the program that runs the game hands them to whoever records.
struct RecordSlots {
  Sound* const* sounds = nullptr;
  int soundCount = 0;
  Texture* const* textures = nullptr;
  int textureCount = 0;
};
int RecordSoundSlot(const RecordSlots& slots, const Sound* sound);        // -1: in no slot
int RecordTextureSlot(const RecordSlots& slots, const Texture* texture);  // -1: null; -2: in no slot
