// The groups of benchmarks, registered by main in the order they run.
#pragma once
#include <string>

#include "platform/backend.h"

namespace bench {

// Logic/<scene>, Reference/<scene>/threads:<n>, then Frames/presented_interleaved, which stores
// <device>/<scene>/<window size>, <device>/busiest/<size>, <device>/present/<size> (medians of interleaved runs)
// and GL33|GL21/<scene>/differing.
void RegisterFrameBenchmarks();
// The GL_RENDERER that produced the OpenGL figures (empty when none was made).
const std::string& GlRendererName();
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
