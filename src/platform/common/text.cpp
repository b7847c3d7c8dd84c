// Shift-JIS (CP932) <-> UTF-8 through iconv; bad bytes become U+FFFD and never stop the conversion.
// Safe to call from any thread.
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

// One descriptor per thread and direction, opened on first use: iconv keeps the caller's buffer pointers
// in the descriptor while it converts, so two threads sharing one get each other's output.
class Descriptor {
 public:
  Descriptor(const char* to, const char* from) : to_(to), from_(from) {}
  ~Descriptor() {
    if (cd_ != None()) iconv_close(cd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  iconv_t Get() {
    if (cd_ == None()) cd_ = iconv_open(to_, from_);
    return cd_;
  }
  static iconv_t None() { return reinterpret_cast<iconv_t>(-1); }

 private:
  const char* to_;
  const char* from_;
  iconv_t cd_ = None();
};

// On an invalid sequence skips one byte and writes the replacement.
size_t Convert(Descriptor& descriptor, const char* in, char* out, size_t outSize, const char* replacement) {
  if (outSize == 0) return 0;
  iconv_t cd = descriptor.Get();
  size_t inLeft = std::strlen(in);
  char* inPtr = const_cast<char*>(in);
  char* outPtr = out;
  size_t outLeft = outSize - 1;
  if (cd == Descriptor::None()) {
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

thread_local Descriptor t_SjisToUtf8("UTF-8", "CP932");
thread_local Descriptor t_Utf8ToSjis("CP932", "UTF-8");

}  // namespace

size_t SjisToUtf8(const char* sjis, char* out, size_t outSize) {
  return Convert(t_SjisToUtf8, sjis, out, outSize, "\xEF\xBF\xBD");
}

size_t Utf8ToSjis(const char* utf8, char* out, size_t outSize) {
  return Convert(t_Utf8ToSjis, utf8, out, outSize, "?");
}
