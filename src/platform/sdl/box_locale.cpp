// The locale the message boxes draw in. SDL's X11 box sets the locale from the environment while it is up and
// draws its UTF-8 text through it: in the POSIX locale, or any locale whose character set is not UTF-8, it
// draws nothing of the game's Japanese. Its process, forked for the box alone, gets a UTF-8 locale then; the
// game's own locale is never changed.
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_internal.h"

namespace {

// The environment the box's process takes in place of the game's; empty: the game's own serves.
std::string s_LocaleEntry;
std::vector<char*> s_BoxEnvironment;

// Whether the locale of that name (the environment's where it is "") exists and speaks UTF-8.
bool SpeaksUtf8(const char* name) {
  locale_t locale = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (!locale) return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  freelocale(locale);
  return utf8;
}

}  // namespace

void SdlPrepareBoxLocale() {
  s_BoxEnvironment.clear();
  if (SpeaksUtf8("")) return;
  // C.UTF-8 comes with the C library (libc-bin on Debian); the others are the usual ones where it does not.
  const char* chosen = nullptr;
  for (const char* name : {"C.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8"}) {
    if (SpeaksUtf8(name)) {
      chosen = name;
      break;
    }
  }
  if (!chosen) return;
  // LC_ALL outranks every other locale variable, whichever of them the player set.
  s_LocaleEntry = std::string("LC_ALL=") + chosen;
  for (char** entry = environ; *entry; ++entry)
    if (std::strncmp(*entry, "LC_ALL=", 7) != 0) s_BoxEnvironment.push_back(*entry);
  s_BoxEnvironment.push_back(s_LocaleEntry.data());
  s_BoxEnvironment.push_back(nullptr);
}

void SdlUseBoxLocale() {
  // In the forked child only one thread runs: the environment is swapped whole, without allocating.
  if (!s_BoxEnvironment.empty()) environ = s_BoxEnvironment.data();
}
