#include "soundgen.h"

bool WriteLogoMovie(const std::string&) { return true; }
