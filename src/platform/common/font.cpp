// The game font: the face found through fontconfig (a Japanese gothic stands in for a missing one), strings
// rendered once with SDL2_ttf into device textures and drawn as one quad each from a small cache.
#include "platform/font.h"

#include <SDL2/SDL_ttf.h>
#include <dirent.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

constexpr int kCacheEntries = 8;
constexpr int kKeyBytes = 512;  // longer strings are drawn without caching
constexpr int kMaxLines = 64;
constexpr int kMaxTextureSide = 4096;

struct CachedText {
  char key[kKeyBytes];  // the Shift-JIS text; empty = unused
  Texture* texture;     // null when the text shows no pixels
  int width, height;
  uint32_t lastUse;
};

// Finds the FIFOs in a font folder and the folders below it, as fontconfig's scan finds files: links
// followed, each folder once.
void FindFifos(const std::string& folder, std::vector<std::string>* fifos, std::set<std::pair<dev_t, ino_t>>* seen,
               int depth) {
  constexpr int kMaxDepth = 64;
  DIR* dir = depth < kMaxDepth ? opendir(folder.c_str()) : nullptr;
  if (!dir) return;
  struct stat self;
  if (fstat(dirfd(dir), &self) != 0 || !seen->insert({self.st_dev, self.st_ino}).second) {
    closedir(dir);
    return;
  }
  std::vector<std::string> folders;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    unsigned char type = e->d_type;
    struct stat st;
    if ((type == DT_LNK || type == DT_UNKNOWN) && fstatat(dirfd(dir), e->d_name, &st, 0) == 0)
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISFIFO(st.st_mode) ? DT_FIFO : DT_REG;
    if (type == DT_DIR) folders.push_back(prefix + e->d_name);
    if (type == DT_FIFO) fifos->push_back(prefix + e->d_name);
  }
  closedir(dir);
  for (const std::string& f : folders) FindFifos(f, fifos, seen, depth + 1);
}

// Sets up fontconfig once, as FcInit does. Its scan of a font folder it has no fresh cache of opens every file
// there, and the open of a FIFO waits for a writer, for ever. So each FIFO in the font folders is held open
// here for reading and writing, which never waits: with a writer there the scan's open returns at once, and
// FreeType passes over the FIFO as an empty file.
bool InitFontConfig() {
  static bool s_Done = false, s_Ready = false;
  if (s_Done) return s_Ready;
  s_Done = true;
  FcConfig* config = FcInitLoadConfig();
  if (!config) return false;
  std::vector<std::string> fifos;
  std::set<std::pair<dev_t, ino_t>> seen;
  if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
    while (const FcChar8* d = FcStrListNext(dirs)) FindFifos(reinterpret_cast<const char*>(d), &fifos, &seen, 0);
    FcStrListDone(dirs);
  }
  std::vector<int> held;
  for (const std::string& f : fifos) {
    const int fd = open(f.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) held.push_back(fd);
  }
  s_Ready = FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  for (int fd : held) close(fd);
  FcConfigDestroy(config);  // the current configuration holds its own reference
  return s_Ready;
}

// Returns the font file fontconfig picks for the face among Japanese fonts.
bool FindFontFile(const char* utf8Face, char* path, size_t pathSize, int* index) {
  if (!InitFontConfig()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8Face));
  // Without the language fontconfig falls back to a Latin face that has no kana.
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::strlen(reinterpret_cast<const char*>(file)) < pathSize;
  if (ok) {
    std::strcpy(path, reinterpret_cast<const char*>(file));
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace

struct Font {
  TTF_Font* ttf;
  std::vector<unsigned char> file;  // the font file, which ttf reads
  int lineHeight;
  CachedText cache[kCacheEntries];
  uint32_t useCount;
};

namespace {

bool IsHalfWidthSign(char c) { return c > ' ' && c <= '~'; }

// The tutorial's English joins its words with full-width spaces: between two half-width characters one becomes a
// half-width space, so the words read as English; every other full-width space keeps its width.
void NarrowWordSpaces(char* utf8) {
  constexpr char kFullWidthSpace[] = "\xE3\x80\x80";
  char* out = utf8;
  for (const char* in = utf8; *in;) {
    if (std::strncmp(in, kFullWidthSpace, 3) == 0 && out > utf8 && IsHalfWidthSign(out[-1]) && IsHalfWidthSign(in[3])) {
      *out++ = ' ';
      in += 3;
    } else {
      *out++ = *in++;
    }
  }
  *out = 0;
}

// Renders the lines of the text white on transparent, lineHeight apart; null texture when nothing shows. A glyph
// may reach past its line's height into the next line (the tails of g, y and commas): each pixel keeps the most
// ink any line puts there, so no line's empty rows wipe out another's.
void Render(Font* font, const char* sjis, CachedText* out) {
  out->texture = nullptr;
  out->width = out->height = 0;
  static char utf8[8192];
  SjisToUtf8(sjis, utf8, sizeof utf8);
  NarrowWordSpaces(utf8);
  SDL_Surface* lines[kMaxLines] = {};
  int lineCount = 0, width = 0, height = 0;
  for (char* line = utf8; line && lineCount < kMaxLines; ++lineCount) {
    char* end = std::strchr(line, '\n');
    if (end) *end = 0;
    if (*line) {
      lines[lineCount] = TTF_RenderUTF8_Blended(font->ttf, line, SDL_Color{255, 255, 255, 255});
      if (SDL_Surface* s = lines[lineCount]) {
        if (s->w > width) width = s->w;
        if (lineCount * font->lineHeight + s->h > height) height = lineCount * font->lineHeight + s->h;
      }
    }
    line = end ? end + 1 : nullptr;
  }
  if (width > kMaxTextureSide) width = kMaxTextureSide;
  if (height > kMaxTextureSide) height = kMaxTextureSide;
  if (width > 0 && height > 0) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    for (int i = 0; i < lineCount; ++i) {
      SDL_Surface* s = lines[i];
      if (!s) continue;
      SDL_Surface* argb =
          s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      if (!argb) continue;
      int top = i * font->lineHeight;
      for (int y = 0; y < argb->h && top + y < height; ++y) {
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        uint32_t* dst = &pixels[static_cast<size_t>(top + y) * width];
        for (int x = 0; x < argb->w && x < width; ++x) {
          const uint32_t ink = src[x] & 0xFF000000u;
          if (ink >= (dst[x] & 0xFF000000u)) dst[x] = ink | 0x00FFFFFFu;
        }
      }
      if (argb != s) SDL_FreeSurface(argb);
    }
    out->texture = DeviceCreateTexture(width, height);
    if (out->texture) {
      DeviceUpdateTexture(out->texture, pixels.data(), width);
      out->width = width;
      out->height = height;
    }
  }
  for (SDL_Surface* s : lines) SDL_FreeSurface(s);
}

void Draw(const CachedText& text, int x, int y, uint32_t argb) {
  const DeviceState saved = DeviceCurrentState();
  DeviceSetAlphaBlendEnable(true);
  DeviceSetSrcBlend(BLEND_SRCALPHA);
  DeviceSetDestBlend(BLEND_INVSRCALPHA);
  DeviceSetTextureAlphaOp(ALPHAOP_MODULATE);
  DeviceSetTexture(text.texture);
  // Each pixel samples the middle of its texel, so the glyphs land on whole pixels exactly.
  const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
  const float x1 = x0 + text.width, y1 = y0 + text.height;
  const float u0 = 0.5f / text.width, v0 = 0.5f / text.height;
  const float u1 = u0 + 1.0f, v1 = v0 + 1.0f;
  const QuadVertex quad[4] = {
      {x0, y0, 0, 1, argb, u0, v0},
      {x1, y0, 0, 1, argb, u1, v0},
      {x1, y1, 0, 1, argb, u1, v1},
      {x0, y1, 0, 1, argb, u0, v1},
  };
  DeviceDrawQuad(quad);
  DeviceApplyState(saved);
}

}  // namespace

Font* FontCreate(int height, int width, const char* faceSjis) {
  if (height <= 0) return nullptr;
  char face[256];
  SjisToUtf8(faceSjis ? faceSjis : "", face, sizeof face);
  char path[4096];
  int index = 0;
  if (!FindFontFile(face, path, sizeof path, &index)) {
    std::fprintf(stderr, "font: no match for \"%s\"\n", face);
    return nullptr;
  }
  if (TTF_Init() != 0) return nullptr;
  // The cell height is the whole glyph box, as the fonts of the era measure it: shrink until it fits.
  int size = height;
  // Read like the game's own files, so a FIFO or a huge file in the font's place cannot hang; the bytes
  // stay with the font, which reads its glyphs from them.
  std::vector<unsigned char> file;
  SDL_RWops* rw = ReadWholeFile(path, FileKind::Font, file) && file.size() <= size_t(INT32_MAX)
                      ? SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()))
                      : nullptr;
  TTF_Font* ttf = rw ? TTF_OpenFontIndexDPIRW(rw, 1, size, index, 72, 72) : nullptr;
  while (ttf && TTF_FontHeight(ttf) > height && size > 1) TTF_SetFontSizeDPI(ttf, --size, 72, 72);
  if (!ttf) {
    const std::string why = rw ? TTF_GetError() : WhyNotReadable(path, FileKind::Font);
    std::fprintf(stderr, "font: %s: %s\n", path, why.empty() ? "cannot be read" : why.c_str());
    TTF_Quit();
    return nullptr;
  }
  // The width is the average character width, that of a half-width letter: stretch horizontally to it.
  int advance = 0;
  if (width > 0 && TTF_GlyphMetrics32(ttf, 'x', nullptr, nullptr, nullptr, nullptr, &advance) == 0 && advance > 0)
    TTF_SetFontSizeDPI(ttf, size, static_cast<unsigned>((72 * width + advance / 2) / advance), 72);
  Font* font = new Font{};
  font->ttf = ttf;
  font->file = std::move(file);  // the same bytes: a moved vector keeps its buffer
  font->lineHeight = height;
  return font;
}

void FontDrawText(Font* font, const char* sjisText, int x, int y, uint32_t argb) {
  if (!font || !sjisText || !*sjisText || !DeviceExists()) return;
  ++font->useCount;
  if (std::strlen(sjisText) >= static_cast<size_t>(kKeyBytes)) {
    CachedText once;
    Render(font, sjisText, &once);
    if (once.texture) {
      Draw(once, x, y, argb);
      DeviceReleaseTexture(once.texture);
    }
    return;
  }
  CachedText* slot = nullptr;
  for (CachedText& c : font->cache) {
    if (c.key[0] && std::strcmp(c.key, sjisText) == 0) {
      slot = &c;
      break;
    }
  }
  if (!slot) {
    slot = &font->cache[0];
    for (CachedText& c : font->cache)
      if (!c.key[0] || c.lastUse < slot->lastUse) slot = &c;
    if (slot->texture) DeviceReleaseTexture(slot->texture);
    Render(font, sjisText, slot);
    std::strcpy(slot->key, sjisText);
  }
  slot->lastUse = font->useCount;
  if (slot->texture) Draw(*slot, x, y, argb);
}

void FontRelease(Font* font) {
  if (!font) return;
  for (CachedText& c : font->cache)
    if (c.texture) DeviceReleaseTexture(c.texture);
  TTF_CloseFont(font->ttf);
  TTF_Quit();
  delete font;
}
