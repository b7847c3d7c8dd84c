// A solution as rounds of aims, and the key replay that plays it.
//
// Every aim is keyed the same way, so that a replay can be nudged by whole fine steps: X puts the aim
// back to 270, LEFT or RIGHT turn it by 2 degrees a frame, then Z with LEFT turns it the last 0.4 to 2.3
// degrees by 0.1 a frame, and UP places the shot. An aim is kept as tenths of a degree left of
// straight up: angle = 270 - tenths / 10.
#pragma once
#include <string>
#include <vector>

#include "sim.h"

constexpr int kMinAimTenths = -796;  // 349.6 degrees
constexpr int kMaxAimTenths = 797;   // 190.3 degrees
constexpr int kFirstRuleFrame = 12;  // the intro is skipped with SPACE held from frame 0
constexpr int kLaunchDelay = 10;     // frames from the last placing to the launch press

// Coarse frames (positive: LEFT, negative: RIGHT) and fine frames (4..23) of an aim.
void AimKeys(int tenths, int* coarse, int* fine);
// The angle the game reaches by those keys, with fineDelta fine frames more.
float AimAngle(int tenths, int fineDelta = 0);

struct RoundPlan {
  std::vector<int> aims;  // tenths, one per shot of the round
  int wait = 0;           // frames from the launch press to the next round's first key
};

struct Plan {
  int stage = 0;
  std::vector<RoundPlan> rounds;
};

// Key events of the plan from the scene's start (frame 0); *launchFrame gets the last launch press.
std::vector<KeyEvent> PlanEvents(const Plan& plan, int* launchFrame = nullptr);
// The same replay with delta fine frames more on every aim: every event from the end of an aim's fine
// turn on moves by delta, once for each fine turn that ends at or before it.
std::vector<KeyEvent> FineVariant(const std::vector<KeyEvent>& events, int delta);

// Replay files: lines "FRAME KEY down|up", # comments.
bool WriteReplay(const std::string& path, const Plan& plan, const std::vector<KeyEvent>& events, int frames);
bool ReadReplay(const std::string& path, std::vector<KeyEvent>* events, int* frames);
