// Throwaway copies of build/game's data folders for the tests that run the game over them.
#pragma once
#include <string>

// A copy of build/game's data folders in a fresh temporary folder: text/ copied (the game writes its
// progress there), every other file linked one by one, so a test may remove or replace any of them.
// Removed with the object.
class GameFolderCopy {
 public:
  GameFolderCopy();
  ~GameFolderCopy();
  GameFolderCopy(const GameFolderCopy&) = delete;
  GameFolderCopy& operator=(const GameFolderCopy&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// Such a copy, made the working directory for the object's lifetime.
class TempGameDir {
 public:
  TempGameDir();
  ~TempGameDir();
  TempGameDir(const TempGameDir&) = delete;
  TempGameDir& operator=(const TempGameDir&) = delete;
  const std::string& Path() const { return folder_.Path(); }

 private:
  GameFolderCopy folder_;
  std::string previous_;
};
