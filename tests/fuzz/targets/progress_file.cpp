// Fuzzes the progress record: any bytes as "text/menu/clearC.txt", read by stage play and stage select,
// then written back and read again.
#include "play/progress_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "support/fuzz_support.h"

namespace {

// Nearly every input is a record the reader reports: the reports are made, and go nowhere.
const WindowBackend kQuietWindow = {
    [](const char*, int, int, int, int) { return false; },
    [] {},
    [] {},
    [](const char*) {},
    [](bool) {},
    [](bool) {},
    [](const char*, const char*) { return 0; },
    [](const char*, const char*) {},
    [](const char*) {},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  InstallWindowBackend(&kQuietWindow);
  WriteInput("text/menu/clearC.txt", data, size);
  int32_t entries[kStageCount];
  ReadProgressFile(entries);

  // What the writer makes of any entry must read back as it was written (-9..9 as they are, the rest
  // bounded to them): thirty fields that stay apart.
  FUZZ_CHECK(WriteProgressFile(entries));
  int32_t again[kStageCount];
  ReadProgressFile(again);
  for (int i = 0; i < kStageCount; ++i) {
    int32_t written = entries[i] < -9 ? -9 : entries[i] > 9 ? 9 : entries[i];
    FUZZ_CHECK(again[i] == written);
  }
  // A record that was not as the game writes it is kept, byte for byte, and only once.
  int copies = 0;
  for (const char* kept : {"text/menu/clearC.txt.original-1", "text/menu/clearC.txt.damaged-1"}) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(kept, FileKind::Text, bytes)) continue;
    ++copies;
    FUZZ_CHECK(bytes.size() == size && (size == 0 || std::memcmp(bytes.data(), data, size) == 0));
    std::remove(kept);
  }
  FUZZ_CHECK(copies <= 1);
  return 0;
}
