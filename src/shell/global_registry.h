// Every mutable global of the game, by name, for the headless runner, the tests, the solver and the fuzz
// targets: read and set as text ("g_Name", "g_Name[3]", "g_Cells[5].trailX[2]"), and put back to its
// program-start bytes. A global is defined and registered in one macro, its type first (arrays included),
// then its name, then its initial values if any:
//   PELLOX_GLOBAL(uint8_t, g_FrameNo, SCENE_LOGO);               other files use it: its header declares it
//   PELLOX_FILE_GLOBAL(float[3], g_RowY, 240.0f, 720.0f, 0.0f);  its file alone uses it: static
//   PELLOX_RECORDS(StageObject[kBallCount], g_Balls, kStageObjectFields);
//   PELLOX_FILE_RECORDS(Matrix4, g_MatScale, kMatrix4Fields);
// Scalars, pointers and arrays of them are globals; records (and arrays of them) name their fields.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

enum class GlobalType { U8, I8, U16, I16, I32, U32, F32, Bool, Ptr };

// One field of a record: a scalar or an array of scalars (a multi-dimensional one flattened).
struct GlobalField {
  const char* name;
  size_t offset;
  GlobalType type;
  int count;
};

struct GlobalEntry {
  const char* name;
  void* address;
  int count;                  // elements; 1 for a scalar, all elements of a (multi-dimensional) array flattened
  size_t elementSize;         // bytes of one element, padding included
  GlobalType type;            // of a scalar element; not used for records
  const GlobalField* fields;  // a record's fields, or null for scalars
  int fieldCount;
  const unsigned char* initial;  // the bytes at registration, or null when they were all zero
};

bool RegisterGlobal(const GlobalEntry& entry);
const GlobalEntry* FindGlobal(const char* name);
int GlobalCount();
const GlobalEntry* GlobalAt(int index);
// The bytes all of an entry's elements take.
size_t GlobalByteSize(const GlobalEntry& e);
// "g_Name", "g_Name[i]", "g_Name.field", "g_Name[i].field" or "g_Name[i].field[j]": reads the value as text /
// sets it from text. False for an unknown name or field, an index out of range or a value that does not
// parse; pointers can be read, not set.
bool ReadGlobalText(const char* path, char* out, size_t outSize);
bool WriteGlobalText(const char* path, const char* value);

// Every registered global back to its bytes at registration (static initialisation, before main), and
// the C library's random numbers back to their start: the game as a fresh process finds it.
void ResetGameState();
// The same for all but the pointers, the handles of loaded resources (window, textures, sounds, movie,
// font), which stay: for runs that set their device and font up once (the fuzz targets).
void ResetGameStateKeepingResources();
// All registered globals but the pointers as one block of bytes, in registration order, for snapshots of
// the whole game (the solver's search, the benchmarks). Pointers are the handles of loaded resources
// (window, textures, sounds, movie, font): a snapshot leaves them as they are.
size_t GameStateSize();
void SaveGameState(unsigned char* out);
void LoadGameState(const unsigned char* in);

template <typename T>
constexpr GlobalType GlobalTypeOf() {
  if constexpr (std::is_pointer_v<T>)
    return GlobalType::Ptr;
  else if constexpr (std::is_same_v<T, bool>)
    return GlobalType::Bool;
  else if constexpr (std::is_same_v<T, uint8_t> || (std::is_enum_v<T> && sizeof(T) == 1))
    return GlobalType::U8;
  else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, char>)
    return GlobalType::I8;
  else if constexpr (std::is_same_v<T, uint16_t>)
    return GlobalType::U16;
  else if constexpr (std::is_same_v<T, int16_t>)
    return GlobalType::I16;
  else if constexpr (std::is_same_v<T, int32_t> || (std::is_enum_v<T> && sizeof(T) == 4))
    return GlobalType::I32;
  else if constexpr (std::is_same_v<T, uint32_t>)
    return GlobalType::U32;
  else {
    static_assert(std::is_same_v<T, float>, "a scalar global is a number, a bool or a pointer; a record needs fields");
    return GlobalType::F32;
  }
}

template <typename V>
using GlobalElementOf = std::remove_cv_t<std::remove_all_extents_t<V>>;

template <typename V>
bool RegisterGlobalVar(const char* name, V& var) {
  using Element = GlobalElementOf<V>;
  return RegisterGlobal(GlobalEntry{name, const_cast<Element*>(reinterpret_cast<const Element*>(&var)),
                                    static_cast<int>(sizeof(V) / sizeof(Element)), sizeof(Element),
                                    GlobalTypeOf<Element>(), nullptr, 0, nullptr});
}

template <typename V, size_t N>
bool RegisterRecordsVar(const char* name, V& var, const GlobalField (&fields)[N]) {
  using Element = GlobalElementOf<V>;
  static_assert(std::is_trivially_copyable_v<Element>, "a record is reset byte by byte");
  return RegisterGlobal(GlobalEntry{name, reinterpret_cast<Element*>(&var),
                                    static_cast<int>(sizeof(V) / sizeof(Element)), sizeof(Element), GlobalType::U8,
                                    fields, static_cast<int>(N), nullptr});
}

#define PELLOX_GLOBAL_CAT2(a, b) a##b
#define PELLOX_GLOBAL_CAT(a, b) PELLOX_GLOBAL_CAT2(a, b)
// The registration runs after the definition, so a global's initial bytes are those it was defined with.
#define PELLOX_GLOBAL(type, var, ...)             \
  std::type_identity_t<type> var = {__VA_ARGS__}; \
  [[maybe_unused]] static const bool PELLOX_GLOBAL_CAT(s_Registered_, var) = RegisterGlobalVar(#var, var)
#define PELLOX_FILE_GLOBAL(type, var, ...) static PELLOX_GLOBAL(type, var, __VA_ARGS__)
#define PELLOX_RECORDS(type, var, fields, ...)    \
  std::type_identity_t<type> var = {__VA_ARGS__}; \
  [[maybe_unused]] static const bool PELLOX_GLOBAL_CAT(s_Registered_, var) = RegisterRecordsVar(#var, var, fields)
#define PELLOX_FILE_RECORDS(type, var, fields, ...) static PELLOX_RECORDS(type, var, fields, __VA_ARGS__)
// One entry of a record's field table: PELLOX_FIELD(StageObject, trailX).
#define PELLOX_FIELD(Record, field)                                                                   \
  GlobalField {                                                                                       \
#field, offsetof(Record, field), GlobalTypeOf < GlobalElementOf < decltype(Record::field)>>(),    \
        static_cast < int>(sizeof(Record::field) / sizeof(GlobalElementOf <decltype(Record::field)>)) \
  }
