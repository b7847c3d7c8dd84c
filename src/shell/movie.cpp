// The logo movie: opened, shown over the whole window and run; hidden, detached and released at shut-down.
#include "shell/movie.h"

#include "shell/global_registry.h"
#include "shell/main_window.h"

PELLOX_GLOBAL(Movie*, g_GraphBuilder, nullptr);
PELLOX_GLOBAL(Movie*, g_MediaEvent, nullptr);
PELLOX_GLOBAL(Movie*, g_MediaControl, nullptr);
PELLOX_GLOBAL(Movie*, g_VideoWindow, nullptr);

void PlayMovie(const char* path) {
  if (g_GraphBuilder) ReleaseMovie();  // one movie at a time
  // The graph and its three interfaces are one movie object, obtained together with the file's rendering or
  // not at all: left null, the movie scene's calls on them do nothing, and the error box ends the program.
  g_GraphBuilder = MovieOpen(path);
  if (!g_GraphBuilder) {
    ShowError(g_hWnd, "ムービーファイルが見つかりません");
    return;
  }
  g_MediaEvent = g_GraphBuilder;
  g_MediaControl = g_GraphBuilder;
  g_VideoWindow = g_GraphBuilder;
  MovieSetVisible(g_VideoWindow, true);
  MovieRun(g_MediaControl);
}

bool ReleaseMovie() {
  if (g_VideoWindow) {
    // Off the window before the graph goes, also while it still runs.
    MovieSetVisible(g_VideoWindow, false);
    g_VideoWindow = nullptr;
  }
  g_MediaControl = nullptr;
  g_MediaEvent = nullptr;
  if (g_GraphBuilder) {
    MovieRelease(g_GraphBuilder);
    g_GraphBuilder = nullptr;
  }
  return true;
}
