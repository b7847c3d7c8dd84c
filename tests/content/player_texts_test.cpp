// What a player reads: no name from the code in any text the pictures draw (as the picture generator lists
// them) or in the tutorial's messages, and every key hint says it in Japanese and in English.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless_game.h"

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A constant (kName), a global or a file's state (g_Name, s_Name), an enumerator or macro (SLOT_, SOUND_DECIDE),
// at the start of a word.
bool LooksLikeCodeName(const std::string& t) {
  const size_t n = t.size();
  auto at = [&](size_t i) { return i < n ? t[i] : '\0'; };
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && IsWordChar(t[i - 1])) continue;
    if (t[i] == 'k' && IsUpper(at(i + 1))) {
      for (size_t j = i + 2; std::isalnum(static_cast<unsigned char>(at(j))); ++j)
        if (IsLower(t[j])) return true;
    }
    if ((t[i] == 'g' || t[i] == 's') && at(i + 1) == '_' && std::isalpha(static_cast<unsigned char>(at(i + 2))))
      return true;
    if (IsUpper(t[i])) {
      size_t j = i + 1;
      while (IsUpper(at(j)) || IsDigit(at(j))) ++j;
      const char next = at(j + 1);
      if (at(j) == '_' && (IsUpper(next) || IsDigit(next) || !IsWordChar(next))) return true;
    }
  }
  return false;
}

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
  for (const Shown& s : texts) EXPECT_FALSE(LooksLikeCodeName(s.text)) << s.where << ": " << s.text;
  // The check itself: it sees the names it looks for and passes the library names the credits show.
  for (const char* name : {"kStageCount", "g_FrameNo", "s_Font", "SLOT_", "SOUND_DECIDE", "SCENE_", "MUSIC_MENU"})
    EXPECT_TRUE(LooksLikeCodeName(std::string("ALL 30 ") + name + " CLEARED")) << name;
  for (const char* text : {"SDL2, SDL2_mixer and SDL2_ttf", "TimGM6mb", "NEXT", "OK: 3 kinds"})
    EXPECT_FALSE(LooksLikeCodeName(text)) << text;
}

// Kana or a kanji, in UTF-8: U+3040 to U+30FF and U+4E00 to U+9FFF.
bool HasJapanese(const std::string& utf8) {
  for (size_t i = 0; i + 2 < utf8.size(); ++i) {
    const auto a = static_cast<unsigned char>(utf8[i]), b = static_cast<unsigned char>(utf8[i + 1]);
    if ((a == 0xE3 && b >= 0x81 && b <= 0x83) || (a >= 0xE4 && a <= 0xE9)) return true;
  }
  return false;
}

// Nothing Japanese, and a word of two letters or more that is not the name of a key.
bool IsEnglish(const std::string& utf8) {
  if (HasJapanese(utf8)) return false;
  for (size_t i = 0; i < utf8.size();) {
    size_t j = i;
    while (j < utf8.size() && (IsUpper(utf8[j]) || IsLower(utf8[j]))) ++j;
    const std::string word = utf8.substr(i, j - i);
    if (word.size() >= 2 && word != "Enter" && word != "Space") return true;
    i = j == i ? i + 1 : j;
  }
  return false;
}

// The hint strip draws its five rows in turn, two lines each.
TEST(PlayerTexts, EveryKeyHintSaysItInJapaneseAndInEnglish) {
  std::vector<std::string> hints;
  for (const Shown& s : PictureTexts())
    if (s.where == "img/stand.png") hints.push_back(s.text);
  ASSERT_EQ(hints.size(), 10u);
  for (size_t row = 0; row < 5; ++row) {
    const std::string& a = hints[2 * row];
    const std::string& b = hints[2 * row + 1];
    SCOPED_TRACE(a + " / " + b);
    EXPECT_TRUE(HasJapanese(a) || HasJapanese(b));
    EXPECT_TRUE(IsEnglish(a) || IsEnglish(b));
  }
  EXPECT_TRUE(IsEnglish("PRESS ENTER"));
  EXPECT_FALSE(IsEnglish("Space"));
}

}  // namespace
