// Shift-JIS <-> UTF-8 at the platform edge. The texts are written as bytes: this file is compiled with the
// game's Shift-JIS execution character set.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TextPair {
  const char* sjis;
  const char* utf8;
};

// Texts of different lengths, so that one thread's result landing in another's is seen.
constexpr TextPair kTexts[] = {
    {"\x83\x80\x81\x5B\x83\x72\x81\x5B\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8"
     "\x82\xDC\x82\xB9\x82\xF1",
     "\xE3\x83\xA0\xE3\x83\xBC\xE3\x83\x93\xE3\x83\xBC\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81"
     "\x8C\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93"},
    {"\x31\x32\x20\x89\xB9\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x83\x8D\x81\x5B\x83\x68\x82\xC9\x8E\xB8\x94"
     "\x73",
     "\x31\x32\x20\xE9\x9F\xB3\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81\xAE\xE3\x83\xAD\xE3\x83"
     "\xBC\xE3\x83\x89\xE3\x81\xAB\xE5\xA4\xB1\xE6\x95\x97"},
    {"\x83\x58\x83\x65\x81\x5B\x83\x57", "\xE3\x82\xB9\xE3\x83\x86\xE3\x83\xBC\xE3\x82\xB8"},
    {"stage30", "stage30"},
};

std::string FromSjis(const char* sjis) {
  char out[256];
  return std::string(out, SjisToUtf8(sjis, out, sizeof out));
}
std::string FromUtf8(const char* utf8) {
  char out[256];
  return std::string(out, Utf8ToSjis(utf8, out, sizeof out));
}

TEST(TextConversionTest, ConvertsBothWaysAndReplacesWhatItCannot) {
  for (const TextPair& t : kTexts) {
    EXPECT_EQ(FromSjis(t.sjis), t.utf8);
    EXPECT_EQ(FromUtf8(t.utf8), t.sjis);
  }
  // A lead byte with no trail byte, a character Shift-JIS lacks.
  EXPECT_EQ(FromSjis("ab\x83"), "ab\xEF\xBF\xBD");
  EXPECT_EQ(FromUtf8("\xF0\x9F\x8E\xB1!"),
            "????"
            "!");  // one mark a byte
  // The result is cut to the room there is and always ends in a NUL.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(SjisToUtf8("stage30", small, sizeof small), 3u);
  EXPECT_STREQ(small, "sta");
}

// The error boxes, the window title and the font all convert text, and tests run several games at once:
// each thread must get its own text back.
TEST(TextConversionTest, ThreadsConvertingAtOnceEachGetTheirOwnText) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int n = 0; n < 8; ++n)
    threads.emplace_back([&wrong, n] {
      for (int i = 0; i < 4000; ++i) {
        const TextPair& t = kTexts[(n + i) % std::size(kTexts)];
        if (FromSjis(t.sjis) != t.utf8) ++wrong;
        if (FromUtf8(t.utf8) != t.sjis) ++wrong;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
