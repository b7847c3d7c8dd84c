// The groups of benchmarks, registered by main in the order they run.
#pragma once
#include "platform/backend.h"

namespace bench {

// Logic/<scene>, Reference/<scene>/threads:<n>, GL33/<scene>, GL21/<scene>.
void RegisterFrameBenchmarks();
// An OpenGL device of that kind in the benchmarks' offscreen window (releasing the one made before); null
// when this machine cannot make it.
const DeviceOps* OpenGlDevice(DeviceKind kind);
// The same OpenGL frames again in a new process with llvmpipe on one thread (GL33/<scene>/llvmpipe_threads:1 in
// the results), once the run in this process has measured them with llvmpipe's default of one thread per core.
void MeasureGlOnOneThread();
// Gives the OpenGL device and window back, once everything has run.
void ReleaseFrameDevices();
// Startup/..., Title/...
void RegisterStartupBenchmarks();
// Content/<generator>
void RegisterContentBenchmarks();
// Memory/...
void RegisterMemoryBenchmarks();

}  // namespace bench
