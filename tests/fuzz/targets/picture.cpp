// Fuzzes picture loading: any bytes as a picture file, decoded as PNG or BMP by what they start with, keyed
// to one alpha bit, and loaded as a texture of the reference device.
#include "platform/common/image.h"
#include "platform/device.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzFolder();
  UseReferenceDevice();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput("picture", data, size);
  Image image;
  if (DecodeImageFile("picture", 0xFF00FF00u, &image)) {
    FUZZ_CHECK(image.width > 0 && image.height > 0 && image.pixels);
    for (size_t i = 0, n = size_t(image.width) * size_t(image.height); i < n; ++i) {
      uint32_t p = image.pixels[i];
      FUZZ_CHECK(p == 0 || p >> 24 == 0xFF);
    }
    FreeImage(&image);
  }
  Texture* texture = nullptr;
  if (DeviceLoadTexture("picture", 0xFFFFFFFFu, &texture) == 0) {
    FUZZ_CHECK(texture);
    int width, height;
    DeviceTextureSize(texture, &width, &height);
    FUZZ_CHECK(width > 0 && height > 0);
    DeviceReleaseTexture(texture);
  }
  return 0;
}
