// Placeholder until the SDL backend is built.
#include "platform/backend.h"

void InstallSdlBackend() {}
