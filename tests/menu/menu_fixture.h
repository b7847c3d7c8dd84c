// A menu started as on the first visit of a run, on the fake platform, with one keyboard.
#pragma once
#include <gtest/gtest.h>

#include "scenes/menu.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "support/recording_platform.h"

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Install();
    g_MenuFirstEntry = 1;
    g_MenuHiddenSlot = 2;
    g_MenuTurning = 0;
    g_MenuTurnFrames = 0;
    g_MenuLastWasUp = 0;
    g_MenuLastWasDown = 1;
    g_MenuSettled = 0;
    g_MenuHighlightSize[0] = g_MenuHighlightSize[1] = 0.0f;
    g_MenuHighlightAngle = 0.0f;
    for (MenuSprite& p : g_MenuPanels) p = MenuSprite{};
    g_InputDeviceCount = 1;
    g_Input[0] = InputState{};
    g_SceneFrame = 0;
    g_FrameNo = SCENE_MENU;
    InitMenuScene(nullptr);
  }

  void TearDown() override { fake::Uninstall(); }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunMenuScene(nullptr);
  }
  // A key pressed and released within one frame's handling.
  void Tap(int32_t InputState::*key) {
    g_Input[0].*key = 0x80;
    RunFrames(1);
    g_Input[0].*key = 0;
  }
};
