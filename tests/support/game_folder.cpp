/*
 * Builds a temporary game folder and can make it the working directory. If the folder cannot be
 * made, the path stays empty, the test is marked failed, and the later steps do nothing.
 */
#include "support/game_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace fs = std::filesystem;

GameFolderCopy::GameFolderCopy() {
  std::string pattern = (fs::temp_directory_path() / "pellox-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return;
  }
  path_ = pattern;
  const fs::path game = PELLOX_GAME_DIR;
  for (const char* dir : {"img", "wav", "mid", "mov", "text"}) {
    if (!fs::exists(game / dir)) continue;
    fs::create_directories(fs::path(path_) / dir);
    // A directory is visited before its contents, so it exists by the time its files are placed.
    for (const auto& entry : fs::recursive_directory_iterator(game / dir)) {
      fs::path to = fs::path(path_) / fs::relative(entry.path(), game);
      if (entry.is_directory())
        fs::create_directories(to);
      else if (std::string(dir) == "text")
        fs::copy_file(entry.path(), to);
      else
        fs::create_symlink(entry.path(), to);
    }
  }
}

GameFolderCopy::~GameFolderCopy() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

TempGameDir::TempGameDir() {
  if (folder_.Path().empty()) return;
  previous_ = fs::current_path().string();
  fs::current_path(folder_.Path());
}

// This body runs before folder_ is destroyed, so the process has left the folder when it is
// removed.
TempGameDir::~TempGameDir() {
  std::error_code ec;
  if (!previous_.empty()) fs::current_path(previous_, ec);
}
