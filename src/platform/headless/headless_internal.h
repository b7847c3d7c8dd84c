// Shared between the headless backend's files.
#pragma once
#include <cstdint>

#include "platform/headless/headless.h"

// Keeps a record, stamped with the current frame.
void HeadlessRecord(RecordKind kind, const char* op, int slot = -1, const char* text = "",
                    int64_t value = kRecordNoValue, const void* handle = nullptr);
// The slot tables the options named.
const RecordSlots& HeadlessSlots();

// The device side: recording, failing presents, and the device the reference rasterizer provides.
const DeviceBackend* HeadlessDeviceBackend();
void HeadlessDeviceInstall(bool noDevice, bool rasterize);
void HeadlessDeviceBeginFrame();
