// Test harness: the whole game (WinMain) on the headless backend, paused between frames so a test can set
// globals, script keys, run frames and inspect what the game did.
//
//   class MyTest : public GameTest {};
//   TEST_F(MyTest, Something) {
//     ASSERT_TRUE(game.Start());          // start-up done, paused before frame 0
//     g_FrameNo = SCENE_STAGE;                      // or game.Set("g_StageNo", "3")
//     game.Press(HeadlessKey::Return);     // down at the start of the next frame
//     game.RunFrames(5);
//     EXPECT_EQ(game.DebugLines().size(), 0u);
//   }
//
// Before Start(), game.Options() sets the clock's start, the seed, the answer, the keyboards, failures to
// simulate and a real mixer (Options().audio = SdlMixerAudioBackend()) to log around.
// Frames are numbered from 0. While the game is paused (between calls) the test thread may read and write
// any game state or call game routines directly. Texts of the game (boxes, debugger output) come back in
// Shift-JIS, so they compare with the tests' own string literals.
#pragma once
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/records.h"

class HeadlessGame {
 public:
  HeadlessGame();   // puts the game back as the program starts (ResetGameState)
  ~HeadlessGame();  // closes the window and lets the program shut down
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Options for Start() (the hooks are the harness's own).
  HeadlessOptions& Options() { return options_; }
  // Runs start-up. True when the message loop was reached (paused before frame 0); false when WinMain
  // returned during start-up (ExitCode() then holds its result).
  bool Start();
  // Runs up to n frames (message handling in between, as the loop does); returns the frames run, fewer
  // when the program ended.
  int RunFrames(int n);
  // Runs frames until done() holds after a frame or maxFrames have run; returns the frames run.
  int RunUntil(const std::function<bool()>& done, int maxFrames);
  // Posts a close to the window (as the window manager would) and runs the program to its end.
  int Close();
  bool Running() const { return started_ && !ended_; }
  bool Ended() const { return ended_; }
  int ExitCode() const { return exitCode_; }
  int NextFrame() const { return HeadlessFrame() + 1; }

  // Key events, delivered when the frame starts (device: which keyboard).
  void Press(HeadlessKey key, int device = 0) { KeyAt(NextFrame(), key, true, device); }
  void Release(HeadlessKey key, int device = 0) { KeyAt(NextFrame(), key, false, device); }
  void KeyAt(int frame, HeadlessKey key, bool down, int device = 0) { HeadlessScriptKey(frame, device, key, down); }

  // Globals by registered name ("g_Name" or "g_Name[3]"); a bad name or value fails the test.
  void Set(const std::string& name, const std::string& value);
  std::string Get(const std::string& name) const;

  // Everything recorded (game_record.h), in order; or only one kind.
  std::vector<GameRecord> Records() const;
  std::vector<GameRecord> Records(RecordKind kind) const;
  std::vector<std::string> ErrorBoxes() const;  // the texts, Shift-JIS
  std::vector<std::string> DebugLines() const;  // Shift-JIS, one per message
  std::vector<std::string> Titles() const;      // every title set, the window's first included
  std::vector<std::string> Sounds() const;      // the sound records' text forms (records.h: Played(slot))
  std::vector<std::string> FileWrites() const;  // the paths written

  // Draws of the last frame (turn recording on first).
  void RecordDraws(bool on = true) { HeadlessRecordDraws(on); }
  std::vector<DrawRecord> Draws() const;
  // The frame the reference device last presented, 640x480 ARGB; null until it has presented one.
  const uint32_t* FrontBuffer() const;
  uint32_t Pixel(int x, int y) const;  // of the front buffer; fails the test without one

 private:
  static void LoopStarted(void* self);
  static void FrameEnded(int frame, void* self);
  void PauseGame();   // on the game's thread
  void ResumeGame();  // on the test's thread

  HeadlessOptions options_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable turn_;
  bool gameTurn_ = false;
  bool started_ = false;
  bool ended_ = false;
  int exitCode_ = 0;
  int budget_ = 0;
  int framesRun_ = 0;
};

// The usual fixture: a temporary game folder and a game that is not started yet.
class GameTest : public ::testing::Test {
 protected:
  TempGameDir dir;
  HeadlessGame game;
};

// The smallest files the loaders accept: a 1x1 opaque red PNG, a WAV without samples.
void WriteTinyPng(const std::string& path);
void WriteEmptyWav(const std::string& path);

// Shift-JIS <-> UTF-8 for comparing texts.
std::string ToSjis(const std::string& utf8);
std::string ToUtf8(const std::string& sjis);
