// The groups of benchmarks, registered by main in the order they run.
#pragma once
#include "platform/backend.h"

namespace bench {

// Logic/<scene>, Reference/<scene>/threads:<n>, GL33/<scene>, GL21/<scene>.
void RegisterFrameBenchmarks();
// An OpenGL device of that kind in the benchmarks' offscreen window (releasing the one made before); null
// when this machine cannot make it.
const DeviceOps* OpenGlDevice(DeviceKind kind);
// Gives the OpenGL device and window back, once everything has run.
void ReleaseFrameDevices();
// Startup/..., Title/...
void RegisterStartupBenchmarks();
// Content/<generator>
void RegisterContentBenchmarks();
// Memory/...
void RegisterMemoryBenchmarks();

}  // namespace bench
