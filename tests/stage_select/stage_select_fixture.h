// Stage select started on the fake platform with one keyboard and the clock at 10 s.
#pragma once
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "scenes/stage_select.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "support/recording_platform.h"

class StageSelectTest : public ::testing::Test {
 protected:
  // The scene keeps its state in globals that outlive a test, so they are reset here before the
  // scene starts.
  void SetUp() override {
    fake::Install();
    fake::g_Now = 10000;
    g_SelectLastMoveTime = 0;
    g_SelectRowMoveCount = 0;
    g_SelectSlideCount = 0;
    g_SelectRowsMoving = 0;
    g_InputDeviceCount = 1;
    g_Input[0] = InputState{};
    g_FrameNo = SCENE_STAGE_SELECT;
    InitStageSelectScene(nullptr);
    // Drops what the start itself recorded, so a test's counts cover only its own frames.
    fake::g_Records.clear();
  }

  void TearDown() override { fake::Uninstall(); }

  // Does not set the clock; a test that depends on elapsed time uses RunFrameAt.
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunStageSelectScene(nullptr);
  }
  void RunFrameAt(uint32_t ms) {
    fake::g_Now = ms;
    RunFrames(1);
  }
  static int Count(const std::string& sound) { return fake::Count(sound); }
};
