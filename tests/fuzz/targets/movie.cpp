// Fuzzes movie opening and playback: any bytes as "mov/logo.mpg", opened as the movie scene opens it and
// played on the virtual clock to its end (or for a bounded time), every frame shown.
#include "platform/movie.h"

#include <filesystem>

#include "platform/device.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A sound track is decoded all the same, with no audio service to queue it to.
  EnterFuzzFolder();
  std::filesystem::create_directories("mov");
  UseReferenceDevice();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput("mov/logo.mpg", data, size);
  uint32_t now = 5000;
  SetFuzzClock(now);
  Movie* movie = MovieOpen("mov/logo.mpg");
  if (!movie) return 0;
  MovieSetVisible(movie, true);
  MovieRun(movie);
  int32_t code = 0;
  // Ten seconds of movie at most, looked at every 10 ms as the movie scene does.
  for (int step = 0; step < 1000; ++step) {
    now += 10;
    SetFuzzClock(now);
    if (MovieGetEvent(movie, &code) && code == MOVIE_EVENT_COMPLETE) break;
  }
  MovieStop(movie);
  MovieRelease(movie);
  return 0;
}
