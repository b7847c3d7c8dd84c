// Placeholder until the reference device is built.
#include "platform/soft/soft_device.h"

const DeviceOps* CreateSoftDevice(void (*)(const uint32_t*, int, int), void (*)(const uint32_t*, int, int, int)) {
  return nullptr;
}
const uint32_t* SoftDeviceFrontBuffer() { return nullptr; }
