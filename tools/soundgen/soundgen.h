// The game's sounds, music and logo movie, made from nothing but code. Each writer puts its files under the
// game folder and returns false (after saying why on stderr) when it cannot.
#pragma once
#include <string>

bool WriteEffects(const std::string& gameDir);    // wav/*.wav
bool WriteTunes(const std::string& gameDir);      // mid/*.mid
bool WriteLogoMovie(const std::string& gameDir);  // mov/logo.mpg
