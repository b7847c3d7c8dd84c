// contentgen: draws every picture of the game into <out>/img and a review page <out>/contact-sheet.png;
// contentgen --texts lists the texts the pictures draw.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "pictures.h"

namespace {

// The pictures in the manifest's order, each with the size the game samples.
struct PictureDef {
  const char* path;                   // relative to the game folder
  std::unique_ptr<Canvas> (*draw)();  // draws it before snapping
  int width, height;
};
// The manifest is expanded in place: each PICTURE entry becomes one initializer, and its group
// selects the namespace, so group menu with drawing Noiz yields menu_pictures::Noiz. The slot,
// number and failure arguments are dropped here.
constexpr PictureDef kPictures[] = {
#define PICTURE(slot, number, file, failure, group, drawing, width, height) \
  {file, group##_pictures::drawing, width, height},
#include "shell/content_manifest.def"
};

// A finished picture after snapping, kept in memory so that the contact sheet can show it; pixels
// holds width * height values, rows top to bottom.
struct Drawn {
  std::string path;
  int width, height;
  std::vector<uint32_t> pixels;
};

// One page with every picture at a readable size and its name under it.
bool WriteContactSheet(const std::string& path, const std::vector<Drawn>& pictures) {
  constexpr int kPage = 2400, kBox = 280, kPad = 16, kLabel = 22;
  struct Placed {
    const Drawn* picture;
    int x, y, w, h;
  };
  // Layout runs first because the page height must be known before its canvas can be created. The
  // entries point into pictures, which stays unchanged meanwhile.
  std::vector<Placed> placed;
  int x = kPad, y = kPad, rowHeight = 0;
  for (const Drawn& d : pictures) {
    // The tighter box side sets the scale, capped at 4: an 80x20 picture gets min(4, 3.5, 14) =
    // 3.5 and is shown 280x70. The floor of 1 below keeps a very thin picture from vanishing.
    const double scale = std::min({4.0, double(kBox) / d.width, double(kBox) / d.height});
    const int w = std::max(1, int(d.width * scale)), h = std::max(1, int(d.height * scale));
    const int cellW = std::max(w, 150);
    // A row's height is settled only once it is full, so y advances here by the tallest picture in
    // it plus its label.
    if (x + cellW > kPage - kPad) {
      x = kPad;
      y += rowHeight + kLabel + kPad;
      rowHeight = 0;
    }
    placed.push_back({&d, x, y, w, h});
    x += cellW + kPad;
    rowHeight = std::max(rowHeight, h);
  }
  const int pageHeight = y + rowHeight + kLabel + kPad;
  Canvas page(kPage, pageHeight);
  cairo_t* cr = page.cr();
  SetColour(cr, Hex(0x40444c));
  cairo_paint(cr);
  for (const Placed& p : placed) {
    const Drawn& d = *p.picture;
    // RGB24 ignores the top byte of each pixel, so the alpha in the stored values has no effect.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, d.width, d.height);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Copied row by row because cairo's stride may be wider than the picture.
    for (int row = 0; row < d.height; ++row) {
      std::copy_n(d.pixels.begin() + size_t(row) * d.width, d.width, reinterpret_cast<uint32_t*>(data + row * stride));
    }
    cairo_surface_mark_dirty(image);
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    // Separate factors for each axis, since w and h were rounded down independently.
    cairo_scale(cr, double(p.w) / d.width, double(p.h) / d.height);
    cairo_set_source_surface(cr, image, 0, 0);
    // The filter belongs to the current source pattern, so it must be set after the source.
    // Nearest keeps enlarged pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), p.w >= d.width ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
    TextStyle label;
    label.font = Font::kLatinCondensed;
    label.size = 13;
    label.bold = false;
    label.fill = Hex(0xe8e8e8);
    char text[160];
    std::snprintf(text, sizeof text, "%s  %dx%d", d.path.c_str(), d.width, d.height);
    DrawTextLeft(cr, text, p.x, p.y + p.h + 16, label);
  }
  page.SnapToKey();
  return WritePng(path, page.Pixels(), page.width(), page.height());
}

// Prints every text each picture draws, one a line after the picture's file and a tab, and writes nothing.
int ListTexts() {
  for (const PictureDef& def : kPictures) {
    std::vector<std::string> texts;
    ListDrawnTexts(&texts);
    def.draw();
    // Detached before texts goes out of scope, or later drawing would append to a dead vector.
    ListDrawnTexts(nullptr);
    for (const std::string& text : texts) std::printf("%s\t%s\n", def.path, text.c_str());
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: contentgen <game folder>\n       contentgen --texts\n");
    return 2;
  }
  // Both modes draw text, so fonts are set up before the branch.
  InitFonts();
  if (std::string(argv[1]) == "--texts") return ListTexts();
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out / "img", ec);

  std::vector<Drawn> drawn;
  for (const PictureDef& def : kPictures) {
    std::unique_ptr<Canvas> canvas = def.draw();
    const std::string path = def.path;
    // Checked before anything is written for this picture; a mismatch ends the run, leaving
    // earlier files in place.
    if (canvas->width() != def.width || canvas->height() != def.height) {
      std::fprintf(stderr, "contentgen: %s is drawn %dx%d, the manifest says %dx%d\n", def.path, canvas->width(),
                   canvas->height(), def.width, def.height);
      return 1;
    }
    // The extension decides both the key colour, white for a bitmap, and the file format.
    const bool bmp = path.ends_with(".bmp");
    canvas->SnapToKey(bmp);
    Drawn d{path, canvas->width(), canvas->height(), canvas->Pixels()};
    const std::string file = (out / path).string();
    const bool ok = bmp ? WriteBmp24(file, d.pixels, d.width, d.height) : WritePng(file, d.pixels, d.width, d.height);
    if (!ok) {
      std::fprintf(stderr, "contentgen: cannot write %s\n", file.c_str());
      return 1;
    }
    drawn.push_back(std::move(d));
  }
  if (!WriteContactSheet((out / "contact-sheet.png").string(), drawn)) {
    std::fprintf(stderr, "contentgen: cannot write the contact sheet\n");
    return 1;
  }
  return 0;
}
