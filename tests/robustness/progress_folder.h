// For the tests that read and write the progress record in-process: a fresh folder with text/menu
// inside, the working directory while each test runs, and the record's text as the game writes it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "play/progress_file.h"

class ProgressFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellox-progress-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir_ / "text/menu");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_, previous_;
};

// Thirty fields of entries 0..9, as the game writes them.
inline std::string ProgressRecord(const int32_t entries[kStageCount]) {
  std::string text;
  for (int i = 0; i < kStageCount; ++i) text += " " + std::to_string(entries[i]);
  return text;
}
