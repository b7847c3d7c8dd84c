// Stage play driven step by step on its globals: the recording stand-in for the platform (sounds and draws
// told by their slot), a temporary game folder as the working directory, and helpers to build tiny fields.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "play/stage_globals.h"
#include "play/stage_leave.h"
#include "play/stage_rules.h"
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "support/recording_platform.h"

namespace play_test {

using fake::Count;  // Count(Played(SOUND_BLOCK_BOUNCE))
using fake::DrawsOf;
using fake::g_Draws;
using fake::g_Records;  // cleared between the steps a test looks at
using fake::Sounds;     // {Played(SOUND_BLOCK_BOUNCE), StoppedAll(), Played(MUSIC_STAGE)}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() / (std::string("pellox-play-") + std::to_string(::getpid()) + "-" +
                                                     info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "text/Cmap");
    std::filesystem::create_directories(dir_ / "text/menu");
    std::filesystem::current_path(dir_);

    fake::Install();
    g_InputDeviceCount = 1;
    for (InputState& in : g_Input) in = InputState{};
    g_FrameTime = 100000;
    EmptyField();
    ResetStageRecords();
    ClearFaceFlags();
    g_IntroActive = g_Cleared = g_Failed = g_Paused = g_LeaveStage = 0;
    g_StageUnplayable = 0;
    g_LeaveDestination = LeaveChoice::NotChosen;
    g_AllCleared = 0;
    g_StageNo = 1;
  }
  void TearDown() override {
    fake::Uninstall();
    g_InputDeviceCount = 0;
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  // Every cell empty, at its place on the stage field.
  static void EmptyField() {
    for (int c = 0; c < CELL_RECORDS; ++c) {
      g_Cells[c].x = static_cast<float>(40 * (c % GRID_COLUMNS) + 30);
      g_Cells[c].y = static_cast<float>(40 * (c / GRID_COLUMNS) + 30);
      g_Cells[c].code = 0;
      g_Cells[c].active = 0;
    }
  }
  static int Cell(int row, int column) { return row * GRID_COLUMNS + column; }
  static void Put(int row, int column, int code) { g_Cells[Cell(row, column)].code = code; }
  static StageObject& Ball(int i, float x, float y, float dx, float dy, int bounces, int type = 0) {
    StageObject& b = g_Balls[i];
    b.x = x;
    b.y = y;
    b.dx = dx;
    b.dy = dy;
    b.bounces = bounces;
    b.code = type;
    b.active = 1;
    b.launched = 1;
    return b;
  }
  // Spent every ball but those the test puts in play, so they stay out of the way.
  static void ParkBalls() {
    for (StageObject& b : g_Balls) {
      b.x = LAUNCH_X;
      b.y = LAUNCH_Y;
      b.dx = b.dy = 0.0f;
      b.active = 0;
      b.bounces = 5;
    }
  }

  static void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // An item file: queue length, balls per launch, then pairs (type, budget), the rest 0 0.
  static void WriteItems(int stage, int length, int perLaunch, const std::vector<std::pair<int, int>>& pairs) {
    std::string text = std::to_string(length) + " " + std::to_string(perLaunch) + "\n";
    for (int k = 0; k < ITEM_PAIRS; ++k) {
      auto p = k < static_cast<int>(pairs.size()) ? pairs[static_cast<size_t>(k)] : std::pair<int, int>{0, 0};
      text += std::to_string(p.first) + " " + std::to_string(p.second) + "\n";
    }
    WriteText("text/Cmap/item" + std::to_string(stage) + ".txt", text);
  }
  // A stage file with the given codes at (row, column), 0 elsewhere.
  static void WriteStage(int stage, const std::vector<std::tuple<int, int, int>>& blocks) {
    int codes[GRID_ROWS][GRID_COLUMNS] = {};
    for (auto [r, c, code] : blocks) codes[r][c] = code;
    std::string text;
    for (auto& row : codes) {
      for (int code : row) text += std::to_string(code) + " ";
      text += "\n";
    }
    WriteText("text/Cmap/stage" + std::to_string(stage) + ".txt", text);
  }

  std::filesystem::path previous_, dir_;
};

}  // namespace play_test
