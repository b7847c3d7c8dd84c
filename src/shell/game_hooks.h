// What the shell runs of the game above it: the scene table of the frame switch and the game's own start-up
// step. The shell only declares them; src/game/ defines them, so the shell needs nothing of play or the
// scenes.
#pragma once
#include <cstdint>
#include <span>

#include "platform/window.h"

using SceneRoutine = void (*)(WindowHandle);
struct SceneEntry {
  uint8_t code;  // the start code; the frame code follows it
  SceneRoutine start;
  SceneRoutine frame;
};
// Indexed by code / kSceneCodeStep.
extern const std::span<const SceneEntry> kScenes;

// Runs once at start-up after the shell's own steps, before the first frame.
void InitGame();
