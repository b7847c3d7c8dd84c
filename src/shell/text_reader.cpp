// Number and word readers built on getc, so overflow and stray bytes are handled by us, not by scanf.
#include "shell/text_reader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

int SkipSpace(std::FILE* file) {
  int c;
  do c = std::getc(file);
  while (c != EOF && std::isspace(c));
  return c;
}

// Collects the longest run of characters that may belong to a number into buf.
int CollectToken(std::FILE* file, int first, char* buf, int size, bool allowFloat) {
  int n = 0;
  int c = first;
  while (c != EOF) {
    bool ok = std::isdigit(c) ||
              ((c == '-' || c == '+') && (n == 0 || (allowFloat && (buf[n - 1] == 'e' || buf[n - 1] == 'E')))) ||
              (allowFloat && (c == '.' || c == 'e' || c == 'E'));
    if (!ok) break;
    if (n < size - 1)
      buf[n++] = static_cast<char>(c);
    else
      n = size;  // too long to be a number that fits
    c = std::getc(file);
  }
  if (c != EOF) std::ungetc(c, file);
  if (n >= size) return -1;
  buf[n] = 0;
  return n;
}

// The characters of the next number after white space, into buf; false at the end of the file, or where
// no number stands or it is too long to fit.
bool ReadNumberText(std::FILE* file, char* buf, int size, bool allowFloat) {
  if (!file) return false;
  int c = SkipSpace(file);
  if (c == EOF) return false;
  return CollectToken(file, c, buf, size, allowFloat) > 0;
}

}  // namespace

bool ReadInt(std::FILE* file, int32_t* out) {
  char buf[32];
  if (!ReadNumberText(file, buf, sizeof buf, false)) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(buf, &end, 10);
  if (end == buf || *end != 0 || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

bool ReadFloat(std::FILE* file, float* out) {
  char buf[64];
  if (!ReadNumberText(file, buf, sizeof buf, true)) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(buf, &end);
  if (end == buf || *end != 0 || errno == ERANGE || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool ReadWord(std::FILE* file, char* out, int outSize) {
  if (!file || outSize <= 0) return false;
  int c = SkipSpace(file);
  if (c == EOF) return false;
  int n = 0;
  while (c != EOF && !std::isspace(c)) {
    if (n < outSize - 1) out[n++] = static_cast<char>(c);
    c = std::getc(file);
  }
  out[n] = 0;
  return true;
}
