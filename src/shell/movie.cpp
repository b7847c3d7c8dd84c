// The logo movie: opened, shown over the window and run; released at shut-down.
#include "shell/movie.h"

#include "shell/main_window.h"

Movie* g_GraphBuilder = nullptr;
Movie* g_MediaEvent = nullptr;
Movie* g_MediaControl = nullptr;
Movie* g_VideoWindow = nullptr;

void PlayMovie(const char* path) {
  g_GraphBuilder = MovieOpen(path);
  if (!g_GraphBuilder) {
    ShowError(g_hWnd, "ムービーファイルが見つかりません");
    return;
  }
  g_MediaEvent = g_MediaControl = g_VideoWindow = g_GraphBuilder;
  MovieSetVisible(g_VideoWindow, true);
  MovieRun(g_MediaControl);
}

bool ReleaseMovie() {
  if (g_VideoWindow) MovieSetVisible(g_VideoWindow, false);
  Movie* movie = g_GraphBuilder;
  g_VideoWindow = g_MediaControl = g_MediaEvent = g_GraphBuilder = nullptr;
  if (movie) MovieRelease(movie);
  return true;
}
