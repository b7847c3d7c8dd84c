// What a player reads carries no name from the code: every text the pictures draw (as the picture generator
// lists them) and the tutorial's messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/headless_game.h"

namespace {

// A constant (kName), a global or a file's state (g_Name, s_Name), an enumerator or macro (SLOT_, SOUND_DECIDE).
const std::regex kCodeName(R"(\bk[A-Z][A-Za-z0-9]*[a-z]|\b[gs]_[A-Za-z]|\b[A-Z][A-Z0-9]*_([A-Z0-9]|\b))");

struct Shown {
  std::string where, text;
};

// Every text the picture generator draws, after the picture's file.
std::vector<Shown> PictureTexts() {
  std::vector<Shown> texts;
  const std::string command = std::string("\"") + PELLOX_CONTENTGEN + "\" --texts";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return texts;
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = output.substr(start, end - start);
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) texts.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return texts;
}

TEST(PlayerTexts, NoTextCarriesACodeName) {
  std::vector<Shown> texts = PictureTexts();
  ASSERT_GT(texts.size(), 100u) << "the generator listed too few texts";
  std::ifstream messages(std::string(PELLOX_GAME_DIR) + "/text/Chowto/howtomes.txt", std::ios::binary);
  int lines = 0;
  for (std::string line; messages >> line; ++lines) texts.push_back({"text/Chowto/howtomes.txt", ToUtf8(line)});
  ASSERT_GT(lines, 0);
  for (const Shown& s : texts) EXPECT_FALSE(std::regex_search(s.text, kCodeName)) << s.where << ": " << s.text;
  // The check itself: it sees the names it looks for and passes the library names the credits show.
  for (const char* name : {"kStageCount", "g_FrameNo", "s_Font", "SLOT_", "SOUND_DECIDE", "SCENE_", "MUSIC_MENU"})
    EXPECT_TRUE(std::regex_search(std::string("ALL 30 ") + name + " CLEARED", kCodeName)) << name;
  for (const char* text : {"SDL2, SDL2_mixer and SDL2_ttf", "TimGM6mb", "NEXT", "OK: 3 kinds"})
    EXPECT_FALSE(std::regex_search(std::string(text), kCodeName)) << text;
}

}  // namespace
