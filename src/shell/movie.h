// The logo movie's playback graph.
#pragma once
#include "platform/movie.h"

// One movie object serves as the graph and as its event, control and video-window interfaces. After a failed
// PlayMovie all four are null, and the platform's movie calls do nothing with a null movie.
extern Movie* g_GraphBuilder;
extern Movie* g_MediaEvent;
extern Movie* g_MediaControl;
extern Movie* g_VideoWindow;

void PlayMovie(const char* path);
bool ReleaseMovie();

// The movie files, from the content manifest.
#define MOVIE(name, file, ...) inline constexpr const char* name = file;
#include "shell/content_manifest.def"
