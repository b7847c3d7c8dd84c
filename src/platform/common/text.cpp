// Shift-JIS (CP932) <-> UTF-8 through iconv; bad bytes become U+FFFD and never stop the conversion.
#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/text.h"

namespace {

// Converts with one iconv descriptor opened on first use; on an invalid sequence skips one byte and
// writes the replacement.
size_t Convert(iconv_t& cd, const char* to, const char* from, const char* in, char* out, size_t outSize,
               const char* replacement) {
  if (outSize == 0) return 0;
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open(to, from);
  size_t inLeft = std::strlen(in);
  char* inPtr = const_cast<char*>(in);
  char* outPtr = out;
  size_t outLeft = outSize - 1;
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    size_t n = inLeft < outLeft ? inLeft : outLeft;
    std::memcpy(out, in, n);
    out[n] = 0;
    return n;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) break;
    // EILSEQ or EINVAL (truncated sequence at the end): replace one byte and go on.
    size_t rl = std::strlen(replacement);
    if (outLeft < rl) break;
    std::memcpy(outPtr, replacement, rl);
    outPtr += rl;
    outLeft -= rl;
    ++inPtr;
    --inLeft;
  }
  *outPtr = 0;
  return static_cast<size_t>(outPtr - out);
}

iconv_t s_SjisToUtf8 = reinterpret_cast<iconv_t>(-1);
iconv_t s_Utf8ToSjis = reinterpret_cast<iconv_t>(-1);

}  // namespace

size_t SjisToUtf8(const char* sjis, char* out, size_t outSize) {
  return Convert(s_SjisToUtf8, "UTF-8", "CP932", sjis, out, outSize, "\xEF\xBF\xBD");
}

size_t Utf8ToSjis(const char* utf8, char* out, size_t outSize) {
  return Convert(s_Utf8ToSjis, "CP932", "UTF-8", utf8, out, outSize, "?");
}
