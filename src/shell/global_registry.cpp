// A fixed table of registered globals, filled by static initialisers before main, each with a copy of
// the bytes it held then.
#include "shell/global_registry.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps a table of named globals so that the game's state can be reset, copied out and back as one
// block of bytes, and read or written as text by name. Registration notes the starting bytes,
// which the resets restore. The snapshot functions walk the table in its order and store no names
// or sizes, so a block fits only a table with the same entries in the same order. The text
// functions share one path parser, which turns a name into an address and a scalar type.
constexpr int kMaxGlobals = 1024;
GlobalEntry s_Globals[kMaxGlobals];
// Set by a constant initialiser, so it is already 0 when static initialisers in other files begin
// to register.
int s_GlobalCount = 0;

size_t TypeSize(GlobalType type) {
  switch (type) {
    case GlobalType::U8:
    case GlobalType::I8:
    case GlobalType::Bool:
      return 1;
    case GlobalType::U16:
    case GlobalType::I16:
      return 2;
    case GlobalType::I32:
    case GlobalType::U32:
    case GlobalType::F32:
      return 4;
    case GlobalType::Ptr:
      return sizeof(void*);
  }
  return 0;
}

// "[3]" at text: the index, and text moved past it; false when malformed or not below count.
bool ParseIndex(const char** text, int count, int* index) {
  const char* open = *text;
  char* end = nullptr;
  errno = 0;
  long i = std::strtol(open + 1, &end, 10);
  // strtol would also accept leading spaces and a sign, so the first character must be a digit: "[
  // 3]", "[+3]" and "[]" all fail.
  if (errno != 0 || end == open + 1 || *end != ']' || !(open[1] >= '0' && open[1] <= '9')) return false;
  if (i < 0 || i >= count) return false;
  *index = static_cast<int>(i);
  *text = end + 1;
  return true;
}

// The scalar "g_Name[3].field[2]" names; false when malformed, unknown or out of range. A missing index
// means element 0.
bool Resolve(const char* text, void** address, GlobalType* type) {
  char name[128];
  size_t len = std::strcspn(text, "[.");
  // A name may have at most 127 characters, which leaves room for the closing zero.
  if (len == 0 || len >= sizeof name) return false;
  std::memcpy(name, text, len);
  name[len] = 0;
  const GlobalEntry* e = FindGlobal(name);
  if (!e) return false;
  const char* at = text + len;
  int index = 0;
  if (*at == '[' && !ParseIndex(&at, e->count, &index)) return false;
  // For "g_Name[3].field[2]" this is the base plus 3 element sizes; the field's offset and 2 sizes
  // of its type are added at the end.
  auto* element = static_cast<unsigned char*>(e->address) + static_cast<size_t>(index) * e->elementSize;
  // Without fields the path must end here. With fields a dot has to follow, so a whole struct
  // cannot be named.
  if (!e->fields) {
    if (*at != 0) return false;
    *address = element;
    *type = e->type;
    return true;
  }
  if (*at != '.') return false;
  ++at;
  len = std::strcspn(at, "[");
  const GlobalField* field = nullptr;
  // Length and text must both match, so "pos" does not find a field called "position".
  for (int f = 0; f < e->fieldCount && !field; ++f)
    if (std::strlen(e->fields[f].name) == len && std::strncmp(e->fields[f].name, at, len) == 0) field = &e->fields[f];
  if (!field) return false;
  at += len;
  int fieldIndex = 0;
  if (*at == '[' && !ParseIndex(&at, field->count, &fieldIndex)) return false;
  if (*at != 0) return false;
  *address = element + field->offset + static_cast<size_t>(fieldIndex) * TypeSize(field->type);
  *type = field->type;
  return true;
}

// An entry with fields counts whole, whatever its type says. A plain pointer entry stays out of
// snapshots and keeps its value in ResetGameStateKeepingResources.
bool InSnapshots(const GlobalEntry& e) { return e.fields || e.type != GlobalType::Ptr; }

// Copying bytes avoids any demand on the alignment or declared type of the storage.
template <typename T>
T Load(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// T sets how many bytes are written, so callers first cast to the exact width of the target.
template <typename T>
void Store(void* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace

size_t GlobalByteSize(const GlobalEntry& e) { return static_cast<size_t>(e.count) * e.elementSize; }

// Returns false and adds nothing when the table is full or the name is taken: the first
// registration wins.
bool RegisterGlobal(const GlobalEntry& entry) {
  if (s_GlobalCount >= kMaxGlobals || FindGlobal(entry.name)) return false;
  GlobalEntry& e = s_Globals[s_GlobalCount++];
  e = entry;
  const size_t size = GlobalByteSize(e);
  const auto* bytes = static_cast<const unsigned char*>(e.address);
  // An all-zero start value gets no copy; Reset fills with zeros when an entry has no initial
  // bytes.
  bool zero = true;
  for (size_t i = 0; i < size && zero; ++i) zero = bytes[i] == 0;
  if (!zero) {
    auto* copy = new unsigned char[size];
    std::memcpy(copy, bytes, size);
    e.initial = copy;
  }
  return true;
}

// A linear search by exact name. The table never moves or shrinks, so the returned pointer stays
// valid.
const GlobalEntry* FindGlobal(const char* name) {
  for (int i = 0; i < s_GlobalCount; ++i)
    if (std::strcmp(s_Globals[i].name, name) == 0) return &s_Globals[i];
  return nullptr;
}

int GlobalCount() { return s_GlobalCount; }
const GlobalEntry* GlobalAt(int index) { return index >= 0 && index < s_GlobalCount ? &s_Globals[index] : nullptr; }

namespace {

void Reset(bool keepResources) {
  for (int i = 0; i < s_GlobalCount; ++i) {
    const GlobalEntry& e = s_Globals[i];
    if (keepResources && !InSnapshots(e)) continue;
    if (e.initial)
      std::memcpy(e.address, e.initial, GlobalByteSize(e));
    else
      std::memset(e.address, 0, GlobalByteSize(e));
  }
  // Seed 1 is also what rand() starts from when nothing seeds it, so the random sequence begins
  // again as at program start.
  std::srand(1);
}

}  // namespace

void ResetGameState() { Reset(false); }
void ResetGameStateKeepingResources() { Reset(true); }

// The buffer size SaveGameState needs. Size, save and load must keep the same filter and order, or
// every later entry shifts.
size_t GameStateSize() {
  size_t total = 0;
  for (int i = 0; i < s_GlobalCount; ++i)
    if (InSnapshots(s_Globals[i])) total += GlobalByteSize(s_Globals[i]);
  return total;
}

void SaveGameState(unsigned char* out) {
  for (int i = 0; i < s_GlobalCount; ++i) {
    if (!InSnapshots(s_Globals[i])) continue;
    std::memcpy(out, s_Globals[i].address, GlobalByteSize(s_Globals[i]));
    out += GlobalByteSize(s_Globals[i]);
  }
}

void LoadGameState(const unsigned char* in) {
  for (int i = 0; i < s_GlobalCount; ++i) {
    if (!InSnapshots(s_Globals[i])) continue;
    std::memcpy(s_Globals[i].address, in, GlobalByteSize(s_Globals[i]));
    in += GlobalByteSize(s_Globals[i]);
  }
}

// On false, out is left untouched. Text too long for outSize is cut short but still returns true.
bool ReadGlobalText(const char* path, char* out, size_t outSize) {
  void* p;
  GlobalType type;
  if (!Resolve(path, &p, &type)) return false;
  switch (type) {
    case GlobalType::U8:
      std::snprintf(out, outSize, "%u", Load<uint8_t>(p));
      break;
    case GlobalType::I8:
      std::snprintf(out, outSize, "%d", Load<int8_t>(p));
      break;
    case GlobalType::U16:
      std::snprintf(out, outSize, "%u", Load<uint16_t>(p));
      break;
    case GlobalType::I16:
      std::snprintf(out, outSize, "%d", Load<int16_t>(p));
      break;
    case GlobalType::I32:
      std::snprintf(out, outSize, "%d", Load<int32_t>(p));
      break;
    case GlobalType::U32:
      std::snprintf(out, outSize, "%u", Load<uint32_t>(p));
      break;
    case GlobalType::F32:
      // Nine significant digits are enough for a finite float to come back exactly through
      // WriteGlobalText.
      std::snprintf(out, outSize, "%.9g", static_cast<double>(Load<float>(p)));
      break;
    case GlobalType::Bool:
      std::snprintf(out, outSize, "%d", Load<uint8_t>(p) ? 1 : 0);
      break;
    case GlobalType::Ptr: {
      void* v = Load<void*>(p);
      // The text %p gives for null varies between libraries, so null is written as a plain 0.
      if (v)
        std::snprintf(out, outSize, "%p", v);
      else
        std::snprintf(out, outSize, "0");
      break;
    }
  }
  return true;
}

bool WriteGlobalText(const char* path, const char* value) {
  void* p;
  GlobalType type;
  // Pointers can be read as text but not written.
  if (!Resolve(path, &p, &type) || type == GlobalType::Ptr) return false;
  char* end = nullptr;
  errno = 0;
  if (type == GlobalType::F32) {
    float f = std::strtof(value, &end);
    // errno catches overflow, and isfinite refuses "inf" and "nan", which strtof accepts.
    if (errno != 0 || end == value || *end != 0 || !std::isfinite(f)) return false;
    Store(p, f);
    return true;
  }
  // Base 0 takes prefixes: "0x10" is 16 and "010" is 8.
  long long v = std::strtoll(value, &end, 0);
  if (errno != 0 || end == value || *end != 0) return false;
  // Values are refused rather than wrapped: 256 for a U8 returns false and leaves the global as it
  // was.
  auto inRange = [v](long long lo, long long hi) { return v >= lo && v <= hi; };
  switch (type) {
    case GlobalType::U8:
      if (!inRange(0, 255)) return false;
      Store(p, static_cast<uint8_t>(v));
      break;
    case GlobalType::I8:
      if (!inRange(-128, 127)) return false;
      Store(p, static_cast<int8_t>(v));
      break;
    case GlobalType::U16:
      if (!inRange(0, 65535)) return false;
      Store(p, static_cast<uint16_t>(v));
      break;
    case GlobalType::I16:
      if (!inRange(-32768, 32767)) return false;
      Store(p, static_cast<int16_t>(v));
      break;
    case GlobalType::I32:
      if (!inRange(INT32_MIN, INT32_MAX)) return false;
      Store(p, static_cast<int32_t>(v));
      break;
    case GlobalType::U32:
      if (!inRange(0, UINT32_MAX)) return false;
      Store(p, static_cast<uint32_t>(v));
      break;
    case GlobalType::Bool:
      if (!inRange(0, 1)) return false;
      Store(p, v != 0);
      break;
    // Both returned earlier; the cases are here to complete the switch.
    case GlobalType::F32:
    case GlobalType::Ptr:
      break;
  }
  return true;
}
