// pellox-headless: the whole game on the headless backend, frame by frame, with scripted keys, set and
// watched globals, PNG frames and a log of what the game did.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/image.h"
#include "platform/common/program_folder.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/soft/soft_device.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/sound.h"
#include "shell/win_main.h"

namespace {

// Turns the command line into backend options and a description of the run, installs the headless
// backend and hands control to WinMain. From there the work is done in two callbacks: LoopStarted
// applies the chosen globals, and FrameEnded prints the log and watched values, writes pictures
// and asks the window to close at the frame limit. Both read the shared s_Run, which main fills
// first. The order in main matters: the backend is installed before keys are scripted, and the
// caller's relative paths are dealt with before the working folder changes.
const char kUsage[] =
    "usage: pellox-headless [options]\n"
    "Runs the game without a window on a virtual clock (10 ms per frame), from the logo scene.\n"
    "Frames are numbered from 0: the first frame the game runs is frame 0.\n"
    "  --dir DIR            game folder (img/ wav/ mid/ mov/ text/); default: this program's folder\n"
    "  --answer yes|no      answer to the full-screen question; default no\n"
    "  --frames N           after N frames close the window (the game then shuts down as usual)\n"
    "  --keys FILE          key events, lines 'FRAME KEY down|up'; KEY one of left right up down return\n"
    "                       escape space z x c s; blank lines and # comments allowed\n"
    "  --seed N             calendar seconds, which seed the random generator; default 0\n"
    "  --set NAME=VALUE     set a global (g_Name, g_Name[i], g_Name[i].field, g_Name[i].field[j]) before\n"
    "                       the first frame; repeatable\n"
    "  --watch NAME,...     print 'FRAME NAME=VALUE ...' after every frame\n"
    "  --png FRAME:PATH     write that frame as presented, as PNG; repeatable\n"
    "  --log                print every error box, debugger message, sound call and file write as\n"
    "                       'FRAME KIND [OP] [SLOT] [TEXT] [VALUE]' (FRAME -1: during start-up), e.g.\n"
    "                       '12 sound play-effect 7 wav/w_bund.wav', '223 file write text/menu/clearC.txt 60'\n"
    "  --mixer              load and play the sounds through the real mixer (SDL_AUDIODRIVER, dummy\n"
    "                       unless set) instead of checking their headers only\n"
    "  --draw-threads N     draw each frame on N threads (1 to 16); default: one a processor. Runs side\n"
    "                       by side draw cheaper on one each\n"
    "Exits with the game's exit code; 2 on a usage error.\n";

// Both halves stay text, because the same pair goes to WriteGlobalText twice: as a trial while the
// options are parsed, and for the run itself in LoopStarted.
struct Setting {
  std::string name, value;
};
// main may rewrite path to go through an open folder descriptor, so messages show given instead.
struct PngFrame {
  int frame;
  std::string path, given;  // where it is written; as the caller gave it
};

// Filled while main parses and read by the callbacks, which ignore their void* argument. A frames
// value of -1 means no limit, and 0 closes the window as the loop starts.
struct Run {
  int frames = -1;
  std::vector<Setting> settings;
  std::vector<std::string> watch;
  std::vector<PngFrame> pngs;
  bool log = false;
} s_Run;

// Does not return, so code after a failed check may rely on what was checked.
[[noreturn]] void Usage(const char* problem, const char* detail = "") {
  std::fprintf(stderr, "pellox-headless: %s%s\n%s", problem, detail, kUsage);
  std::exit(2);
}

// Accepts a decimal number only if it fills the text to its end and lies in lo..hi, both included.
// "12x" stops at the x, and an empty text leaves end at its start, so both are refused. *out is
// written only on success.
bool ParseInt(const char* text, long long lo, long long hi, long long* out) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would make
  // a good number fail.
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != 0 || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Turns each line with content into one scripted key event: "30 left down" presses left at frame
// 30. main calls it before entering the game folder, so a relative path counts from the caller's
// folder. A malformed line ends the program with code 2.
void ReadKeys(const char* path) {
  // Read like the game's own files: only a regular file within its bound, so a FIFO, a device or an endless
  // file in its place is refused instead of read for ever.
  std::FILE* f = OpenFileForReading(path, FileKind::KeyScript, "r");
  if (!f) {
    const std::string why = WhyNotReadable(path, FileKind::KeyScript);
    Usage("cannot read the key file ", (std::string(path) + ": " + (why.empty() ? "cannot be read" : why)).c_str());
  }
  char line[256];
  int lineNo = 0;
  while (std::fgets(line, sizeof line, f)) {
    ++lineNo;
    // Cutting at the # also allows a comment after an event: "5 z up # note" leaves "5 z up ".
    if (char* hash = std::strchr(line, '#')) *hash = 0;
    char key[32], dir[32], extra[2];
    long long frame;
    char frameText[32];
    // Each width is one less than its buffer, leaving room for the terminator. The fourth field
    // exists only to catch a surplus word: it makes n 4, which the test below refuses.
    int n = std::sscanf(line, "%31s %31s %31s %1s", frameText, key, dir, extra);
    // On a blank line sscanf returns EOF, which is negative.
    if (n <= 0) continue;
    HeadlessKey k;
    // n is tested first because with fewer than three fields some of the buffers were never
    // filled.
    if (n != 3 || !ParseInt(frameText, 0, INT32_MAX, &frame) || !HeadlessKeyFromName(key, &k) ||
        (std::strcmp(dir, "down") != 0 && std::strcmp(dir, "up") != 0)) {
      std::fprintf(stderr, "pellox-headless: %s:%d: expected 'FRAME KEY down|up'\n", path, lineNo);
      std::fclose(f);
      std::exit(2);
    }
    HeadlessScriptKey(static_cast<int>(frame), 0, k, std::strcmp(dir, "down") == 0);
  }
  std::fclose(f);
}

// Prints what was logged since the last call and forgets it, so a run of any length keeps its memory.
void PrintLog() {
  // Without --log the loop ends at once, but the clear below still runs, so records do not pile up
  // in a silent run either.
  for (size_t i = 0; s_Run.log && i < HeadlessRecordCount(); ++i) {
    const GameRecord& r = HeadlessRecordAt(i);
    // Records of other kinds are not printed, yet the clear drops them with the rest.
    if (r.kind != RecordKind::Error && r.kind != RecordKind::Debug && r.kind != RecordKind::Sound &&
        r.kind != RecordKind::File)
      continue;
    char line[512];
    FormatRecord(r, line, sizeof line);
    std::printf("%d %s\n", r.frame, line);
  }
  HeadlessClearRecords();
}

// Posts a message instead of ending the process, so the game goes through its own shutdown and
// WinMain can return its exit code. Does nothing when there is no window.
void CloseWindow() {
  if (WindowHandle w = PlatformCurrentWindow()) PlatformPostMessage(w, MSG_CLOSE, 0, 0);
}

// Settings are written in command-line order, so the later of two for the same global wins. A
// limit of 0 has to be handled here, since FrameEnded first runs when a frame is already over.
void LoopStarted(void*) {
  for (const Setting& s : s_Run.settings) WriteGlobalText(s.name.c_str(), s.value.c_str());
  if (s_Run.frames == 0) CloseWindow();
}

void FrameEnded(int frame, void*) {
  PrintLog();
  if (!s_Run.watch.empty()) {
    std::printf("%d", frame);
    for (const std::string& name : s_Run.watch) {
      char value[64];
      ReadGlobalText(name.c_str(), value, sizeof value);
      std::printf(" %s=%s", name.c_str(), value);
    }
    std::printf("\n");
  }
  // The whole list is searched each frame, so requests may come in any order and one frame may go
  // to several paths. A failed write is reported but neither stops the run nor changes the exit
  // code.
  for (const PngFrame& png : s_Run.pngs) {
    if (png.frame != frame) continue;
    const uint32_t* front = SoftDeviceFrontBuffer();
    if (!front || !WritePngFile(png.path.c_str(), front, SCREEN_WIDTH, SCREEN_HEIGHT))
      std::fprintf(stderr, "pellox-headless: cannot write frame %d to %s\n", frame, png.given.c_str());
  }
  // Frames count from 0, so with --frames 3 the close is posted after frame 2 (2 + 1 == 3).
  // Testing for equality posts it at that one frame rather than at every later one too.
  if (s_Run.frames > 0 && frame + 1 == s_Run.frames) CloseWindow();
}

}  // namespace

int main(int argc, char** argv) {
  HeadlessOptions options;
  // Found before anything changes the working folder; it holds the movie module, and is the game folder
  // unless --dir names another.
  const char* noFolder = nullptr;
  const int programFolder = ProgramFolder(&noFolder);
  const char* dir = nullptr;
  const char* keysPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--log") {
      s_Run.log = true;
      continue;
    }
    if (arg == "--mixer") {
      // The last argument 0 keeps a driver already set in the environment.
      setenv("SDL_AUDIODRIVER", "dummy", 0);
      options.audio = SdlMixerAudioBackend();
      continue;
    }
    // The options without a value were handled above; from here on the next argument is consumed
    // as the value.
    if (i + 1 >= argc) Usage("missing value after ", argv[i]);
    const char* value = argv[++i];
    long long n;
    if (arg == "--dir") {
      dir = value;
    } else if (arg == "--answer") {
      if (std::strcmp(value, "yes") == 0)
        options.answer = ANSWER_YES;
      else if (std::strcmp(value, "no") == 0)
        options.answer = ANSWER_NO;
      else
        Usage("--answer takes yes or no, not ", value);
    } else if (arg == "--frames") {
      if (!ParseInt(value, 0, INT32_MAX, &n)) Usage("--frames takes a count, not ", value);
      s_Run.frames = static_cast<int>(n);
    } else if (arg == "--draw-threads") {
      if (!ParseInt(value, 1, 16, &n)) Usage("--draw-threads takes a count from 1 to 16, not ", value);
      SoftDeviceSetThreads(static_cast<int>(n));
    } else if (arg == "--keys") {
      keysPath = value;
    } else if (arg == "--seed") {
      if (!ParseInt(value, INT64_MIN, INT64_MAX, &n)) Usage("--seed takes an integer, not ", value);
      options.calendarSeconds = n;
    } else if (arg == "--set") {
      // The first = splits the text, so the value may contain others; an empty name is refused.
      const char* eq = std::strchr(value, '=');
      if (!eq || eq == value) Usage("--set takes NAME=VALUE, not ", value);
      Setting s{std::string(value, eq), eq + 1};
      // Try the value on the global now and put the old one back, so a bad one is a usage error.
      char old[64];
      if (!ReadGlobalText(s.name.c_str(), old, sizeof old)) Usage("no such global: ", s.name.c_str());
      if (!WriteGlobalText(s.name.c_str(), s.value.c_str())) Usage("value does not fit: ", value);
      WriteGlobalText(s.name.c_str(), old);
      s_Run.settings.push_back(s);
    } else if (arg == "--watch") {
      std::string list = value;
      // The <= makes a trailing comma an error: for "a," start reaches 2, the list's size, and the
      // empty name found there is refused. For "a,b" start ends at 4, past the size of 3, and the
      // loop stops.
      for (size_t start = 0; start <= list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string name = list.substr(start, comma - start);
        if (name.empty()) Usage("--watch takes names separated by commas, none of them empty, not ", value);
        // Reading once now refuses an unknown name before the run, so FrameEnded does not check
        // its own reads.
        char probe[64];
        if (!ReadGlobalText(name.c_str(), probe, sizeof probe)) Usage("no such global: ", name.c_str());
        s_Run.watch.push_back(name);
        start = comma + 1;
      }
    } else if (arg == "--png") {
      // Only the first colon splits, so "10:out/a:b.png" means frame 10 and the path out/a:b.png.
      const char* colon = std::strchr(value, ':');
      if (!colon || !ParseInt(std::string(value, colon).c_str(), 0, INT32_MAX, &n) || !colon[1])
        Usage("--png takes FRAME:PATH, not ", value);
      s_Run.pngs.push_back(PngFrame{static_cast<int>(n), colon + 1, colon + 1});
    } else {
      Usage("unknown option ", argv[i - 1]);
    }
  }
  options.slots = RecordSlots{g_Segments, kSoundSlots, g_Textures, kTextureSlots};
  options.loopStarted = LoopStarted;
  options.frameEnded = FrameEnded;
  InstallHeadlessBackend(options);
  if (keysPath) ReadKeys(keysPath);
  // PNG paths are the caller's, relative to where it stands: reached through its open folder, whatever the
  // length of that folder's path.
  int callerFolder = -1;
  for (PngFrame& png : s_Run.pngs) {
    if (png.path[0] == '/') continue;
    // Opened once, at the first relative path, and shared by the others. The descriptor stays open
    // because the rewritten paths need it whenever a frame is written: with descriptor 5, a.png
    // becomes /proc/self/fd/5/a.png.
    if (callerFolder < 0 && (callerFolder = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) < 0)
      Usage("--png cannot reach the working folder for ", png.given.c_str());
    png.path = "/proc/self/fd/" + std::to_string(callerFolder) + "/" + png.path;
  }
  if (dir ? chdir(dir) != 0 : programFolder < 0 || fchdir(programFolder) != 0) {
    if (dir) Usage("cannot enter the game folder ", dir);
    std::fprintf(stderr, "pellox-headless: its own folder, the game folder, cannot be %s (%s); name one with --dir\n",
                 programFolder < 0 ? "found" : "entered", programFolder < 0 ? noFolder : std::strerror(errno));
    return 1;
  }
  int code = WinMain(nullptr, nullptr, nullptr, 1);
  // A start-up cut short leaves the mixer open, with the soundfont perhaps still loading on its thread.
  if (options.audio) options.audio->close();
  // Prints what was recorded after the last FrameEnded, such as during shutdown.
  PrintLog();
  std::fflush(stdout);
  return code;
}
