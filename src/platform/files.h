// File writes that must never leave a file half-written.
#pragma once
#include <cstddef>

// Writes data to a temporary file beside path, checks every write and the close, then renames it over path.
// False (and the old file untouched) on any failure.
bool PlatformWriteFileAtomic(const char* path, const void* data, size_t size);
