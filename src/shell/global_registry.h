// Named game globals that the headless runner and tests can read and set (g_Name, g_Name[3]).
// Each file registers its globals with PELLOX_GLOBAL(g_Name) at file scope.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

enum class GlobalType { U8, I8, U16, I16, I32, U32, F32, Bool };

struct GlobalEntry {
  const char* name;
  void* address;
  GlobalType type;
  int count;  // elements; 1 for a scalar, all elements of a (multi-dimensional) array flattened
};

bool RegisterGlobal(const char* name, void* address, GlobalType type, int count);
const GlobalEntry* FindGlobal(const char* name);
int GlobalCount();
const GlobalEntry* GlobalAt(int index);
// The bytes all of an entry's elements take.
size_t GlobalByteSize(const GlobalEntry& e);
// "g_Name" or "g_Name[i]": reads the element as text / sets it from text. False for an unknown name,
// an index out of range or a value that does not parse.
bool ReadGlobalText(const char* nameWithIndex, char* out, size_t outSize);
bool WriteGlobalText(const char* nameWithIndex, const char* value);

template <typename T>
constexpr GlobalType GlobalTypeOf() {
  if constexpr (std::is_same_v<T, bool>) return GlobalType::Bool;
  else if constexpr (std::is_same_v<T, uint8_t>) return GlobalType::U8;
  else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, char>) return GlobalType::I8;
  else if constexpr (std::is_same_v<T, uint16_t>) return GlobalType::U16;
  else if constexpr (std::is_same_v<T, int16_t>) return GlobalType::I16;
  else if constexpr (std::is_same_v<T, int32_t>) return GlobalType::I32;
  else if constexpr (std::is_same_v<T, uint32_t>) return GlobalType::U32;
  else {
    static_assert(std::is_same_v<T, float>, "only scalars and arrays of scalars can be registered");
    return GlobalType::F32;
  }
}

template <typename V>
bool RegisterGlobalVar(const char* name, V& var) {
  using Element = std::remove_cv_t<std::remove_all_extents_t<V>>;
  return RegisterGlobal(name, const_cast<Element*>(reinterpret_cast<const Element*>(&var)),
                        GlobalTypeOf<Element>(), static_cast<int>(sizeof(V) / sizeof(Element)));
}

#define PELLOX_GLOBAL_CAT2(a, b) a##b
#define PELLOX_GLOBAL_CAT(a, b) PELLOX_GLOBAL_CAT2(a, b)
#define PELLOX_GLOBAL(var) \
  [[maybe_unused]] static const bool PELLOX_GLOBAL_CAT(s_Registered_, var) = RegisterGlobalVar(#var, var)
