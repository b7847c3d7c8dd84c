// Movie playback: an MPEG file drawn over the whole window, presented by the movie layer itself.
#pragma once
#include <cstdint>

struct Movie;

enum : int32_t { MOVIE_EVENT_COMPLETE = 1 };

// Opens the file and prepares its streams. Null when it cannot be rendered.
Movie* MovieOpen(const char* path);
void MovieRun(Movie* movie);
void MovieStop(Movie* movie);
void MovieSetVisible(Movie* movie, bool visible);
// Never waits. Shows the frame due by the clock and reports events; true with *code set when one is waiting.
// The end of the movie, or a stream that breaks, is MOVIE_EVENT_COMPLETE.
bool MovieGetEvent(Movie* movie, int32_t* code);
void MovieRelease(Movie* movie);
