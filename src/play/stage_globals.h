// The stage number shared by stage select, stage play and the how-to scene.
#pragma once
#include <cstdint>

extern int32_t g_StageNo;
