// A fixed table of registered globals, filled by static initialisers before main.
#include "shell/global_registry.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxGlobals = 1024;
GlobalEntry s_Globals[kMaxGlobals];
int s_GlobalCount = 0;

// Splits "g_Name[3]" into the entry and the index; false when malformed, unknown or out of range.
bool Resolve(const char* text, const GlobalEntry** entry, int* index) {
  char name[128];
  const char* bracket = std::strchr(text, '[');
  size_t len = bracket ? static_cast<size_t>(bracket - text) : std::strlen(text);
  if (len == 0 || len >= sizeof name) return false;
  std::memcpy(name, text, len);
  name[len] = 0;
  *entry = FindGlobal(name);
  if (!*entry) return false;
  *index = 0;
  if (bracket) {
    char* end = nullptr;
    errno = 0;
    long i = std::strtol(bracket + 1, &end, 10);
    if (errno != 0 || end == bracket + 1 || *end != ']' || end[1] != 0) return false;
    if (i < 0 || i >= (*entry)->count) return false;
    *index = static_cast<int>(i);
  } else if ((*entry)->count != 1) {
    *index = 0;  // a bare array name means its first element
  }
  return true;
}

}  // namespace

size_t GlobalByteSize(const GlobalEntry& e) {
  const auto count = static_cast<size_t>(e.count);
  switch (e.type) {
    case GlobalType::U8:
    case GlobalType::I8:
    case GlobalType::Bool:
      return count;
    case GlobalType::U16:
    case GlobalType::I16:
      return 2 * count;
    case GlobalType::I32:
    case GlobalType::U32:
    case GlobalType::F32:
      return 4 * count;
  }
  return 0;
}

bool RegisterGlobal(const char* name, void* address, GlobalType type, int count) {
  if (s_GlobalCount >= kMaxGlobals || FindGlobal(name)) return false;
  s_Globals[s_GlobalCount++] = GlobalEntry{name, address, type, count};
  return true;
}

const GlobalEntry* FindGlobal(const char* name) {
  for (int i = 0; i < s_GlobalCount; ++i)
    if (std::strcmp(s_Globals[i].name, name) == 0) return &s_Globals[i];
  return nullptr;
}

int GlobalCount() { return s_GlobalCount; }
const GlobalEntry* GlobalAt(int index) { return index >= 0 && index < s_GlobalCount ? &s_Globals[index] : nullptr; }

bool ReadGlobalText(const char* nameWithIndex, char* out, size_t outSize) {
  const GlobalEntry* e;
  int i;
  if (!Resolve(nameWithIndex, &e, &i)) return false;
  switch (e->type) {
    case GlobalType::U8: std::snprintf(out, outSize, "%u", static_cast<uint8_t*>(e->address)[i]); break;
    case GlobalType::I8: std::snprintf(out, outSize, "%d", static_cast<int8_t*>(e->address)[i]); break;
    case GlobalType::U16: std::snprintf(out, outSize, "%u", static_cast<uint16_t*>(e->address)[i]); break;
    case GlobalType::I16: std::snprintf(out, outSize, "%d", static_cast<int16_t*>(e->address)[i]); break;
    case GlobalType::I32: std::snprintf(out, outSize, "%d", static_cast<int32_t*>(e->address)[i]); break;
    case GlobalType::U32: std::snprintf(out, outSize, "%u", static_cast<uint32_t*>(e->address)[i]); break;
    case GlobalType::F32: std::snprintf(out, outSize, "%.9g", static_cast<double>(static_cast<float*>(e->address)[i])); break;
    case GlobalType::Bool: std::snprintf(out, outSize, "%d", static_cast<bool*>(e->address)[i] ? 1 : 0); break;
  }
  return true;
}

bool WriteGlobalText(const char* nameWithIndex, const char* value) {
  const GlobalEntry* e;
  int i;
  if (!Resolve(nameWithIndex, &e, &i)) return false;
  char* end = nullptr;
  errno = 0;
  if (e->type == GlobalType::F32) {
    float f = std::strtof(value, &end);
    if (errno != 0 || end == value || *end != 0 || !std::isfinite(f)) return false;
    static_cast<float*>(e->address)[i] = f;
    return true;
  }
  long long v = std::strtoll(value, &end, 0);
  if (errno != 0 || end == value || *end != 0) return false;
  auto inRange = [v](long long lo, long long hi) { return v >= lo && v <= hi; };
  switch (e->type) {
    case GlobalType::U8: if (!inRange(0, 255)) return false; static_cast<uint8_t*>(e->address)[i] = static_cast<uint8_t>(v); break;
    case GlobalType::I8: if (!inRange(-128, 127)) return false; static_cast<int8_t*>(e->address)[i] = static_cast<int8_t>(v); break;
    case GlobalType::U16: if (!inRange(0, 65535)) return false; static_cast<uint16_t*>(e->address)[i] = static_cast<uint16_t>(v); break;
    case GlobalType::I16: if (!inRange(-32768, 32767)) return false; static_cast<int16_t*>(e->address)[i] = static_cast<int16_t>(v); break;
    case GlobalType::I32: if (!inRange(INT32_MIN, INT32_MAX)) return false; static_cast<int32_t*>(e->address)[i] = static_cast<int32_t>(v); break;
    case GlobalType::U32: if (!inRange(0, UINT32_MAX)) return false; static_cast<uint32_t*>(e->address)[i] = static_cast<uint32_t>(v); break;
    case GlobalType::Bool: if (!inRange(0, 1)) return false; static_cast<bool*>(e->address)[i] = v != 0; break;
    case GlobalType::F32: break;
  }
  return true;
}
