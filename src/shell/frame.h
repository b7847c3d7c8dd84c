// One frame of the game and the scene switch on g_FrameNo.
#pragma once
#include <cstdint>

#include "platform/window.h"
#include "shell/scene_codes.h"  // the values of g_FrameNo

extern uint8_t g_FrameNo;
extern uint32_t g_FrameTime;
extern int32_t g_SceneFrame;
extern int32_t g_PresentSuspended;
extern int32_t g_PresentCount;

void RunFrame(WindowHandle window);
// How many scenes the switch knows: their start codes run from 0 in steps of kSceneCodeStep.
int SceneCount();
