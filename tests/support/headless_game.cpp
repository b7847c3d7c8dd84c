// The harness: WinMain on its own thread, handing control back to the test at every frame's end.
#include "support/headless_game.h"

#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/soft/soft_device.h"
#include "platform/text.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/win_main.h"

void WriteTinyPng(const std::string& path) {
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
      0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9,
      0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

void WriteEmptyWav(const std::string& path) {
  static const unsigned char kWav[] = {'R', 'I', 'F', 'F', 36, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                       ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x44, 0xAC, 0,   0,   0x88, 0x58,
                                       1,   0,   2,   0,   16, 0, 'd', 'a', 't', 'a',  0,    0,   0,   0};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kWav), sizeof kWav);
}

// The buffer allows two bytes for each input byte and a terminator; the string is then cut to the
// length the converter returns.
std::string ToSjis(const std::string& utf8) {
  std::string out(utf8.size() * 2 + 1, '\0');
  out.resize(Utf8ToSjis(utf8.c_str(), out.data(), out.size()));
  return out;
}

// Three bytes for each input byte are needed: a half-width katakana is one byte in Shift-JIS and
// three in UTF-8.
std::string ToUtf8(const std::string& sjis) {
  std::string out(sjis.size() * 3 + 1, '\0');
  out.resize(SjisToUtf8(sjis.c_str(), out.data(), out.size()));
  return out;
}

// The game's state is global and outlives the object, so each game starts by resetting what an
// earlier one left.
HeadlessGame::HeadlessGame() { ResetGameState(); }

// Close comes first because the game thread is parked waiting for its turn, and a join would wait
// forever. The join is needed even when the game has ended by itself, since destroying a joinable
// std::thread terminates the process.
HeadlessGame::~HeadlessGame() {
  if (started_) {
    Close();
    thread_.join();
  }
}

// Runs on the game thread. gameTurn_ says which side may run: this hands the turn to the test and
// sleeps until ResumeGame gives it back. The predicate guards against spurious wakeups.
void HeadlessGame::PauseGame() {
  std::unique_lock lock(mutex_);
  gameTurn_ = false;
  turn_.notify_all();
  turn_.wait(lock, [this] { return gameTurn_; });
}

// The counterpart on the test's thread, which returns when the game pauses or its thread ends.
// Since one side sleeps while the other runs, a test can read and write the game's globals between
// calls without a lock.
void HeadlessGame::ResumeGame() {
  std::unique_lock lock(mutex_);
  gameTurn_ = true;
  turn_.notify_all();
  turn_.wait(lock, [this] { return !gameTurn_; });
}

// Parks the game as its loop starts, so that Start can return and the test can set globals before
// it asks for frames.
void HeadlessGame::LoopStarted(void* self) { static_cast<HeadlessGame*>(self)->PauseGame(); }

// Called on the game thread. With a budget of 3 the count goes 2, 1, 0, and the third frame's end
// pauses the game.
void HeadlessGame::FrameEnded(int, void* self) {
  auto* game = static_cast<HeadlessGame*>(self);
  ++game->framesRun_;
  if (--game->budget_ <= 0) game->PauseGame();
}

// A second call starts nothing and only tells whether the game is still running. False after a
// first call means that WinMain returned before its loop paused.
bool HeadlessGame::Start() {
  if (started_) return !ended_;
  // A program before this one in the process may have left its window and messages (a quit with the
  // window alive): clear them out with no hooks installed.
  InstallHeadlessBackend(HeadlessOptions{});
  if (WindowHandle w = PlatformCurrentWindow()) PlatformDestroyWindow(w);
  // Peeking only looks at a message and PlatformGetMessage takes it out, so the loop ends with an
  // empty queue.
  for (Message m; PlatformPeekMessage(&m);) PlatformGetMessage(&m);

  options_.slots = RecordSlots{g_Segments, kSoundSlots, g_Textures, kTextureSlots};
  options_.loopStarted = LoopStarted;
  options_.frameEnded = FrameEnded;
  options_.hookContext = this;
  InstallHeadlessBackend(options_);
  started_ = true;
  // Set before the thread exists; otherwise the wait below could find the turn already with the
  // test and return before the game has started.
  gameTurn_ = true;
  thread_ = std::thread([this] {
    int code = WinMain(nullptr, nullptr, nullptr, 1);
    // SDL keeps its error text per thread and frees it only for threads it started itself.
    SDL_TLSCleanup();
    // Ending gives the turn to the test for good. ended_ and the exit code are set under the same
    // lock, so whoever wakes sees both.
    std::lock_guard lock(mutex_);
    exitCode_ = code;
    ended_ = true;
    gameTurn_ = false;
    turn_.notify_all();
  });
  std::unique_lock lock(mutex_);
  turn_.wait(lock, [this] { return !gameTurn_; });
  return !ended_;
}

// Returns the frames really run, which is fewer than n when the game ends on the way and 0 when it
// is not running.
int HeadlessGame::RunFrames(int n) {
  if (!Running() || n <= 0) return 0;
  int before = framesRun_;
  budget_ = n;
  ResumeGame();
  return framesRun_ - before;
}

// The condition is checked only after a frame, so one frame runs even if it already holds. The
// result does not tell whether it was met: a return of maxFrames can mean either, so callers check
// again.
int HeadlessGame::RunUntil(const std::function<bool()>& done, int maxFrames) {
  int run = 0;
  while (run < maxFrames && Running()) {
    run += RunFrames(1);
    if (done()) break;
  }
  return run;
}

int HeadlessGame::Close() {
  if (!Running()) return exitCode_;
  if (WindowHandle w = PlatformCurrentWindow()) PlatformPostMessage(w, MSG_CLOSE, 0, 0);
  // The game must go on running to take the close message from its queue. The huge budget keeps
  // FrameEnded from pausing it, and the loop resumes it again should it pause for another reason.
  while (!ended_) {
    budget_ = INT_MAX;
    ResumeGame();
  }
  return exitCode_;
}

// A failed write marks the test as failed but does not stop it.
void HeadlessGame::Set(const std::string& name, const std::string& value) {
  if (!WriteGlobalText(name.c_str(), value.c_str())) ADD_FAILURE() << "cannot set " << name << " = " << value;
}

std::string HeadlessGame::Get(const std::string& name) const {
  char text[64];
  if (!ReadGlobalText(name.c_str(), text, sizeof text)) {
    ADD_FAILURE() << "no global " << name;
    return "";
  }
  return text;
}

std::vector<GameRecord> HeadlessGame::Records() const {
  std::vector<GameRecord> out;
  for (size_t i = 0; i < HeadlessRecordCount(); ++i) out.push_back(HeadlessRecordAt(i));
  return out;
}

std::vector<GameRecord> HeadlessGame::Records(RecordKind kind) const {
  std::vector<GameRecord> out;
  for (size_t i = 0; i < HeadlessRecordCount(); ++i)
    if (HeadlessRecordAt(i).kind == kind) out.push_back(HeadlessRecordAt(i));
  return out;
}

// Record text is UTF-8, while the literals that tests compare with are Shift-JIS, hence the
// conversion.
std::vector<std::string> HeadlessGame::ErrorBoxes() const {
  std::vector<std::string> out;
  for (const GameRecord& r : Records(RecordKind::Error)) out.push_back(ToSjis(r.text));
  return out;
}

std::vector<std::string> HeadlessGame::DebugLines() const {
  std::vector<std::string> out;
  for (const GameRecord& r : Records(RecordKind::Debug)) out.push_back(ToSjis(r.text));
  return out;
}

// The creation of a window counts as its first title, followed by the later changes in order.
// These texts stay in UTF-8.
std::vector<std::string> HeadlessGame::Titles() const {
  std::vector<std::string> out;
  for (const GameRecord& r : Records())
    if (r.kind == RecordKind::Title || (r.kind == RecordKind::Window && !std::strcmp(r.op, "create")))
      out.push_back(r.text);
  return out;
}

std::vector<std::string> HeadlessGame::Sounds() const {
  std::vector<std::string> out;
  for (const GameRecord& r : Records(RecordKind::Sound)) out.push_back(RecordText(r));
  return out;
}

std::vector<std::string> HeadlessGame::FileWrites() const {
  std::vector<std::string> out;
  for (const GameRecord& r : Records(RecordKind::File)) out.push_back(r.text);
  return out;
}

std::vector<DrawRecord> HeadlessGame::Draws() const {
  std::vector<DrawRecord> out;
  for (size_t i = 0; i < HeadlessDrawCount(); ++i) out.push_back(HeadlessDrawAt(i));
  return out;
}

const uint32_t* HeadlessGame::FrontBuffer() const { return SoftDeviceFrontBuffer(); }

// Both checks come before the index, which counts row by row: (3, 2) is entry 2 * SCREEN_WIDTH +
// 3. The 0 returned on failure could also be a real pixel, so the failure mark tells them apart.
uint32_t HeadlessGame::Pixel(int x, int y) const {
  const uint32_t* front = FrontBuffer();
  if (!front) {
    ADD_FAILURE() << "the reference device has presented no frame";
    return 0;
  }
  if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) {
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the screen";
    return 0;
  }
  return front[y * SCREEN_WIDTH + x];
}
