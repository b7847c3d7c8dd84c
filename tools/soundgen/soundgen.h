// The game's sounds, music and logo movie, made from nothing but code. Each writer puts its files under the
// game folder and returns false (after saying why on stderr) when it cannot.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The files and the functions that make them are the content manifest's EFFECT, TUNE and MOVIE rows.
bool WriteEffects(const std::string& gameDir);  // wav/*.wav
bool WriteTunes(const std::string& gameDir);    // mid/*.mid
bool WriteLogoMovie(const std::string& path);   // the logo movie at path

// Writes the bytes as the whole file at path; false, after saying so on stderr, when it cannot.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
