// The tutorial's messages as the game reads them: every block the script shows stays on the message panel
// and says what it says in Japanese and in English.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/headless_game.h"

namespace {

// The panel spans x 10 to 450 and the text starts at x 10; the game font gives every byte of Shift-JIS 13
// pixels, so a full-width character takes 26.
constexpr size_t kPanelBytes = 440 / 13;

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Hiragana, katakana or a kanji.
bool IsJapanese(unsigned char lead, unsigned char trail) {
  return (lead == 0x82 && trail >= 0x9F) || (lead == 0x83 && trail <= 0x96) || (lead >= 0x88 && lead <= 0x9F) ||
         (lead >= 0xE0 && lead <= 0xEA);
}

bool HasJapanese(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (IsLeadByte(c) && i + 1 < line.size() && IsJapanese(c, static_cast<unsigned char>(line[++i]))) return true;
  }
  return false;
}

// A line of English: a word of two letters or more, and nothing Japanese.
bool IsEnglish(const std::string& line) {
  if (HasJapanese(line)) return false;
  int letters = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (IsLeadByte(c)) {
      ++i;
      letters = 0;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      if (++letters == 2) return true;
    } else {
      letters = 0;
    }
  }
  return false;
}

TEST(HowToMessages, EveryShownBlockFitsThePanelInJapaneseAndEnglish) {
  const std::string dir = std::string(PELLOX_GAME_DIR) + "/text/Chowto/";
  std::ifstream script(dir + "howto_s.txt");
  int shown = 0, command = 0, argument = 0;
  for (int entry = 0; entry < 200 && script >> command >> argument && command != 10; ++entry) shown += command == 9;
  std::ifstream messages(dir + "howtomes.txt", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string word; messages >> word;) lines.push_back(word);
  ASSERT_GT(shown, 0);
  EXPECT_LE(lines.size(), 120u) << "the game reads 120 lines";
  // Block 0 is never shown; message command k shows block k.
  ASSERT_GE(lines.size(), 3u * (shown + 1)) << "the script shows more blocks than the file holds";
  for (int block = 1; block <= shown; ++block) {
    SCOPED_TRACE("block " + std::to_string(block));
    const std::string* line = &lines[3 * block];
    const int count = line[1].starts_with("//") ? 1 : line[2].starts_with("//") ? 2 : 3;
    bool japanese = false, english = false;
    for (int i = 0; i < count; ++i) {
      EXPECT_LE(line[i].size(), kPanelBytes) << ToUtf8(line[i]) << " runs off the panel";
      japanese = japanese || HasJapanese(line[i]);
      english = english || IsEnglish(line[i]);
    }
    EXPECT_TRUE(japanese) << ToUtf8(line[0]);
    EXPECT_TRUE(english) << ToUtf8(line[0]);
  }
}

}  // namespace
