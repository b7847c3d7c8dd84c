// Shared between the headless backend's files.
#pragma once
#include <cstdint>

#include "platform/headless/headless.h"

void HeadlessLog(HeadlessEventKind kind, const char* op, const char* text, int64_t value, const void* handle = nullptr);

// The device side: recording, failing presents, and the device the reference rasterizer provides.
const DeviceBackend* HeadlessDeviceBackend();
void HeadlessDeviceInstall(bool noDevice);
void HeadlessDeviceBeginFrame();
