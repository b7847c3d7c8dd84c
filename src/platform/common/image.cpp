// Picture decoding for every device: PNG through libpng, BMP through SDL, then the colour key and 1-bit alpha.
#include "platform/common/image.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace {

// More than any device takes as one texture, and more pixels than any picture of the game needs by far
// (64 MB decoded). A header that claims more is a broken file, refused before the decoders allocate its
// pixels (a few bytes could otherwise ask for gigabytes).
constexpr uint32_t kMaxSide = 16384;
constexpr uint64_t kMaxPixels = uint64_t(4096) * 4096;

bool PixelCountFits(uint64_t width, uint64_t height) { return width * height <= kMaxPixels; }

uint32_t* AllocPixels(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  size_t count = size_t(width) * size_t(height);
  if (!PixelCountFits(uint64_t(width), uint64_t(height))) return nullptr;
  return static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t)));
}

// libpng reports through these: errors jump back to the decoder, warnings are dropped.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

struct MemoryReader {
  const unsigned char* data;
  size_t size, pos;
};

void PngReadMemory(png_structp png, png_bytep out, size_t count) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (r->size - r->pos < count) png_error(png, "truncated");
  std::memcpy(out, r->data + r->pos, count);
  r->pos += count;
}

// Any colour type, bit depth, palette, transparency chunk or interlace, expanded to 8-bit RGBA and then packed
// as ARGB. Locals that live across setjmp are volatile; nothing here has a destructor.
bool DecodePng(const unsigned char* data, size_t size, Image* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  uint32_t* volatile pixels = nullptr;
  png_bytep* volatile rows = nullptr;
  MemoryReader reader = {data, size, 0};
  if (setjmp(png_jmpbuf(png))) {
    std::free(pixels);
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, PngReadMemory);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
  if (!PixelCountFits(width, height)) png_error(png, "too many pixels");
  bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  if (depth == 16) png_set_scale_16(png);
  if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(colourType & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
    png_error(png, "unexpected layout");
  pixels = AllocPixels(int(width), int(height));
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (!pixels || !rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels + size_t(y) * width);
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::free(rows);

  uint32_t* p = pixels;
  for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
    const auto* c = reinterpret_cast<const unsigned char*>(p + i);
    p[i] = uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
  }
  out->width = int(width);
  out->height = int(height);
  out->pixels = p;
  return true;
}

uint32_t ReadLe(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The size in the BMP header: 16-bit fields in the old OS/2 header, signed 32-bit ones (a negative height is
// a top-down picture) in every later one.
bool BmpSizeFits(const unsigned char* data, size_t size) {
  if (size < 26) return false;
  uint32_t header = ReadLe(data + 14, 4);
  int64_t width, height;
  if (header == 12) {
    width = ReadLe(data + 18, 2);
    height = ReadLe(data + 20, 2);
  } else {
    width = static_cast<int32_t>(ReadLe(data + 18, 4));
    height = static_cast<int32_t>(ReadLe(data + 22, 4));
  }
  return width > 0 && width <= kMaxSide && height != 0 && height >= -int64_t(kMaxSide) && height <= kMaxSide &&
         PixelCountFits(uint64_t(width), uint64_t(height < 0 ? -height : height));
}

// SDL's loader needs no video subsystem; the surface is converted to ARGB whatever its depth.
bool DecodeBmp(const unsigned char* data, size_t size, Image* out) {
  if (size > size_t(INT32_MAX) || !BmpSizeFits(data, size)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  if (!rw) return false;
  SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
  if (!loaded) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return false;
  uint32_t* pixels = AllocPixels(argb->w, argb->h);
  bool ok = pixels && SDL_LockSurface(argb) == 0;
  if (ok) {
    for (int y = 0; y < argb->h; ++y)
      std::memcpy(pixels + size_t(y) * argb->w,
                  static_cast<const unsigned char*>(argb->pixels) + size_t(y) * argb->pitch, size_t(argb->w) * 4);
    SDL_UnlockSurface(argb);
    out->width = argb->w;
    out->height = argb->h;
    out->pixels = pixels;
  } else {
    std::free(pixels);
  }
  SDL_FreeSurface(argb);
  return ok;
}

void KeyAndReduceAlpha(Image* image, uint32_t colourKey) {
  for (size_t i = 0, n = size_t(image->width) * image->height; i < n; ++i) {
    uint32_t p = image->pixels[i];
    image->pixels[i] = p == colourKey || p < 0x80000000u ? 0u : p | 0xFF000000u;
  }
}

}  // namespace

bool DecodeImageFile(const char* path, uint32_t colourKey, Image* out) {
  std::vector<unsigned char> file;
  if (!path || !ReadWholeFile(path, FileKind::Picture, file)) return false;
  Image image;
  bool ok = false;
  if (file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0)
    ok = DecodePng(file.data(), file.size(), &image);
  else if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M')
    ok = DecodeBmp(file.data(), file.size(), &image);
  if (!ok) return false;
  KeyAndReduceAlpha(&image, colourKey);
  *out = image;
  return true;
}

void FreeImage(Image* image) {
  if (!image) return;
  std::free(image->pixels);
  *image = Image{};
}

bool WritePngFile(const char* path, const uint32_t* argb, int width, int height) {
  if (!path || !argb || width <= 0 || height <= 0) return false;
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  unsigned char* volatile row = static_cast<unsigned char*>(std::malloc(size_t(width) * 3));
  // A write that cannot finish leaves no half-written file behind.
  auto abandon = [&] {
    png_destroy_write_struct(&png, &info);
    std::free(row);
    std::fclose(f);
    std::remove(path);
    return false;
  };
  if (!png || !info || !row) return abandon();
  if (setjmp(png_jmpbuf(png))) return abandon();
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = argb + size_t(y) * width;
    for (int x = 0; x < width; ++x) {
      row[x * 3 + 0] = static_cast<unsigned char>(src[x] >> 16);
      row[x * 3 + 1] = static_cast<unsigned char>(src[x] >> 8);
      row[x * 3 + 2] = static_cast<unsigned char>(src[x]);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::free(row);
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::remove(path);
  return ok;
}
