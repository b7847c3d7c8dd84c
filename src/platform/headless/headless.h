// The headless backend: no window, a virtual clock, scripted keys and answers, and a record of everything
// the game asked of the platform (boxes, debugger output, sounds, file writes, titles, draws), for tests
// and the headless runner (game_record.h). Everything runs on the game's thread; nothing here waits.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/backend.h"
#include "platform/headless/game_record.h"
#include "platform/msgbox.h"

// Keys by their keyboard scan codes, as the game binds its actions to them.
enum class HeadlessKey : uint32_t {
  Left = 0xCB,
  Right = 0xCD,
  Up = 0xC8,
  Down = 0xD0,
  Return = 0x1C,
  Escape = 0x01,
  Space = 0x39,
  Z = 0x2C,
  X = 0x2D,
  C = 0x2E,
  S = 0x1F,
};
// "left" "right" "up" "down" "return" "escape" "space" "z" "x" "c" "s"; false for any other name.
bool HeadlessKeyFromName(const char* name, HeadlessKey* out);

struct HeadlessOptions {
  uint32_t startTimeMs = 0;             // the clock's first reading; it wraps at 32 bits
  int64_t calendarSeconds = 0;          // the calendar time, which seeds the random generator
  int answer = ANSWER_NO;               // the answer to the start-up question
  int keyboards = 1;                    // attached keyboards; -1: the input system cannot be opened
  bool failWindow = false;              // the native window cannot be created
  bool noDevice = false;                // no device of any kind can be created
  bool rasterize = true;                // false: draws are recorded and counted but leave no pixels (faster)
  const AudioBackend* audio = nullptr;  // a real mixer to log around; null: files only checked, as it checks them
  RecordSlots slots;                    // the game's slot tables, which name the sounds and textures recorded
  // Called on the game's thread: once when the message loop first looks at an empty queue (start-up is
  // over, no frame has run), and at the sleep that ends each frame.
  void (*loopStarted)(void* context) = nullptr;
  void (*frameEnded)(int frame, void* context) = nullptr;
  void* hookContext = nullptr;
};

// Installs every service (window, clock, device, input, audio, movie, files) and clears all records.
void InstallHeadlessBackend(const HeadlessOptions& options);

// Frames are numbered from 0; a frame starts when the shell reads the keyboard state. -1 before the first.
int HeadlessFrame();
// Queues a key event for the start of that frame (or the next frame to start, if it has already started).
void HeadlessScriptKey(int frame, int device, HeadlessKey key, bool down);
// The next n presents fail (negative result), as a lost device would.
void HeadlessFailPresents(int n);

// What the game did through the platform since install or the last clear, in order (game_record.h).
size_t HeadlessRecordCount();
const GameRecord& HeadlessRecordAt(size_t index);
// Forgets every record kept so far (a long run keeps its log from growing).
void HeadlessClearRecords();
// The current window title (UTF-8), "" before the window exists.
const char* HeadlessWindowTitle();

// Draw recording: off until turned on; each frame's start empties the list.
void HeadlessRecordDraws(bool on);
size_t HeadlessDrawCount();
const DrawRecord& HeadlessDrawAt(size_t index);
int HeadlessPresentCount();  // successful and failed presents since install
